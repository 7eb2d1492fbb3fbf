# Writes the installed form of the public headers: each one's project includes
# ("vcl/Controls.h") become <Quaerix/vcl/Controls.h>, so that a program reaches them through
# the one folder name Quaerix/ on its include path. Fails when a public header includes a
# project header that is not public, or an engine's own header.
#   cmake -DSOURCE_DIR=<project> -DLIST_FILE=<file of public headers> -DSTAGE_DIR=<include>
#         -P StagePublicHeaders.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var SOURCE_DIR LIST_FILE STAGE_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(STRINGS ${LIST_FILE} headers)
set(project_folders "vcl|db|dao|filter|panel|persistence|widgets")
set(problems "")
foreach(header ${headers})
  string(REGEX REPLACE "^(vcl|db|dao)/" "platform/\\1/" path "${header}")
  file(READ ${SOURCE_DIR}/${path} text)
  string(REGEX MATCHALL "#include[ \t]+[\"<][^\">]+[\">]" includes "${text}")
  foreach(include ${includes})
    string(REGEX REPLACE "#include[ \t]+[\"<]([^\">]+)[\">]" "\\1" name "${include}")
    string(REGEX REPLACE "^Quaerix/((${project_folders})/)" "\\1" name "${name}")
    if(name MATCHES "^(${project_folders})/")
      if(NOT name IN_LIST headers)
        string(APPEND problems "\n  ${header} includes ${name}, which is not a public header")
      endif()
    elseif(name MATCHES "^(sqlite3|libpq-fe)\\.h$")
      string(APPEND problems "\n  ${header} includes the engine's header ${name}")
    endif()
  endforeach()
  string(REGEX REPLACE "#include[ \t]+\"((${project_folders})/[^\"]+)\"" "#include <Quaerix/\\1>"
    text "${text}")
  set(out ${STAGE_DIR}/Quaerix/${header})
  set(old "")
  if(EXISTS ${out})
    file(READ ${out} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${out} "${text}")
  endif()
endforeach()
# A header that is no longer public leaves the installed form too.
file(GLOB_RECURSE staged RELATIVE ${STAGE_DIR}/Quaerix ${STAGE_DIR}/Quaerix/*.h)
foreach(header ${staged})
  if(NOT header IN_LIST headers)
    file(REMOVE ${STAGE_DIR}/Quaerix/${header})
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "Public headers that a program could not include:${problems}\n"
    "(cmake/QuaerixPublicHeaders.cmake lists the public headers)")
endif()
