# The Debian package scripts/package builds with CPack from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME norva-tools)
set(CPACK_PACKAGE_VENDOR "Norva Labs")
set(CPACK_PACKAGE_CONTACT "Norva Tools maintainers <maintainers@norvalabs.com.br>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "desktop multi-tool: processes, memory, media, shortcuts, renaming")
# Debian wants the long description's lines under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Norva Tools gathers everyday desktop tools in one window with a
Brazilian-Portuguese interface: a process and window killer, a process
memory monitor and services page, a media player with playlists, a
launcher of shortcuts and web favorites and a batch file renamer. The
command-line companions norva-settings, norva-favorites, norva-playlist
and norva-rename work on the same files from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://norvalabs.com.br/norva-tools/)
# Libraries come from dpkg-shlibdeps; the plugins Qt loads at run time do not show in the
# binaries' links: the X11 platform plugin is needed to start at all, other image formats for
# pictures.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins")
include(CPack)
