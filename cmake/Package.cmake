# The Debian packages (`scripts/build-package`, or `cpack -G DEB` in a build tree): one package
# for each install component of cmake/Install.cmake, both from the source package diskmag, under
# /usr, with the run-time dependencies that dpkg-shlibdeps reads from the binaries, and the
# binaries stripped.
#   diskmag        section games: the magazine and what it reads.
#   diskmag-tools  section devel: the editor's tool, which compiles an issue's text sources into
#                  the magazine's byte images, and the headless machine that runs the magazine
#                  from a script, the issue's sources beside them; nothing a reader needs.
#                  It depends on diskmag of the same version: the headless machine is the same
#                  magazine and reads the same side files from /usr/share/diskmag, and the
#                  archive's offsets are compiled into it, so only the archive of its own build
#                  shows the right pictures.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME diskmag)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# dpkg needs a maintainer, and Debian's tools (lintian: malformed-contact) a name with an e-mail
# address. The project has no address: .invalid is the top-level domain reserved never to
# resolve, so nothing is ever sent anywhere.
set(CPACK_PACKAGE_CONTACT "The diskmag authors <diskmag@diskmag.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL magazine tools)
# Each description starts with its package's synopsis line; CPack indents the rest.
set(CPACK_DEBIAN_MAGAZINE_PACKAGE_NAME diskmag)
set(CPACK_DEBIAN_MAGAZINE_PACKAGE_SECTION games)
# The paragraph names the issue's magazine (issue.txt), wrapped at 74 columns.
dm_wrap_text("diskmag carries one issue of ${DM_ISSUE_MAGAZINE}, a monthly disk magazine of new PC game \
releases, the way it was read in 1993: a text-mode detection screen, then its own 360x480 256-colour \
interface with menus, reviews with score bars, articles, group statistics and ranking charts, screen \
shots, MOD music, palette fades and a mouse pointer it draws itself." 74 "" "" dm_magazine_paragraph)
set(CPACK_DEBIAN_MAGAZINE_DESCRIPTION
    "1993 DOS disk magazine of game-release reviews, re-created
${dm_magazine_paragraph}
.
The editor's toolchain and the headless runner are in diskmag-tools.")
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME diskmag-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SOURCE diskmag)
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "diskmag (= ${CPACK_PACKAGE_VERSION})")
set(CPACK_DEBIAN_TOOLS_DESCRIPTION
    "editor's toolchain and headless runner of the diskmag disk magazine
diskmag-tool checks an issue of the diskmag magazine written as plain text
sources and packs it into the byte images the program carries, compresses
and decodes its blobs and builds its screen-shot archive. The sources of
the issue diskmag carries are included, ready to check or to copy and
change.
.
diskmag-headless runs the magazine on a virtual machine from a script of
keys and clicks, with captures of the screen, the console and the sound.")
include(CPack)
