# The window executable.
add_executable(diskmag main_sdl.cpp)
target_link_libraries(diskmag PRIVATE dm_frame dm_platform_sdl)
set_target_properties(diskmag PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} DM_BACKEND dm_platform_sdl)
