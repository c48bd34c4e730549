# The number readers on arbitrary signatures, and the pixel readers on
# arbitrary small screens checked against the plain definitions.
zrv_add_fuzz(fuzz_recognition_numbers ${CMAKE_CURRENT_SOURCE_DIR}/recognition_numbers.cpp)
zrv_add_fuzz(fuzz_recognition_pixels ${CMAKE_CURRENT_SOURCE_DIR}/recognition_pixels.cpp)
