# `cmake --install` (and `make install`): the program with its QML module, laid
# out as in the build tree (bin/ beside qml/, which is where the host looks for
# the module) under lib/tavix-player, a link to the program in bin/, and what a
# desktop needs to list the app in its menus: the desktop entry, the AppStream
# metainfo and the scalable icon, all named by the app id.
include(GNUInstallDirs)

set(TAVIX_APP_ID app.tavix.Player)
set(TAVIX_INSTALL_HOME lib/tavix-player)
set(TAVIX_ASSETS_DIR ${PROJECT_SOURCE_DIR}/app/assets)

install(TARGETS tavix-player RUNTIME DESTINATION ${TAVIX_INSTALL_HOME}/bin)
# The plugin finds the module library beside itself, not in the build tree.
set_target_properties(Tavix Tavixplugin PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS Tavix Tavixplugin LIBRARY DESTINATION ${TAVIX_INSTALL_HOME}/qml/Tavix)
# qmldir, type information and the module's QML files, as the build wrote them;
# the libraries come from the rule above, with their install-time search path.
install(DIRECTORY ${TAVIX_QML_DIR}/Tavix/ DESTINATION ${TAVIX_INSTALL_HOME}/qml/Tavix
    PATTERN "*.so*" EXCLUDE)
# The host resolves its own path through the link, so the module is found
# beside the real program.
install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tavix-player\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(RELATIVE_PATH target \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\"
        \"\${CMAKE_INSTALL_PREFIX}/${TAVIX_INSTALL_HOME}/bin/tavix-player\")
    message(STATUS \"Installing: \${link} -> \${target}\")
    file(CREATE_LINK \"\${target}\" \"\${link}\" SYMBOLIC)
")

install(FILES ${TAVIX_ASSETS_DIR}/brand/${TAVIX_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${TAVIX_ASSETS_DIR}/desktop/${TAVIX_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TAVIX_ASSETS_DIR}/desktop/${TAVIX_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
