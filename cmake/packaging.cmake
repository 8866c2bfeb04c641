# Install rules and `make package`: a Debian binary package made by CPack.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantaphone)
set(CPACK_PACKAGE_VENDOR "Vantaphone developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vantaphone developers")
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
# The summary is the first line of the package's description; this the rest.
set(CPACK_PACKAGE_DESCRIPTION "Vantaphone keeps telephone lists in plain text files and has a Hayes-command
modem dial voice calls from them, redialling on busy, dialling marked entries
in turn and expanding dial macros, prefixes and a credit card. It times each
call once the handset is lifted, takes notes and appends a record of the call
to the list's call log. It runs full-screen in an 80x25 text terminal.")
# Depends from the shared libraries vp links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
