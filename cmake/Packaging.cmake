# `cpack -G DEB` builds brevant-duzev_VERSION_ARCH.deb from the install rules.
# The libraries the program links come from dpkg-shlibdeps; the Qt plugins it
# loads at run time (SVG icons, WebP and TIFF pictures) are named here.
set(CPACK_PACKAGE_NAME "brevant-duzev")
set(CPACK_PACKAGE_VENDOR "Marovex")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design printable skins for device cases")
set(CPACK_PACKAGE_DESCRIPTION
    "Brevant Duzev designs printable skins for hand-held device cases. Pick a case model and a
paper from the catalogue that ships with the program, import a photo, move, rotate and scale it
over the case outline, add a line of text, preview the skin and print it on one page. Designs are
saved as .vormica files that embed the photo unchanged.")
set(CPACK_PACKAGE_CONTACT "Marovex <support@marovex.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://marovex.invalid/brevant-duzev")
find_program(VORMICA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VORMICA_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-image-formats-plugins")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6xml6 (>= 6.4),
       libqt6printsupport6 (>= 6.4), libqt6svg6 (>= 6.4),
       qt6-image-formats-plugins, libc6, libstdc++6")
  string(REGEX REPLACE "[ \n]+" " " CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}")
endif()
# Metric-compatible faces for the fonts the catalogue's text tags name, and
# Qt's own dialog texts in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion, cups")

set(CPACK_GENERATOR DEB)
include(CPack)
