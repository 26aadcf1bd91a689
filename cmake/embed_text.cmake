# Writes OUTPUT, a C++ source whose function FUNCTION (in namespace NAMESPACE) returns the text
# of INPUT, so a program carries the text inside it and needs no file beside it at run time.
# Every byte is written as an escape: the text may hold anything, quotes and backslashes too.
#   cmake -DINPUT=... -DOUTPUT=... -DNAMESPACE=... -DFUNCTION=... -P embed_text.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" length)
set(body "")
set(at 0)
while(at LESS length)
  string(SUBSTRING "${hex}" ${at} 64 piece)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" piece "${piece}")
  string(APPEND body "      \"${piece}\"\n")
  math(EXPR at "${at} + 64")
endwhile()
if(body STREQUAL "")
  set(body "      \"\"\n")
endif()
get_filename_component(source "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
     "// Made by the build from ${source}: edit that file, not this one.\n"
     "namespace ${NAMESPACE} {\n\n"
     "const char* ${FUNCTION}() {\n"
     "  return\n${body}      ;\n"
     "}\n\n"
     "}  // namespace ${NAMESPACE}\n")
