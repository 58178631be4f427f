# libFuzzer targets are built straight with clang++ (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) whatever compiler builds the rest. dm_libfuzzer_available sets
# DM_CLANGXX and its result variable to TRUE when clang++ can link a fuzzer here.
function(dm_libfuzzer_available result)
  set(${result} FALSE PARENT_SCOPE)
  find_program(DM_CLANGXX NAMES clang++ clang++-14)
  if(NOT DM_CLANGXX)
    message(STATUS "fuzz targets: no clang++; the fuzz tests are left out")
    return()
  endif()
  if(DEFINED CACHE{DM_LIBFUZZER_WORKS})
    set(${result} ${DM_LIBFUZZER_WORKS} PARENT_SCOPE)
    return()
  endif()
  set(probe_dir ${CMAKE_BINARY_DIR}/fuzz-probe)
  file(MAKE_DIRECTORY ${probe_dir})
  file(WRITE ${probe_dir}/probe.cpp
    "#include <cstddef>\n#include <cstdint>\n"
    "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
  execute_process(
    COMMAND ${DM_CLANGXX} -fsanitize=fuzzer,address,undefined ${probe_dir}/probe.cpp -o ${probe_dir}/probe
    RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  if(probe_result EQUAL 0)
    set(works TRUE)
  else()
    set(works FALSE)
    message(STATUS "fuzz targets: ${DM_CLANGXX} cannot link libFuzzer; the fuzz tests are left out")
  endif()
  set(DM_LIBFUZZER_WORKS ${works} CACHE INTERNAL "clang++ links libFuzzer")
  set(${result} ${works} PARENT_SCOPE)
endfunction()

# The test that runs a fuzzer for a bounded time from its committed seeds: what it finds new
# goes to a corpus folder in the build tree, the input of a failure to NAME-crash-* beside it.
function(dm_add_fuzz_test name fuzzer seeds seconds)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus)
  add_test(NAME ${name}
    COMMAND sh -c "mkdir -p '${corpus}' && exec '${fuzzer}' -max_total_time=${seconds} -runs=3000000 -timeout=10 \
-rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix='${CMAKE_CURRENT_BINARY_DIR}/${name}-' \
'${corpus}' '${seeds}'")
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 180)
endfunction()

# The mixing library as the module player's fuzz target sees it. By default Debian's source of
# the libxmp this machine has, built once a build tree into fuzz-deps/ by
# scripts/build-fuzz-libxmp with the fuzzer's coverage instrumentation and sanitizers, so that
# libFuzzer is led by the paths the library takes and the sanitizers watch it (the system's
# library is opaque to both). `ignorelist` names the sanitizer checks let pass in the library's
# code. When the source cannot be fetched or built, the system's libxmp, with a status message;
# a failed attempt is not repeated until fuzz-deps/ is removed or the build's inputs change.
# DM_FUZZ_LIBXMP=system skips the attempt. Sets cflags_var and libs_var for the compile line,
# depends_var to the library file the target is to be linked again after (none for the system's).
set(DM_FUZZ_LIBXMP source CACHE STRING
    "libxmp for the module player's fuzz target: source (Debian's, instrumented) or system")
set_property(CACHE DM_FUZZ_LIBXMP PROPERTY STRINGS source system)
function(dm_fuzz_libxmp ignorelist cflags_var libs_var depends_var)
  set(deps ${CMAKE_BINARY_DIR}/fuzz-deps)
  set(script ${PROJECT_SOURCE_DIR}/scripts/build-fuzz-libxmp)
  set(library ${deps}/prefix/lib/libxmp.a)
  find_program(DM_CLANG NAMES clang clang-14)
  set(why "")
  if(NOT DM_FUZZ_LIBXMP STREQUAL "source")
    set(why "DM_FUZZ_LIBXMP is ${DM_FUZZ_LIBXMP}")
  elseif(NOT DM_CLANG)
    set(why "no clang to build it with")
  else()
    set(flags "-O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all \
-fsanitize-ignorelist=${ignorelist}")
    execute_process(COMMAND dpkg-query -W -f=\${source:Version} libxmp4
                    OUTPUT_VARIABLE version ERROR_QUIET RESULT_VARIABLE ignored)
    # What the library is built from; a change builds it again.
    set(inputs "${DM_CLANG} ${flags} ${version}")
    foreach(file ${ignorelist} ${script} ${PROJECT_SOURCE_DIR}/scripts/debian-source)
      file(SHA256 ${file} sum)
      string(APPEND inputs " ${sum}")
    endforeach()
    set(built "")
    set(failed "")
    if(EXISTS ${deps}/built)
      file(READ ${deps}/built built)
    endif()
    if(EXISTS ${deps}/failed)
      file(READ ${deps}/failed failed)
    endif()
    if(built STREQUAL inputs AND EXISTS ${library})
      message(STATUS "fuzz targets: libxmp from Debian's source, instrumented, in ${deps}/prefix")
    elseif(failed STREQUAL inputs)
      set(why "an earlier attempt failed (${deps}/libxmp.log; remove ${deps} to try again)")
    else()
      message(STATUS "fuzz targets: building libxmp from Debian's source with the fuzzer's instrumentation "
                     "(${deps}/libxmp.log) ...")
      file(REMOVE ${deps}/built ${deps}/failed)
      file(MAKE_DIRECTORY ${deps})
      execute_process(COMMAND ${script} ${deps} ${DM_CLANG} ${flags}
                      OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE result TIMEOUT 900)
      file(WRITE ${deps}/libxmp.log "${log}")
      if(result EQUAL 0 AND EXISTS ${library})
        file(WRITE ${deps}/built "${inputs}")
        message(STATUS "fuzz targets: libxmp built into ${deps}/prefix")
      else()
        file(WRITE ${deps}/failed "${inputs}")
        set(why "it could not be fetched or built (${result}; ${deps}/libxmp.log)")
      endif()
    endif()
  endif()
  if(why STREQUAL "")
    set(${cflags_var} -I${deps}/prefix/include PARENT_SCOPE)
    set(${libs_var} ${library} -lm PARENT_SCOPE)
    set(${depends_var} ${library} PARENT_SCOPE)
    return()
  endif()
  message(STATUS "fuzz targets: the system's libxmp, which the fuzzer cannot see inside, as ${why}")
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(XMP_FUZZ REQUIRED libxmp)
  set(${cflags_var} ${XMP_FUZZ_CFLAGS} PARENT_SCOPE)
  set(${libs_var} ${XMP_FUZZ_LDFLAGS} PARENT_SCOPE)
  set(${depends_var} "" PARENT_SCOPE)
endfunction()
