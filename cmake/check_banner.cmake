# Run after make_title: the banner made from the picture must be the 960 bytes vp shows
# (its SHA-256 below), or the build stops and the file is taken away.
# Usage: cmake -DBANNER=title.dat -DSHA256=... -P check_banner.cmake
file(SIZE "${BANNER}" size)
file(SHA256 "${BANNER}" sum)
if(NOT size EQUAL 960 OR NOT sum STREQUAL SHA256)
  file(REMOVE "${BANNER}")
  message(FATAL_ERROR "${BANNER}: ${size} bytes with SHA-256 ${sum}, not the banner vp shows "
    "(960 bytes, ${SHA256}); a picture changed on purpose takes its new sum in tools/CMakeLists.txt")
endif()
