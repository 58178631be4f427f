# The window executable. It brings the side files it reads (the music module and the screen-shot
# archive in the run directory), so that building it alone gives a complete magazine.
add_executable(diskmag main_sdl.cpp)
target_link_libraries(diskmag PRIVATE dm_frame dm_platform_sdl dm_window_icon)
target_compile_definitions(diskmag PRIVATE DM_VERSION="${PROJECT_VERSION}")
add_dependencies(diskmag dm_music_module dm_shot_archive)
set_target_properties(diskmag PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} DM_BACKEND dm_platform_sdl)
