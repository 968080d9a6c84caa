# The Debian package: `cpack -G DEB` in a build folder configured with
# CMAKE_INSTALL_PREFIX=/usr (scripts/package does both) makes tarnvik_<version>_<arch>.deb.
# Its library dependencies come from dpkg-shlibdeps (package dpkg-dev).
set(CPACK_PACKAGE_NAME tarnvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tarnvik developers")
set(CPACK_PACKAGE_CONTACT "${TARNVIK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "screenshots of a Siemens phone's display over its serial data cable")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarnvik takes a screenshot of the 101 x 80 display of an old Siemens mobile\n\
phone over its serial data cable, shows it and saves it as a bitmap: the window\n\
tarnvik, the same capture on the command line (tarnvik-cli) and a simulated\n\
phone on a pseudo-terminal (tarnvik-phone).")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window draws its texts in the bitmap "MS Sans Serif" of fonts-wine when it is there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TARNVIK_HOMEPAGE}")
include(CPack)
