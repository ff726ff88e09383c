# `cpack -G DEB` in a build tree makes the Debian package of what `cmake --install` installs; the
# shared-library dependencies are computed by dpkg-shlibdeps (package dpkg-dev).
set(CPACK_PACKAGE_NAME shardfall)
set(CPACK_PACKAGE_VENDOR "The Shardfall developers")
set(CPACK_PACKAGE_CONTACT "The Shardfall developers <dev@shardfall.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait puzzle game of laser bullets that slice shapes")
set(CPACK_PACKAGE_DESCRIPTION "Cannons ride along paths and fire laser bullets that reflect off walls and
 slice the target shapes; pieces fall away, and a level clears at its percentage.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time, so no library dependency names them: the text font and the GL drivers.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_GENERATOR DEB)
include(CPack)
