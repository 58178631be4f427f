# The browser build's program: diskmag-web.js and .wasm, which the page (site/) loads.
add_executable(diskmag-web main_web.cpp)
target_link_libraries(diskmag-web PRIVATE dm_frame dm_platform_web)
set_target_properties(diskmag-web PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} DM_BACKEND dm_platform_web)
# The program's waits return to the browser's event loop (Asyncify), with room to keep the
# deepest wait's call stack; the page starts it itself, once the side files are in place.
target_link_options(diskmag-web PRIVATE -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=262144 -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=[_main,_dm_web_key,_dm_web_key_names,_dm_web_pointer,_dm_web_resize,_dm_web_audio]"
  "-sEXPORTED_RUNTIME_METHODS=[FS,callMain]")
