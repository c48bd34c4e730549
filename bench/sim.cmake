# The headless runner's speed: game seconds played per wall second on the
# virtual clock.
add_executable(bench_sim ${CMAKE_CURRENT_LIST_DIR}/sim_session_bench.cpp)
target_link_libraries(bench_sim PRIVATE zrvsim benchmark::benchmark)
target_compile_options(bench_sim PRIVATE ${ZRV_WARNINGS})
target_compile_definitions(bench_sim PRIVATE ZRV_DEMO_PROFILE_DIR="${CMAKE_SOURCE_DIR}/profiles/demo")
