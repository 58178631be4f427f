# The hardening a Debian package gets from dpkg-buildflags, for the optimised native builds
# (Release, RelWithDebInfo, MinSizeRel): position-independent executables, a stack protector
# on every function with a local array or address-taken local, read-only relocations bound at
# start-up (full RELRO, BIND_NOW), and glibc's checked variants of the string and memory
# functions (_FORTIFY_SOURCE=2). The browser build is left alone: emcc links no ELF and rejects
# the linker's -z options.
if(EMSCRIPTEN)
  return()
endif()
include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(dm_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
add_compile_options($<${dm_optimised}:-fstack-protector-strong>)
add_link_options($<${dm_optimised}:LINKER:-z,relro,-z,now>)
# _FORTIFY_SOURCE needs optimisation (glibc warns without it, and warnings are errors), and
# AddressSanitizer does not see through the checked variants (it intercepts the plain ones).
if(NOT DM_SANITIZE)
  add_compile_definitions($<${dm_optimised}:_FORTIFY_SOURCE=2>)
endif()
