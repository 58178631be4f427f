# Every target of ours compiles with warnings as errors.
add_compile_options(-Wall -Wextra -Wpedantic -Werror)
# GCC 12 and 13 at -O3 (the Release build) report a false overlap inside libstdc++ when a
# literal is prepended to a std::string ("x" + s: operator+(const char*, string&&) inserts at
# the front and the inlined memcpy is misjudged; GCC bug 105329). The warning is kept for C and
# for other compilers.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 14)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
endif()
if(DM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
