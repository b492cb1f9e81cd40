# The desktop install: `cmake --install <build> --prefix P` puts a game that runs from P alone.
#   P/bin/quiverclash                                   the program (finds its data through ../share)
#   P/share/quiverclash/data/                           the data files
#   P/share/applications/quiverclash.desktop            the menu entry
#   P/share/icons/hicolor/256x256/apps/quiverclash.png  the icon, drawn by the installed program
include(GNUInstallDirs)

install(TARGETS quiverclash RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quiverclash/data
        PATTERN "*.md" EXCLUDE)

# Written at install time, when the prefix given to `cmake --install` is known.
set(qc_install_code [[
  set(qc_prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(qc_bin "${CMAKE_INSTALL_PREFIX}/@QC_BINDIR@/quiverclash")
  file(MAKE_DIRECTORY "${qc_prefix}/@QC_DATADIR@/applications" "${qc_prefix}/@QC_DATADIR@/icons/hicolor/256x256/apps")
  file(WRITE "${qc_prefix}/@QC_DATADIR@/applications/quiverclash.desktop"
"[Desktop Entry]
Type=Application
Version=1.0
Name=QuiverClash
Name[zh_CN]=弓箭对决
Comment=A portrait archery duel: draw, aim and loose before your rival does
Comment[zh_CN]=竖屏弓箭对决游戏
Exec=\"${qc_bin}\"
Icon=quiverclash
Terminal=false
Categories=Game;ActionGame;
")
  message(STATUS "Installing: ${qc_prefix}/@QC_DATADIR@/applications/quiverclash.desktop")
  execute_process(COMMAND "$ENV{DESTDIR}${qc_bin}" --write-icon
                          "${qc_prefix}/@QC_DATADIR@/icons/hicolor/256x256/apps/quiverclash.png"
                  RESULT_VARIABLE qc_icon_status)
  if(NOT qc_icon_status EQUAL 0)
    message(FATAL_ERROR "The icon could not be drawn by ${qc_bin} (status ${qc_icon_status})")
  endif()
  message(STATUS "Installing: ${qc_prefix}/@QC_DATADIR@/icons/hicolor/256x256/apps/quiverclash.png")
]])
string(REPLACE "@QC_BINDIR@" "${CMAKE_INSTALL_BINDIR}" qc_install_code "${qc_install_code}")
string(REPLACE "@QC_DATADIR@" "${CMAKE_INSTALL_DATADIR}" qc_install_code "${qc_install_code}")
install(CODE "${qc_install_code}")
