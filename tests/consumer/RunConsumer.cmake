# Installs the project from its build folder into a fresh prefix, then checks what was
# installed, configures, builds and runs the consumer program against that prefix only, and
# builds and runs a small program with nothing but pkg-config's flags.
#   cmake -DBUILD_DIR=<build> -DSOURCE_DIR=<this folder> -DWORK_DIR=<scratch folder>
#         [-DGENERATOR=Ninja] [-DCXX_COMPILER=<c++>] [-DEXTRA_FLAGS=<flags>]
#         [-DSHARED=ON] [-DWITH_POSTGRESQL=ON] -P RunConsumer.cmake
# SHARED: the build made shared libraries; WITH_POSTGRESQL: it has the PostgreSQL engine.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../support/InstalledPackage.cmake)

# Only public headers, all under include/Quaerix: none of the engines (whose headers bring
# sqlite3.h and libpq-fe.h), of the Qt backends' internals, of the headless widget set or
# of test support.
file(GLOB_RECURSE installed RELATIVE ${prefix}/include ${prefix}/include/*)
set(problems "")
foreach(file ${installed})
  if(NOT file MATCHES "^Quaerix/")
    string(APPEND problems "\n  ${file} lies outside include/Quaerix")
  endif()
  if(file MATCHES "/(sqlite|postgres|headless)/|/(QtPeer|QtKeys|QtGraphics|QtMenus|QtRegistration|RecordingServices|ErrorTexts|ResourceStrings|FilterScanner|LoadRollback|ParamNames|TextUtils)\\.h$")
    string(APPEND problems "\n  ${file} is private to the build")
  endif()
  file(STRINGS ${prefix}/include/${file} quoted REGEX "#include[ \t]+\"")
  if(quoted)
    string(APPEND problems "\n  ${file} includes ${quoted}")
  endif()
endforeach()
if(NOT "Quaerix/Version.h" IN_LIST installed OR NOT "Quaerix/panel/Quaerix.h" IN_LIST installed)
  string(APPEND problems "\n  the version header or the panel's header is missing")
endif()
if(problems)
  message(FATAL_ERROR "The installed headers:${problems}")
endif()
list(LENGTH installed installed_count)
message(STATUS "installed headers: ${installed_count}, all public")

# A program needs libpq only from static archives with the PostgreSQL engine, and SQLite
# only from static archives: the package must configure with them out of sight otherwise.
if(SHARED OR NOT WITH_POSTGRESQL)
  list(APPEND configure -DCMAKE_DISABLE_FIND_PACKAGE_PostgreSQL=ON)
endif()
if(SHARED)
  list(APPEND configure -DCMAKE_DISABLE_FIND_PACKAGE_SQLite3=ON)
endif()
run("configure" ${configure})
run("build" ${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run("run" ${WORK_DIR}/build/quaerix_consumer ${WORK_DIR}/consumer.db)

# pkg-config: the flags, then a program compiled and linked with them alone.
find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
run("pkg-config version" ${PKG_CONFIG} --modversion quaerix)
string(STRIP "${output}" pc_version)
run("pkg-config flags" ${PKG_CONFIG} --cflags --libs quaerix)
string(STRIP "${output}" pc_flags)
run("pkg-config include flags" ${PKG_CONFIG} --cflags-only-I quaerix)
if(output MATCHES "postgresql|sqlite")
  message(FATAL_ERROR "pkg-config puts an engine's headers on a program's path: ${output}")
endif()
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
separate_arguments(extra UNIX_COMMAND "${EXTRA_FLAGS}")
if(NOT CXX_COMPILER)
  set(CXX_COMPILER c++)
endif()
run("pkg-config build" ${CXX_COMPILER} -std=c++20 ${extra} ${SOURCE_DIR}/pkgconfig.cpp ${pc_flags}
  -o ${WORK_DIR}/quaerix_pkgconfig)
set(ENV{LD_LIBRARY_PATH} ${prefix}/lib)
run("pkg-config run" ${WORK_DIR}/quaerix_pkgconfig)
if(NOT output MATCHES "^Quaerix ${pc_version}: TQuaerix")
  message(FATAL_ERROR "The pkg-config program printed '${output}', not the version ${pc_version}")
endif()
