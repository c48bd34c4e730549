# Recognition primitives against the equivalent OpenCV operations. OpenCV is
# a comparison only: it is linked to this program and nothing else.
find_package(OpenCV QUIET COMPONENTS core imgproc)
if(OpenCV_FOUND)
  add_executable(bench_recognition ${CMAKE_CURRENT_SOURCE_DIR}/recognition_bench.cpp)
  target_include_directories(bench_recognition SYSTEM PRIVATE ${OpenCV_INCLUDE_DIRS})
  target_link_libraries(bench_recognition PRIVATE zrvcore benchmark::benchmark ${OpenCV_LIBS})
  target_compile_options(bench_recognition PRIVATE ${ZRV_WARNINGS})
else()
  message(WARNING "OpenCV not found: bench_recognition is skipped (make deps-bench installs libopencv-dev)")
endif()
