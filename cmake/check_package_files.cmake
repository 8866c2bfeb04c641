# The version, the maintainer and the address for problems are written in files that
# CMake does not make; each must say what CMakeLists.txt says.
# Usage: cmake -DSOURCE=dir -DVERSION=x.y.z -DMAINTAINER="..." -DADDRESS=... -P check_package_files.cmake
set(faults "")
function(expect file text why)
  file(READ "${SOURCE}/${file}" content)
  string(FIND "${content}" "${text}" at)
  if(at EQUAL -1)
    set(faults "${faults}\n  ${file}: no \"${text}\" (${why})" PARENT_SCOPE)
  endif()
endfunction()

file(STRINGS "${SOURCE}/debian/changelog" top LIMIT_COUNT 1)
if(NOT top MATCHES "^vantaphone \\(${VERSION}\\) ")
  set(faults "${faults}\n  debian/changelog: its last entry is \"${top}\", not version ${VERSION}")
endif()
expect(debian/control "\nMaintainer: ${MAINTAINER}\n" "the package's maintainer")
expect(debian/copyright "\nUpstream-Contact: ${MAINTAINER}\n" "the contact")
expect(NEWS.md "\n## ${VERSION} (" "an entry for the version")
expect(data/vantaphone.metainfo.xml "<release version=\"${VERSION}\"" "the release")
expect(README.md "<${ADDRESS}>" "where to report problems")
if(faults)
  message(FATAL_ERROR "The package's files disagree with CMakeLists.txt:${faults}")
endif()
