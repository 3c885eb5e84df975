# `cmake --install` (`make install PREFIX=...`): the program in bin/; the engine, the libraries,
# the files they read from their own folder and the drivers in lib/lumarind/; the items a user
# can import and the English edition's engine file in share/lumarind/; the desktop entry, the
# icon and the ".lmn" file type in the places desktops look.
set(LUMARIND_INSTALL_LIB lib/lumarind)
set(LUMARIND_INSTALL_SHARE share/lumarind)

set_target_properties(lumarind PROPERTIES INSTALL_RPATH "$ORIGIN/../${LUMARIND_INSTALL_LIB}")
set(lumarind_installed_libraries platform lumarind_engine lmdsound spawnel velomend updater)
set(lumarind_installed_drivers lumarind-host lumarind-spawn lumarind-upgrade lumarind-update
                               lumarind-system-setup rez)
set_target_properties(${lumarind_installed_libraries} ${lumarind_installed_drivers}
                      PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS lumarind RUNTIME DESTINATION bin)
install(TARGETS ${lumarind_installed_libraries}
        LIBRARY DESTINATION ${LUMARIND_INSTALL_LIB} NAMELINK_SKIP)
install(TARGETS ${lumarind_installed_drivers} RUNTIME DESTINATION ${LUMARIND_INSTALL_LIB})
install(FILES ${LUMARIND_BIN_DIR}/lumarind.rez ${LUMARIND_BIN_DIR}/LM_WAVES.REZ ${LUMARIND_BIN_DIR}/Updater.rez
        DESTINATION ${LUMARIND_INSTALL_LIB})
install(FILES ${LUMARIND_BIN_DIR}/en/lumarind.rez DESTINATION ${LUMARIND_INSTALL_LIB}/en)
list(TRANSFORM LUMARIND_PATTERN_FILE_NAMES PREPEND ${LUMARIND_BIN_DIR}/ OUTPUT_VARIABLE lumarind_pattern_files)
install(FILES ${lumarind_pattern_files} DESTINATION ${LUMARIND_INSTALL_LIB})
install(DIRECTORY ${LUMARIND_DATA_DIR}/items ${LUMARIND_DATA_DIR}/backdrops ${LUMARIND_DATA_DIR}/pictures
                  ${LUMARIND_DATA_DIR}/fish-types ${LUMARIND_DATA_DIR}/en
        DESTINATION ${LUMARIND_INSTALL_SHARE})
# The tools a user types are on the PATH too: links in bin/ to lib/lumarind/, where each finds
# the engine and the libraries beside its real file (`rez` as lumarind-rez).
foreach(tool lumarind-host lumarind-spawn lumarind-upgrade lumarind-update lumarind-system-setup rez)
  string(REGEX REPLACE "^rez$" "lumarind-rez" command ${tool})
  install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(CREATE_LINK ../${LUMARIND_INSTALL_LIB}/${tool}
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${command}\" SYMBOLIC)")
endforeach()
install(FILES ${LUMARIND_TRANSLATION_FILES} DESTINATION ${LUMARIND_INSTALL_SHARE}/translations)
install(FILES ${PROJECT_SOURCE_DIR}/content/desktop/lumarind.desktop
        DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/content/desktop/lumarind-aquarium.xml
        DESTINATION share/mime/packages)
install(DIRECTORY ${LUMARIND_DATA_DIR}/icons/hicolor DESTINATION share/icons)

# What the installation and `make run` need, without the tests: `make run` and `make install`
# build only this target.
add_custom_target(program)
add_dependencies(program lumarind ${lumarind_installed_libraries} ${lumarind_installed_drivers}
                 engine_data sound_data updater_data lumarind_data lumarind-sample-tank)

foreach(target lumarind ${lumarind_installed_drivers})
  lumarind_tell_version(${target})
endforeach()
