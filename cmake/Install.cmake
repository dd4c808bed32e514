# What `cmake --install` puts in place: the game, its data, and what a desktop needs to list it
# (the launcher entry, the icon, the AppStream metadata). The binary finds its data beside it,
# in ../share/quellbrook, so any prefix works. `cpack` in the build folder makes a .deb of it.
set(QB_APP_ID com.quellbrook.tractorfarm)
install(TARGETS quellbrook RUNTIME DESTINATION bin)
# The window module, found from the binary at ../lib/quellbrook.
install(TARGETS quellbrook_window LIBRARY DESTINATION lib/quellbrook)
install(DIRECTORY data/ DESTINATION share/quellbrook PATTERN desktop EXCLUDE)
install(FILES data/desktop/${QB_APP_ID}.desktop DESTINATION share/applications)
install(FILES data/desktop/${QB_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES data/desktop/${QB_APP_ID}.png DESTINATION share/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quellbrook)
set(CPACK_PACKAGE_VENDOR "Quellbrook developers")
set(CPACK_PACKAGE_CONTACT "Quellbrook developers <games@quellbrook.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A small 3D tractor farming game")
# The publisher's home page, as the game's settings and the AppStream metadata give it.
set(CPACK_PACKAGE_HOMEPAGE_URL https://quellbrook.example/)
set(CPACK_PACKAGE_DESCRIPTION "Sixty levels in four crop groups: field work, driving runs and animal round-ups, with a garage of five tractors.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's text is set in the font of this package, read from where it installs it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-comfortaa)
# The window opens web pages with xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
include(CPack)

if(QB_TESTS)
  # A fresh install into a temporary prefix runs from there; the package builds and holds it all.
  add_test(NAME install.RunsFromItsPrefixAndPackages COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/check-install.sh ${CMAKE_BINARY_DIR} --package)
  set_tests_properties(install.RunsFromItsPrefixAndPackages PROPERTIES RESOURCE_LOCK qb_build_folder)
endif()
