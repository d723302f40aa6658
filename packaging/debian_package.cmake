# The Debian package: `cpack -G DEB` in the build directory (scripts/package.sh)
# makes qx_<version>_amd64.deb of what `cmake --install` puts in place, under /usr.
set(CPACK_PACKAGE_NAME qx)
set(CPACK_PACKAGE_VENDOR "QX")
set(CPACK_PACKAGE_CONTACT "QX developers <qx@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "archive tool, file manager, program launcher and text viewer in one")
set(CPACK_PACKAGE_DESCRIPTION
  "QX drives the command-line archivers installed on the system to list, view,
extract, add to, convert and build archives; its file manager is built around a
master window; its launcher runs programs by association and from program
groups and can lock a session to those groups behind a password. A text viewer
and editor, a grep window, function-key macros and printing complete it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps declares the libraries the program links (Qt 6, QScintilla,
# libcrypt, xcb); the Qt platform plugins are loaded, not linked, so they are named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
  ${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_LIBDIR}/qx)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "p7zip-full, unzip, zip, xz-utils, zstd, bzip2, lhasa, libarchive-tools, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "arj, cabextract, cpio, rpm, cups-client, xterm")

include(CPack)
