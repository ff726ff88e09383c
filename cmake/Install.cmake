# The installed game: the executable, its assets beside it (found relative to the executable, so
# the tree may be moved), a desktop entry and its icons.
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/shardfall/assets)
install(FILES dist/shardfall.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 128 256)
  install(FILES dist/icons/shardfall-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME shardfall.png)
endforeach()
