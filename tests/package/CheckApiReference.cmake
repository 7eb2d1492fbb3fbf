# Runs scripts/apidoc.sh on a build and checks the reference it made: a class page shows
# the include form a program writes, a header's opening comment became its file's
# description, and nothing private was documented.
#   cmake -DSCRIPT=<apidoc.sh> -DBUILD_DIR=<build> -DOUT_DIR=<folder> -P CheckApiReference.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${OUT_DIR})
execute_process(COMMAND ${SCRIPT} ${BUILD_DIR} ${OUT_DIR}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "apidoc.sh failed (${result}):\n${out}\n${err}")
endif()
set(html ${OUT_DIR}/html)

function(expect_text page text)
  if(NOT EXISTS ${html}/${page})
    message(FATAL_ERROR "The reference has no page ${page}")
  endif()
  file(READ ${html}/${page} content)
  string(REGEX REPLACE "<[^>]*>" "" content "${content}")
  string(FIND "${content}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${page} does not show '${text}'")
  endif()
endfunction()

expect_text(classquaerix_1_1TQuaerix.html "#include &lt;Quaerix/panel/Quaerix.h&gt;")
expect_text(classdao_1_1TDAODatabase.html "#include &lt;Quaerix/dao/DAODatabase.h&gt;")
expect_text(Version_8h.html "The version of the Quaerix package these headers belong to.")

file(GLOB private_pages ${html}/*Sqlite*8h* ${html}/*Pg*8h* ${html}/*RecordingServices*
  ${html}/*QtPeer* ${html}/*HeadlessWidgetSet*)
if(private_pages)
  message(FATAL_ERROR "The reference documents private headers: ${private_pages}")
endif()
message(STATUS "API reference checked: ${html}/index.html")
