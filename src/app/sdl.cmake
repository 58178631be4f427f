# The window executable.
add_executable(diskmag main_sdl.cpp)
target_link_libraries(diskmag PRIVATE dm_frame dm_menus dm_screen dm_content dm_builtin dm_issuedata dm_platform_sdl)
set_target_properties(diskmag PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
