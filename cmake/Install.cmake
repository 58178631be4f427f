# What `cmake --install` puts where, in two components that become the two Debian packages
# (cmake/Package.cmake); without --component both are installed.
#   magazine (diskmag): the magazine, the side files it reads (the screen-shot archive and the
#     music module), the desktop entry, the AppStream metainfo, the icon at every size of the
#     hicolor theme, diskmag(6), the copyright, changelog and the fonts' licence;
#   tools (diskmag-tools): the headless machine and the editor's tool, their manual pages, the
#     issue's editable sources, the copyright and changelog.
include(GNUInstallDirs)
set(DM_TOOLS_DATADIR ${CMAKE_INSTALL_DATADIR}/diskmag-tools)
set(DM_TOOLS_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/diskmag-tools)

# A program, and when the install strips (--strip, and always for the package) its .comment
# section too, as Debian's dh_strip does: the compiler's version string the start-up files carry.
function(dm_install_program target destination component)
  install(TARGETS ${target} RUNTIME DESTINATION ${destination} COMPONENT ${component})
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/${target}\"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()" COMPONENT ${component})
endfunction()

# The magazine is a game (games/); its headless machine and the editor's tool are tools (bin/).
if(TARGET diskmag)
  dm_install_program(diskmag games magazine)
endif()
dm_install_program(diskmag-headless ${CMAKE_INSTALL_BINDIR} tools)
dm_install_program(diskmag-tool ${CMAKE_INSTALL_BINDIR} tools)
install(FILES ${DM_SHOT_ARCHIVE} ${DM_MUSIC_MODULE} DESTINATION ${CMAKE_INSTALL_DATADIR}/diskmag COMPONENT magazine)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/diskmag.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT magazine)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/net.diskmag.Diskmag.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT magazine)
install(DIRECTORY ${DM_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor COMPONENT magazine)
# The issue as an editor starts from: `diskmag-tool check /usr/share/diskmag-tools/issue`, or a
# copy to change and pack. The folder's CMakeLists.txt belongs to this build, not to the issue.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/issue/ DESTINATION ${DM_TOOLS_DATADIR}/issue COMPONENT tools
        PATTERN CMakeLists.txt EXCLUDE)

# The manual pages and the changelog compressed as Debian keeps them (gzip -9n: no name, no time).
set(DM_COMPRESSED_DIR ${CMAKE_BINARY_DIR}/compressed)
file(MAKE_DIRECTORY ${DM_COMPRESSED_DIR})
set(DM_COMPRESSED)
foreach(source docs/man/diskmag.6 docs/man/diskmag-headless.1 docs/man/diskmag-tool.1 data/package/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(
    OUTPUT ${DM_COMPRESSED_DIR}/${name}.gz
    COMMAND sh -c "gzip -9n -c '${PROJECT_SOURCE_DIR}/${source}' > '${DM_COMPRESSED_DIR}/${name}.gz'"
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND DM_COMPRESSED ${DM_COMPRESSED_DIR}/${name}.gz)
endforeach()
add_custom_target(dm_compressed_docs ALL DEPENDS ${DM_COMPRESSED})
install(FILES ${DM_COMPRESSED_DIR}/diskmag.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT magazine)
install(FILES ${DM_COMPRESSED_DIR}/diskmag-headless.1.gz ${DM_COMPRESSED_DIR}/diskmag-tool.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
# Each package has its own doc directory with the copyright and changelog of the one source.
install(FILES ${DM_COMPRESSED_DIR}/changelog.gz ${PROJECT_SOURCE_DIR}/data/package/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT magazine)
install(FILES ${PROJECT_SOURCE_DIR}/data/fonts/LICENSE.txt DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME FONTS-LICENSE
        COMPONENT magazine)
install(FILES ${DM_COMPRESSED_DIR}/changelog.gz ${PROJECT_SOURCE_DIR}/data/package/copyright
        DESTINATION ${DM_TOOLS_DOCDIR} COMPONENT tools)
# What lintian reports of each package that is so on purpose, with the reason beside each entry.
install(FILES ${PROJECT_SOURCE_DIR}/data/package/lintian/diskmag
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT magazine)
install(FILES ${PROJECT_SOURCE_DIR}/data/package/lintian/diskmag-tools
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT tools)

# Everything the install rules above take from the build tree, and nothing else (not the tests):
# what scripts/build-package builds before it packs.
add_custom_target(dm_installed_files)
add_dependencies(dm_installed_files diskmag-headless diskmag-tool dm_shot_archive dm_music_module dm_icons
                 dm_compressed_docs)
if(TARGET diskmag)
  add_dependencies(dm_installed_files diskmag)
endif()
