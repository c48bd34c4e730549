# A reading with and without the ring of the last captured frames that the
# error reports take their pictures from.
add_executable(bench_frame_ring ${CMAKE_CURRENT_LIST_DIR}/frame_ring_bench.cpp)
target_link_libraries(bench_frame_ring PRIVATE zrvsim benchmark::benchmark)
target_compile_options(bench_frame_ring PRIVATE ${ZRV_WARNINGS})
