# Run by cmake --install (ENTRY, ACTION, SITE, DATADIR set by the install rule): installs the
# desktop entry, and where the site is installed too, its "Make a greeting" action, which opens
# the installed maker page in the browser.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(applications "${root}/${DATADIR}/applications")
file(READ "${ENTRY}" entry)
if(EXISTS "${SITE}/maker.html")
  set(MAKER "${CMAKE_INSTALL_PREFIX}/${DATADIR}/vesna/site/maker.html")
  file(READ "${ACTION}" action)
  string(CONFIGURE "${action}" action @ONLY)
  string(REPLACE "\nTerminal=" "\nActions=make;\nTerminal=" entry "${entry}")
  string(APPEND entry "${action}")
endif()
message(STATUS "Installing: ${applications}/vesna.desktop")
file(WRITE "${applications}/vesna.desktop" "${entry}")
