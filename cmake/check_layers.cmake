# Fails when a file under SRC includes a header of a layer above its own.
# cmake -DSRC=<dir> -P check_layers.cmake. The layers, each with what it may include, are
# those src/CMakeLists.txt links: core -> calls -> dialer -> lists -> config -> flow -> ui ->
# platform; contacts sits on lists beside the dialer. Files directly in SRC (main) may
# include anything.
cmake_minimum_required(VERSION 3.20)
if(NOT SRC)
  message(FATAL_ERROR "usage: cmake -DSRC=<source dir> -P check_layers.cmake")
endif()

get_filename_component(SRC "${SRC}" ABSOLUTE)

set(below_platform "")
set(below_ui platform)
set(below_flow ui platform)
set(below_config flow ui platform)
set(below_lists config flow ui platform)
set(below_contacts lists config flow ui platform)
set(below_dialer lists config flow ui platform)
set(below_calls dialer lists config flow ui platform)
set(below_core calls dialer lists config flow ui platform)
set(layers platform ui flow config lists contacts dialer calls core)

set(wrong "")
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
list(SORT files)
foreach(file ${files})
  string(REGEX MATCH "^[^/]+" layer "${file}")
  if(layer STREQUAL file)
    continue()  # main.cpp and its options, above every layer
  endif()
  if(NOT layer IN_LIST layers)
    string(APPEND wrong "\n  ${file}: folder ${layer} is in no layer")
    continue()
  endif()
  set(allowed ${layer} ${below_${layer}})
  file(STRINGS ${SRC}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" folder "${header}")
    if(folder STREQUAL header)
      continue()  # beside the file itself
    endif()
    if(NOT folder IN_LIST allowed)
      string(APPEND wrong "\n  ${file} includes ${header}: ${folder} is not below ${layer}")
    endif()
  endforeach()
endforeach()

if(wrong)
  message(FATAL_ERROR "wrong-way includes:${wrong}")
endif()
list(LENGTH files count)
message(STATUS "layers hold in ${count} files")
