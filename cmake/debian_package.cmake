# SPDX-License-Identifier: MIT
# The Debian package, made by CPack from the install rules: `cpack --preset deb` after the
# `package` preset's build (scripts/package.sh). The package installs what `cmake --install`
# does, under the prefix the build was configured with (/usr for a package).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellotagger)
set(CPACK_PACKAGE_VENDOR "The Vellotagger developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print mailing labels from a terminal")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Vellotagger developers")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The first line is the summary; dpkg wants the long description's lines indented by one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "print mailing labels from a terminal
 Vellotagger composes a label of five lines on a full screen, or takes an address
 list, and prints it across and down a sheet of labels: to a label or dot-matrix
 printer on a USB or parallel port, to a CUPS queue or an IPP printer, or to a
 PDF file, as plain text or as pages laid out on a named label stock. It prints
 an alignment test label and checks the printer before every print, and prints
 from scripts as well as from its full screen.")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client, glabels-data")
# Fonts for the scripts DejaVu lacks, which fontconfig falls back to on pages.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, fonts-noto-cjk")

# The libraries the program and its modules link, as dpkg-shlibdeps finds them, and the font
# the pages are drawn in, which no library names. Without dpkg-shlibdeps (dpkg-dev), the
# packages Debian 12 has them in.
find_program(VELLOTAGGER_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VELLOTAGGER_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libtinfo6, libcups2, \
libcairo2, libfontconfig1, libpango-1.0-0, libpangocairo-1.0-0, libglib2.0-0, libxml2, libpaper1, libunistring2, \
libchafa0, fonts-dejavu-core")
endif()

include(CPack)
