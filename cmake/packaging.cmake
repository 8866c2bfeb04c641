# Install rules of the documentation and metadata, and `make package`: a Debian binary
# package made by CPack, `make package_source`: the source tarball.

# In the documentation: the README, Debian's machine-readable copyright file with the
# licence's full text, and changelog.gz, NEWS.md in the form of a Debian changelog;
# compressed as Debian does.
vp_gzip(readme_gz ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_BINARY_DIR}/doc/README.md.gz)
set(changelog ${PROJECT_BINARY_DIR}/news_changelog)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${PROJECT_SOURCE_DIR}/tools/news_to_changelog.sh ${PROJECT_SOURCE_DIR}/NEWS.md
          ${PROJECT_NAME} ${VP_MAINTAINER} ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/NEWS.md ${PROJECT_SOURCE_DIR}/tools/news_to_changelog.sh
  COMMENT "Making the changelog from NEWS.md"
  VERBATIM)
vp_gzip(changelog_gz ${changelog} ${PROJECT_BINARY_DIR}/doc/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/doc/README.md.gz ${PROJECT_BINARY_DIR}/doc/changelog.gz
  ${PROJECT_SOURCE_DIR}/debian/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(VP_TESTS)
  # The version, the maintainer and the address are written in several files that must agree.
  add_test(NAME package_files_agree COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}
    -DVERSION=${PROJECT_VERSION} -DMAINTAINER=${VP_MAINTAINER} -DADDRESS=${VP_REPORT_ADDRESS}
    -P ${PROJECT_SOURCE_DIR}/cmake/check_package_files.cmake)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantaphone)
set(CPACK_PACKAGE_VENDOR "Vantaphone developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# Stripped as Debian strips programs (cmake/package_strip.cmake).
set(CPACK_VP_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_strip.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VP_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The summary is the first line of the package's description; this the rest.
set(CPACK_PACKAGE_DESCRIPTION "Vantaphone keeps telephone lists in plain text files and has a Hayes-command
modem dial voice calls from them, redialling on busy, dialling marked entries
in turn and expanding dial macros, prefixes and a credit card. It times each
call once the handset is lifted, takes notes and appends a record of the call
to the list's call log. It runs full-screen in an 80x25 text terminal.")
# Depends from the shared libraries vp links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The source tarball: one folder vantaphone-VERSION, no build trees, nothing of git or of a
# Debian build made in the tree. The patterns match whole paths, so each starts with the
# tree's path (its special characters matched by any character).
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION})
string(REGEX REPLACE "[][+.*?()^$|\\]" "." tree "${PROJECT_SOURCE_DIR}")
set(CPACK_SOURCE_IGNORE_FILES "")
foreach(pattern
    "\\.git" "build[^/]*/" "run/" "obj-[^/]*/"
    "debian/\\.debhelper/" "debian/vantaphone/" "debian/tmp/" "debian/files$"
    "debian/[^/]*\\.substvars$" "debian/[^/]*debhelper[^/]*$")
  list(APPEND CPACK_SOURCE_IGNORE_FILES "^${tree}/${pattern}")
endforeach()
list(APPEND CPACK_SOURCE_IGNORE_FILES "~$")
include(CPack)
