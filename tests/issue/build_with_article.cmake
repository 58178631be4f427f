# A copy of the issue with one article more, and the headless magazine built from it. Run as a
# script:
#   cmake -DSOURCE_DIR=.. -DISSUE=.. -DARTICLE=texts-file -DLINE="  text 213: Label" -DWORK=..
#         -DGENERATOR=.. -P build_with_article.cmake
# The article goes into the copy's texts/ and LINE into its menu 2 ("General Notes") after the
# last item; the copy is then built with -DDM_ISSUE into WORK/build.
cmake_minimum_required(VERSION 3.25)

foreach(var SOURCE_DIR ISSUE ARTICLE LINE WORK GENERATOR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "build_with_article: ${var} is not set")
  endif()
endforeach()

set(copy ${WORK}/issue)
file(REMOVE_RECURSE ${copy})
file(COPY ${ISSUE}/ DESTINATION ${copy})
file(COPY ${ARTICLE} DESTINATION ${copy}/texts)

# The line after menu 2's last item: before the blank line that ends the menu.
file(READ ${copy}/menus.txt menus)
string(REGEX MATCH "\nmenu 2[^\n]*\n([^\n]+\n)*" menu2 "${menus}")
if(NOT menu2)
  message(FATAL_ERROR "build_with_article: ${copy}/menus.txt has no menu 2")
endif()
string(REPLACE "${menu2}" "${menu2}${LINE}\n" menus "${menus}")
file(WRITE ${copy}/menus.txt "${menus}")

execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK}/build -G ${GENERATOR}
                        -DCMAKE_BUILD_TYPE=Release -DDM_BUILD_SDL=OFF -DDM_ISSUE=${copy}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "build_with_article: configuring ${WORK}/build failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build --target diskmag-headless -j 8
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "build_with_article: building the magazine of ${copy} failed")
endif()
