# Every target of ours compiles with warnings as errors.
add_compile_options(-Wall -Wextra -Wpedantic -Werror)
if(DM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
