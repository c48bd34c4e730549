# Recognition primitives against the equivalent OpenCV operations. OpenCV is
# a comparison only: it is linked to this program and nothing else.
add_executable(bench_recognition ${CMAKE_CURRENT_LIST_DIR}/recognition_bench.cpp)
target_link_libraries(bench_recognition PRIVATE zrvcore benchmark::benchmark zrv_opencv)
target_compile_options(bench_recognition PRIVATE ${ZRV_WARNINGS})
