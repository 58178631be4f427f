# Writes the C++ source of the embedded issue: the three imploded blobs (each file holds the flag
# word, little-endian, followed by the stream) with their stream lengths and decoded sizes, and
# the two text stores. Run as a script:
#   cmake -DOUTPUT=file.cpp -DINDEX_BLOB=.. -DINDEX_IMAGE=.. -DTEXT1_BLOB=.. -DTEXT1_PART=..
#         -DTEXT2_BLOB=.. -DTEXT2_PART=.. -DSTORE1=.. -DSTORE2=.. -P EmbedIssueBlobs.cmake
# The *_IMAGE/*_PART files are the uncompressed bytes; only their sizes are used. An empty one
# (a text file of 64,000 bytes or less has an empty second part) goes with an empty blob file and
# becomes a blob of decoded size 0 without data, which the program never decodes.
cmake_minimum_required(VERSION 3.25)

foreach(var OUTPUT INDEX_BLOB INDEX_IMAGE TEXT1_BLOB TEXT1_PART TEXT2_BLOB TEXT2_PART STORE1 STORE2)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EmbedIssueBlobs: ${var} is not set")
  endif()
endforeach()

# The bytes of a file as the body of a C array, sixteen a line.
function(bytes_of path out_var)
  file(READ ${path} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
  set(${out_var} "    ${bytes}" PARENT_SCOPE)
endfunction()

function(check_16bit what value)
  if(value GREATER 65535)
    message(FATAL_ERROR "EmbedIssueBlobs: ${what} is ${value} bytes, more than 16 bits hold")
  endif()
endfunction()

set(body "")
set(defs "")
foreach(item "IssueIndexBlob;INDEX_BLOB;INDEX_IMAGE" "IssueTextBlob1;TEXT1_BLOB;TEXT1_PART"
             "IssueTextBlob2;TEXT2_BLOB;TEXT2_PART")
  list(GET item 0 name)
  list(GET item 1 blob_var)
  list(GET item 2 plain_var)
  file(SIZE ${${blob_var}} blob_size)
  file(SIZE ${${plain_var}} decoded)
  if(decoded EQUAL 0)
    if(NOT blob_size EQUAL 0)
      message(FATAL_ERROR "EmbedIssueBlobs: ${${plain_var}} is empty but its blob ${${blob_var}} is not")
    endif()
    string(APPEND body "// ${name}: nothing; decoded size 0.\n\n")
    string(APPEND defs "extern const EmbeddedBlob ${name} = {nullptr, 0, 0};\n")
    continue()
  endif()
  math(EXPR stream "${blob_size} - 2")
  if(stream LESS 1)
    message(FATAL_ERROR "EmbedIssueBlobs: ${${blob_var}} holds no stream")
  endif()
  check_16bit("the stream of ${name}" ${stream})
  check_16bit("the decoded ${name}" ${decoded})
  bytes_of(${${blob_var}} bytes)
  string(APPEND body
    "// Flag word and stream: ${stream} stream bytes, ${decoded} bytes decoded.\n"
    "const uint8_t k${name}Data[${blob_size}] = {\n${bytes}\n};\n\n")
  string(APPEND defs "extern const EmbeddedBlob ${name} = {k${name}Data, ${stream}, ${decoded}};\n")
endforeach()

foreach(n 1 2)
  file(SIZE ${STORE${n}} size)
  check_16bit("text store ${n}" ${size})
  if(size EQUAL 0)
    # A store the issue puts no text in: C++ has no empty array, so one byte that its size of 0
    # keeps every reader off.
    string(APPEND defs
      "\n// Store ${n} holds no text.\nextern const uint8_t EmbeddedTextStore${n}[1] = {0};\n"
      "extern const uint16_t EmbeddedTextStore${n}Size = 0;\n")
    continue()
  endif()
  bytes_of(${STORE${n}} bytes)
  string(APPEND defs
    "\nextern const uint8_t EmbeddedTextStore${n}[${size}] = {\n${bytes}\n};\n"
    "extern const uint16_t EmbeddedTextStore${n}Size = ${size};\n")
endforeach()

set(text "// Generated from the packed issue at build time; do not edit.\n")
string(APPEND text "#include \"embedded/blobs.h\"\n\nnamespace {\n\n${body}} // namespace\n\n${defs}")
# Rewrite only on change, so that an unchanged issue does not rebuild the program.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${text}")
