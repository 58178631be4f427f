# A copy of an issue with an editor's changes, and the magazine built from it. Run as a script:
#   cmake -DSOURCE_DIR=.. -DISSUE=.. -DWORK=.. -DGENERATOR=.. [changes] -P build_issue_copy.cmake
# The changes, each optional, made in the copy WORK/issue:
#   -DADD_FILE=FILE -DADD_AS=PATH     FILE copied to PATH in the copy (texts/213-letters.txt)
#   -DSET_KEY=KEY -DSET_VALUE=VALUE   issue.txt's line "KEY: ..." becomes "KEY: VALUE"
#   -DMENU=N -DLINE="  ACTION: Label" LINE after the last item of menu N
# The copy is then configured with -DDM_ISSUE into WORK/build and its diskmag-headless built there
# (with the copy's screen-shot archive in WORK/build/run), on as many jobs as the environment's
# DM_JOBS says (2 without it).
# The build tree stays for the tests that read the magazine, and a later run builds it again
# incrementally.
cmake_minimum_required(VERSION 3.25)

foreach(var SOURCE_DIR ISSUE WORK GENERATOR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "build_issue_copy: ${var} is not set")
  endif()
endforeach()
set(jobs 2)
if(NOT "$ENV{DM_JOBS}" STREQUAL "")
  if(NOT "$ENV{DM_JOBS}" MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "build_issue_copy: DM_JOBS must be a whole number from 1 (it is '$ENV{DM_JOBS}')")
  endif()
  set(jobs $ENV{DM_JOBS})
endif()

set(copy ${WORK}/issue)
file(REMOVE_RECURSE ${copy})
file(COPY ${ISSUE}/ DESTINATION ${copy})

if(DEFINED ADD_FILE)
  if(NOT EXISTS ${ADD_FILE} OR NOT DEFINED ADD_AS)
    message(FATAL_ERROR "build_issue_copy: ADD_FILE '${ADD_FILE}' needs to exist and ADD_AS to name its place")
  endif()
  cmake_path(GET ADD_AS PARENT_PATH folder)
  file(MAKE_DIRECTORY ${copy}/${folder})
  file(COPY_FILE ${ADD_FILE} ${copy}/${ADD_AS})
endif()

if(DEFINED SET_KEY)
  file(READ ${copy}/issue.txt text)
  string(REGEX MATCHALL "(^|\n)${SET_KEY}:[^\n]*" lines "${text}")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "build_issue_copy: ${copy}/issue.txt has ${count} lines '${SET_KEY}: ...', not one")
  endif()
  string(REGEX REPLACE "(^|\n)${SET_KEY}:[^\n]*" "\\1${SET_KEY}: ${SET_VALUE}" text "${text}")
  file(WRITE ${copy}/issue.txt "${text}")
endif()

if(DEFINED MENU)
  # The line after the menu's last item: before the blank line that ends the menu.
  file(READ ${copy}/menus.txt menus)
  string(REGEX MATCH "\nmenu ${MENU}[ :][^\n]*\n([^\n]+\n)*" items "${menus}")
  if(NOT items)
    message(FATAL_ERROR "build_issue_copy: ${copy}/menus.txt has no menu ${MENU}")
  endif()
  string(REPLACE "${items}" "${items}${LINE}\n" menus "${menus}")
  file(WRITE ${copy}/menus.txt "${menus}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK}/build -G ${GENERATOR}
                        -DCMAKE_BUILD_TYPE=Release -DDM_BUILD_SDL=OFF -DDM_FUZZ_LIBXMP=system -DDM_ISSUE=${copy}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "build_issue_copy: configuring ${WORK}/build failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build --target diskmag-headless -j ${jobs}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "build_issue_copy: building the magazine of ${copy} failed")
endif()
