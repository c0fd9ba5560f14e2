# Installation and Debian package.
#
# `cmake --install` puts the programs, their desktop entries, icons, the
# AppStream metainfo and the user guide under the GNUInstallDirs locations
# of the chosen prefix; `cpack -G DEB` in the build folder makes the Debian
# package. The version is the project version and nothing else.
include(GNUInstallDirs)

set(QUILLON_PACKAGE_NAME quillon)
# Date of the release that the project version names (AppStream metainfo).
set(QUILLON_RELEASE_DATE 2026-12-15)
set(QUILLON_PACKAGE_MAINTAINER "Orvane <quillon@orvane.example>"
    CACHE STRING "Maintainer field of the Debian package")

set(QUILLON_ASSETS "${PROJECT_SOURCE_DIR}/assets")
set(QUILLON_ICON_SIZES 48 128 256)

# Each program: executable target, desktop id (also the icon name).
set(QUILLON_PROGRAMS quillon verrant)
set(QUILLON_DESKTOP_ID_quillon de.orvane.Quillon)
set(QUILLON_DESKTOP_ID_verrant de.orvane.Verrant)

foreach(program IN LISTS QUILLON_PROGRAMS)
    set(id ${QUILLON_DESKTOP_ID_${program}})
    # Qt and everything else come from the system: no run-time search path.
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "")
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES "${QUILLON_ASSETS}/${id}.desktop"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES "${QUILLON_ASSETS}/icons/${id}.svg"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(size IN LISTS QUILLON_ICON_SIZES)
        install(FILES "${QUILLON_ASSETS}/icons/${size}/${id}.png"
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
endforeach()

# One AppStream component per program, each with its own screenshots. The
# pictures are those in docs/ (docs/*.png), fetched by software centres from
# where the repository publishes its files of this release.
set(QUILLON_SCREENSHOT_URL "https://orvane.example/quillon/raw/v${PROJECT_VERSION}/docs"
    CACHE STRING "Web folder of the screenshots in docs/ (AppStream metainfo)")
foreach(program IN LISTS QUILLON_PROGRAMS)
    set(metainfo ${QUILLON_DESKTOP_ID_${program}}.metainfo.xml)
    configure_file("${QUILLON_ASSETS}/${metainfo}.in" "${PROJECT_BINARY_DIR}/metainfo/${metainfo}" @ONLY)
    install(FILES "${PROJECT_BINARY_DIR}/metainfo/${metainfo}" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endforeach()

# The short guide for the people who take the survey.
list(TRANSFORM QUILLON_GUIDE_PICTURES PREPEND "${PROJECT_SOURCE_DIR}/docs/" OUTPUT_VARIABLE guide_pictures)
install(FILES "${PROJECT_SOURCE_DIR}/docs/Kurzanleitung.md" ${guide_pictures}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${QUILLON_PACKAGE_NAME})
# The copy the programs show on F1; they look in ../share/quillon from their
# own folder, not under doc/, which systems may leave out.
install(FILES "${PROJECT_SOURCE_DIR}/docs/Kurzanleitung.md" ${guide_pictures}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/${QUILLON_PACKAGE_NAME})

# What Debian wants of every package: the copyright file (machine-readable,
# with the publisher's terms), the changelog and a manual page per program,
# those two compressed without a time stamp (gzip -n) so builds repeat.
# The programs speak only German, so their manual pages are German too and
# lie where `man` looks first, whatever the reader's locale.
set(QUILLON_PACKAGING "${PROJECT_SOURCE_DIR}/packaging")
set(QUILLON_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${QUILLON_PACKAGE_NAME})
execute_process(COMMAND date -u -R -d ${QUILLON_RELEASE_DATE}
                OUTPUT_VARIABLE QUILLON_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file("${QUILLON_PACKAGING}/copyright" "${PROJECT_BINARY_DIR}/doc/copyright" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/doc/copyright" DESTINATION ${QUILLON_DOC_DIR})

find_program(QUILLON_GZIP gzip REQUIRED)
set(QUILLON_GZIPPED)
# quillon_gzip(<file in packaging/>): <build>/doc/<file>.gz, filled in first.
function(quillon_gzip name)
    set(plain "${PROJECT_BINARY_DIR}/doc/${name}")
    configure_file("${QUILLON_PACKAGING}/${name}" "${plain}" @ONLY)
    add_custom_command(OUTPUT "${plain}.gz"
        COMMAND ${QUILLON_GZIP} -9 -n -k -f "${plain}"
        DEPENDS "${plain}"
        VERBATIM)
    set(QUILLON_GZIPPED ${QUILLON_GZIPPED} "${plain}.gz" PARENT_SCOPE)
endfunction()
quillon_gzip(changelog)  # a native package: changelog.gz, no changelog.Debian.gz
foreach(program IN LISTS QUILLON_PROGRAMS)
    quillon_gzip(${program}.1)
    install(FILES "${PROJECT_BINARY_DIR}/doc/${program}.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(package_documents ALL DEPENDS ${QUILLON_GZIPPED})
install(FILES "${PROJECT_BINARY_DIR}/doc/changelog.gz" DESTINATION ${QUILLON_DOC_DIR})

# The data file type ("TEAM.dat") is deliberately not registered: ".dat" is
# far too generic to claim for the whole system.

# --- Debian package ---------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${QUILLON_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR Orvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Extended description, one line each as the Debian control file wants them.
# CPack puts the summary in front as the synopsis line; it is not repeated.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quillon surveys the profile of a project team of one to three members on\n"
    "two axes: closeness against distance, and permanence against change.\n"
    "The team members rate 32 statements one after the other with the\n"
    "questionnaire program Quillon; the team is saved in one data file. The\n"
    "evaluation program Verrant shows each member's profile and the team's as\n"
    "a diamond on a cross chart and saves the charts as JPEG pictures.\n"
    ".\n"
    "The user interface is German.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLON_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries come from the binaries (dpkg-shlibdeps). What the binaries do not
# show: Qt's German texts for its dialogs, the "Arial"-compatible fonts of the
# window designs, and the further Qt platforms (VNC for machines without a
# display). Recommended: Qt's Wayland platform, for windows of their own on
# a Wayland session; without it the programs still run there, through
# XWayland, so it is no dependency.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-liberation2, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
