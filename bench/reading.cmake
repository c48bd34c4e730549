# Our work per reading (capture buffer, signature, number, disconnection
# check) against the pause that ends every capture.
add_executable(bench_reading ${CMAKE_CURRENT_LIST_DIR}/reading_bench.cpp)
target_link_libraries(bench_reading PRIVATE zrvcore benchmark::benchmark)
target_compile_options(bench_reading PRIVATE ${ZRV_WARNINGS})
