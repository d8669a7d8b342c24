# The Debian package (./package.sh runs CPack's DEB generator on build/): the
# stripped program in /usr/lib/vandra, the launcher as /usr/bin/vandra, the
# desktop entry, the icon, the man page, the copyright and the changelog.
# Library dependencies come from dpkg-shlibdeps; the launcher's odbcinst, the
# two ODBC drivers, Qt's Chinese dialog texts and the fonts the program maps
# its faces to are named here.
set(pkg ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(pkg_out ${CMAKE_CURRENT_BINARY_DIR}/packaging)

# Debian wants the man page and changelog compressed, without a time stamp.
file(MAKE_DIRECTORY ${pkg_out})
foreach(pair "vandra.1|vandra.1.gz" "changelog|changelog.gz")
  string(REPLACE "|" ";" pair ${pair})
  list(GET pair 0 source)
  list(GET pair 1 target)
  add_custom_command(OUTPUT ${pkg_out}/${target}
    COMMAND gzip -9n -c ${pkg}/${source} > ${pkg_out}/${target}
    DEPENDS ${pkg}/${source} VERBATIM)
  list(APPEND pkg_compressed ${pkg_out}/${target})
endforeach()
add_custom_target(vandra_package_docs ALL DEPENDS ${pkg_compressed})

install(TARGETS vandra RUNTIME DESTINATION lib/vandra)
install(PROGRAMS ${pkg}/vandra.sh DESTINATION bin RENAME vandra)
install(FILES ${pkg}/vandra.desktop DESTINATION share/applications)
install(FILES ${pkg}/vandra.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${pkg_out}/vandra.1.gz DESTINATION share/man/man1)
install(FILES ${pkg}/copyright ${pkg_out}/changelog.gz DESTINATION share/doc/vandra)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vandra)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "vandra developers <developers@vandra.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "inspection and pricing database of a jewellery shop")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Imports tab-separated, GBK-encoded certificate files of diamonds and
gemstones as new stock items, and fills in, computes and saves their
prices. Works on an embedded SQLite database, defined on first start, or
on PostgreSQL for several workstations.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "odbcinst, libsqliteodbc, odbc-postgresql, qt6-translations-l10n, fonts-liberation2, fonts-arphic-ukai, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
