# Loading a full settings file and the settings dialog's batch write.
add_executable(bench_settings ${CMAKE_CURRENT_LIST_DIR}/settings_ini.cpp)
target_link_libraries(bench_settings PRIVATE zrvcore benchmark::benchmark)
target_compile_options(bench_settings PRIVATE ${ZRV_WARNINGS})
