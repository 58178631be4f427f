# The browser build (emcmake cmake): the program compiled to WebAssembly. The data generators
# run on the build machine, so they come from a native build tree (DM_HOST_TOOLS, which
# scripts/build-web fills first: build-web/host); zlib, libpng and libxmp come from DM_WEB_DEPS, where
# scripts/build-web has built Debian's sources of them with emcc.
set(DM_HOST_TOOLS "" CACHE PATH "A native build tree holding dm-datagen, diskmag-tool, dm-modcompose and dm-shotgen")
set(DM_WEB_DEPS "" CACHE PATH "The prefix holding zlib, libpng and libxmp built with emcc")
if(NOT DM_HOST_TOOLS OR NOT DM_WEB_DEPS)
  message(FATAL_ERROR "The browser build needs -DDM_HOST_TOOLS=<native build> and -DDM_WEB_DEPS=<prefix>: use scripts/build-web")
endif()

foreach(tool dm-datagen:tools/datagen/dm-datagen diskmag-tool:diskmag-tool
             dm-modcompose:tools/modcompose/dm-modcompose dm-shotgen:tools/shotgen/dm-shotgen)
  string(REPLACE ":" ";" parts ${tool})
  list(GET parts 0 name)
  list(GET parts 1 path)
  if(NOT EXISTS ${DM_HOST_TOOLS}/${path})
    message(FATAL_ERROR "${DM_HOST_TOOLS}/${path} is missing: build the host tools first")
  endif()
  add_executable(${name} IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${DM_HOST_TOOLS}/${path})
endforeach()

function(dm_web_library name file)
  if(NOT EXISTS ${DM_WEB_DEPS}/lib/${file})
    message(FATAL_ERROR "${DM_WEB_DEPS}/lib/${file} is missing: build the dependencies first")
  endif()
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${DM_WEB_DEPS}/lib/${file}
                                           INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()
dm_web_library(ZLIB::ZLIB libz.a ${DM_WEB_DEPS}/include)
dm_web_library(PNG::PNG libpng16.a ${DM_WEB_DEPS}/include/libpng16;${DM_WEB_DEPS}/include)
set_property(TARGET PNG::PNG PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
dm_web_library(PkgConfig::XMP libxmp.a ${DM_WEB_DEPS}/include)
set_property(TARGET PkgConfig::XMP PROPERTY INTERFACE_COMPILE_DEFINITIONS BUILDING_STATIC)

# The program ends by throwing (every stop, error and break), so exceptions stay on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
