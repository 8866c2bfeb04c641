# Run by CPack on the files it is about to pack: the programs stripped as Debian strips
# them, without the compiler's .comment and the .note section.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()  # the source tarball has no programs
endif()
file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*")
if(NOT programs)
  message(FATAL_ERROR "no program to strip in ${CPACK_TEMPORARY_DIRECTORY}/usr/bin")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_VP_STRIP} --remove-section=.comment --remove-section=.note ${program}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${CPACK_VP_STRIP} could not strip ${program}")
  endif()
endforeach()
