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
# The side files the issue has (an issue may have no screen shots or no score).
install(FILES ${DM_SIDE_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/diskmag COMPONENT magazine)
install(FILES ${DM_DESKTOP_DIR}/diskmag.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT magazine)
install(FILES ${DM_DESKTOP_DIR}/net.diskmag.Diskmag.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT magazine)
install(DIRECTORY ${DM_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor COMPONENT magazine)
# The issue as an editor starts from: `diskmag-tool check /usr/share/diskmag-tools/issue`, or a
# copy to change and pack. The default folder's CMakeLists.txt belongs to this build, not to the
# issue.
install(DIRECTORY ${DM_ISSUE_SOURCE_DIR}/ DESTINATION ${DM_TOOLS_DATADIR}/issue COMPONENT tools
        PATTERN CMakeLists.txt EXCLUDE)

# The texts of the packages that name the issue, configured into the build tree: the manual
# pages of the magazine and its headless machine, the changelog, the magazine's lintian
# overrides (the archive's only when there is one).
set(DM_CONFIGURED_DIR ${CMAKE_BINARY_DIR}/configured)
configure_file(${PROJECT_SOURCE_DIR}/docs/man/diskmag.6.in ${DM_CONFIGURED_DIR}/diskmag.6 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/docs/man/diskmag-headless.1.in ${DM_CONFIGURED_DIR}/diskmag-headless.1 @ONLY)
dm_wrap_text("The first release: issue ${DM_ISSUE_NUMBER} of the ${DM_ISSUE_MAGAZINE} disk magazine, with its \
reviews, articles, charts, screen shots, music, pictures and the editor's toolchain." 70 "  * " "    "
             DM_CHANGELOG_FIRST_RELEASE)
configure_file(${PROJECT_SOURCE_DIR}/data/package/changelog.in ${DM_CONFIGURED_DIR}/changelog @ONLY)
set(DM_LINTIAN_ARCHIVE "")
if(DM_ISSUE_SHOTS GREATER 0)
  set(DM_LINTIAN_ARCHIVE "# The screen-shot archive: the GIF pictures end to end, under the name the magazine opens.
diskmag: image-file-has-unexpected-name (is GIF) [usr/share/diskmag/${DM_ISSUE_ARCHIVE_NAME}]")
endif()
configure_file(${PROJECT_SOURCE_DIR}/data/package/lintian/diskmag.in ${DM_CONFIGURED_DIR}/lintian/diskmag @ONLY)

# The manual pages and the changelog compressed as Debian keeps them (gzip -9n: no name, no time).
set(DM_COMPRESSED_DIR ${CMAKE_BINARY_DIR}/compressed)
file(MAKE_DIRECTORY ${DM_COMPRESSED_DIR})
set(DM_COMPRESSED)
foreach(source ${DM_CONFIGURED_DIR}/diskmag.6 ${DM_CONFIGURED_DIR}/diskmag-headless.1
               ${PROJECT_SOURCE_DIR}/docs/man/diskmag-tool.1 ${DM_CONFIGURED_DIR}/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(
    OUTPUT ${DM_COMPRESSED_DIR}/${name}.gz
    COMMAND sh -c "gzip -9n -c '${source}' > '${DM_COMPRESSED_DIR}/${name}.gz'"
    DEPENDS ${source}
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
install(FILES ${DM_CONFIGURED_DIR}/lintian/diskmag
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
