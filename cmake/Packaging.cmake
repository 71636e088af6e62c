# The Debian package, made by scripts/package.sh with CPack: both programs,
# their data and manual pages, under /usr. dpkg-shlibdeps computes the
# dependencies from the binaries.

# What Debian asks of every package: the copyright and the changelog, which a
# native package keeps as changelog.gz, compressed without name and time.
find_program(GZIP gzip REQUIRED)
set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
                   COMMAND ${GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/data/debian/changelog > ${changelog}
                   DEPENDS ${PROJECT_SOURCE_DIR}/data/debian/changelog
                   COMMENT "Compressing the changelog"
                   VERBATIM)
add_custom_target(linpersp_changelog ALL DEPENDS ${changelog})
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME linpersp)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "linpersp developers <linpersp@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for parametric surfaces in central perspective")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads the plugin for the window system at run time, so no library
# dependency names it; Qt itself only recommends it. The colour bar's
# numbers are drawn in DejaVu Sans, read from its file.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "linpersp draws a parametric surface, three formulas in two parameters r
and s, as the eye sees it from a point in space. The formulas, the limits of
the parameters, two viewing angles, the distance of the eye and the picture
window are typed into a control panel; the surface is drawn as a mesh of
small quads in depth layers from far to near, so that nearer faces cover
farther ones. Surfaces are kept in files of their own.

linpersp-render draws the very same picture without a window, into a PNG,
PPM, SVG, PDF or EPS file.")
include(CPack)
