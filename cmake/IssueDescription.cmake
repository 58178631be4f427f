# The issue the build makes: DM_ISSUE, the folder of its sources (data/issue by default; a
# relative path is taken from the source directory). Its issue.txt names it (data/issue/README.md);
# this reads the keys at configure time, and the build configures again when the file changes:
#   DM_ISSUE_SOURCE_DIR   the folder, absolute
#   DM_ISSUE_CODE         code: the side files DM_ISSUE_ARCHIVE_NAME (CODE.DAT) and
#                         DM_ISSUE_MODULE_NAME (CODE.MUS)
#   DM_ISSUE_INDEX        index: the issue files DM_ISSUE_INDEX_NAME (INDEX.IDX) and
#                         DM_ISSUE_TEXT_NAME (INDEX.TXT)
#   DM_ISSUE_MAGAZINE, DM_ISSUE_NUMBER, DM_ISSUE_TITLE, DM_ISSUE_DATE, DM_ISSUE_DESCRIPTION
#   DM_ISSUE_SHOTS        shots: the number of screen shots, shots/shot01.gif ..
# Only what the build needs is checked here; `diskmag-tool check` checks the whole file, and the
# build runs the tool on it before anything uses it.
set(DM_ISSUE "${PROJECT_SOURCE_DIR}/data/issue" CACHE PATH "The folder of the issue's sources the build makes")
if(IS_ABSOLUTE "${DM_ISSUE}")
  set(DM_ISSUE_SOURCE_DIR "${DM_ISSUE}")
else()
  set(DM_ISSUE_SOURCE_DIR "${PROJECT_SOURCE_DIR}/${DM_ISSUE}")
endif()
cmake_path(NORMAL_PATH DM_ISSUE_SOURCE_DIR)
string(REGEX REPLACE "(.)/$" "\\1" DM_ISSUE_SOURCE_DIR "${DM_ISSUE_SOURCE_DIR}")
set(DM_ISSUE_FILE "${DM_ISSUE_SOURCE_DIR}/issue.txt")
if(NOT EXISTS "${DM_ISSUE_FILE}")
  message(FATAL_ERROR "${DM_ISSUE_FILE} is missing: DM_ISSUE names the folder of an issue's sources, "
                      "whose issue.txt names the issue (data/issue/README.md)")
endif()
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${DM_ISSUE_FILE}")

file(READ "${DM_ISSUE_FILE}" dm_issue_text)
file(READ "${DM_ISSUE_FILE}" dm_issue_head LIMIT 3 HEX)
if(dm_issue_head STREQUAL "efbbbf") # a byte-order mark
  string(SUBSTRING "${dm_issue_text}" 3 -1 dm_issue_text)
endif()
string(REPLACE "\r" "" dm_issue_text "${dm_issue_text}")
# A semicolon would split a CMake list: it stands in as \x01 until a value is taken.
string(ASCII 1 dm_semicolon)
string(REPLACE ";" "${dm_semicolon}" dm_issue_text "${dm_issue_text}")
# A key's value: its line's text after the colon, without a comment ('#' at the start of the value
# or after a blank) and the blanks around it.
function(dm_issue_key key out)
  string(REGEX MATCHALL "(^|\n)[ \t]*${key}[ \t]*:[^\n]*" found "\n${dm_issue_text}")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    set(problem "has no line '${key}: ...'")
    if(count GREATER 1)
      set(problem "gives '${key}' more than once")
    endif()
    message(FATAL_ERROR "${DM_ISSUE_FILE} ${problem} (diskmag-tool check ${DM_ISSUE_SOURCE_DIR} tells more)")
  endif()
  string(REGEX REPLACE "^\n?[ \t]*${key}[ \t]*:[ \t]*" "" value "${found}")
  string(REGEX REPLACE "(^|[ \t])#.*$" "" value "${value}")
  string(STRIP "${value}" value)
  string(REPLACE "${dm_semicolon}" ";" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

foreach(key code index magazine number title date description shots)
  string(TOUPPER "${key}" name)
  dm_issue_key(${key} DM_ISSUE_${name})
endforeach()
# What names files and lists them must be what the tool allows, or the build would name other files.
foreach(key CODE INDEX)
  string(LENGTH "${DM_ISSUE_${key}}" length)
  if(NOT DM_ISSUE_${key} MATCHES "^[A-Z0-9_-]+$" OR length GREATER 8)
    string(TOLOWER "${key}" lower)
    message(FATAL_ERROR "${DM_ISSUE_FILE}: '${lower}' is '${DM_ISSUE_${key}}', not a DOS name of 1 to 8 "
                        "characters A-Z 0-9 - _ (diskmag-tool check ${DM_ISSUE_SOURCE_DIR} tells more)")
  endif()
endforeach()
if(NOT DM_ISSUE_SHOTS MATCHES "^(0|[1-9][0-9]?[0-9]?)$" OR DM_ISSUE_SHOTS GREATER 255)
  message(FATAL_ERROR "${DM_ISSUE_FILE}: 'shots' is '${DM_ISSUE_SHOTS}', not a number 0..255 "
                      "(diskmag-tool check ${DM_ISSUE_SOURCE_DIR} tells more)")
endif()
set(DM_ISSUE_ARCHIVE_NAME "${DM_ISSUE_CODE}.DAT")
set(DM_ISSUE_MODULE_NAME "${DM_ISSUE_CODE}.MUS")
set(DM_ISSUE_INDEX_NAME "${DM_ISSUE_INDEX}.IDX")
set(DM_ISSUE_TEXT_NAME "${DM_ISSUE_INDEX}.TXT")
unset(dm_issue_text)
message(STATUS "The issue: ${DM_ISSUE_TITLE} (${DM_ISSUE_SOURCE_DIR})")

# The words as the templates of the manual pages (roff), the metainfo (XML) and the packages'
# texts (wrapped) need them.
function(dm_roff_text text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
function(dm_xml_text text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
# `text` broken into lines of at most `width` characters where it has spaces, the first line
# after `first`, the others after `next` (a word longer than a line stands alone).
function(dm_wrap_text text width first next out)
  string(REPLACE " " ";" words "${text}")
  set(result "")
  set(line "${first}")
  set(prefix "${first}")
  foreach(word IN LISTS words)
    if("${line}" STREQUAL "${prefix}")
      string(APPEND line "${word}")
    else()
      string(LENGTH "${line} ${word}" length)
      if(length GREATER width)
        string(APPEND result "${line}\n")
        set(line "${next}${word}")
        set(prefix "${next}")
      else()
        string(APPEND line " ${word}")
      endif()
    endif()
  endforeach()
  set(${out} "${result}${line}" PARENT_SCOPE)
endfunction()
foreach(key MAGAZINE NUMBER INDEX_NAME TEXT_NAME ARCHIVE_NAME MODULE_NAME)
  dm_roff_text("${DM_ISSUE_${key}}" DM_ISSUE_${key}_ROFF)
endforeach()
foreach(key MAGAZINE DESCRIPTION)
  dm_xml_text("${DM_ISSUE_${key}}" DM_ISSUE_${key}_XML)
  # A desktop entry's strings escape a backslash with another.
  string(REPLACE "\\" "\\\\" DM_ISSUE_${key}_DESKTOP "${DM_ISSUE_${key}}")
endforeach()
