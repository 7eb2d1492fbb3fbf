# How the package's libraries are built, static (the default) or shared
# (-DBUILD_SHARED_LIBS=ON): position-independent code either way, so that a static archive
# can go into a host's shared library or plug-in; every symbol hidden unless its class or
# function carries its library's export macro (docs/ARCHITECTURE.md, "The package").
include(GenerateExportHeader)

# Headers made at configure time (<Quaerix/Version.h>, the export headers), reached in the
# build as in the installed package: #include <Quaerix/...>.
set(QUAERIX_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)

configure_file(${PROJECT_SOURCE_DIR}/cmake/Version.h.in
  ${QUAERIX_GENERATED_INCLUDE_DIR}/Quaerix/Version.h @ONLY)

# quaerix_export_header(<target> <macro prefix> <header name> [OBJECTS <object libraries>])
# Builds the library <target> as the package's libraries are built (position-independent,
# symbols hidden unless exported) and writes <Quaerix/<header name>> defining
# <prefix>_EXPORT for it. Object libraries whose objects
# go into <target> are compiled as its own sources. (Programs, tests and their support
# libraries keep the compiler's defaults.)
function(quaerix_export_header target prefix header)
  cmake_parse_arguments(ARG "" "" "OBJECTS" ${ARGN})
  set_target_properties(${target} PROPERTIES QUAERIX_EXPORT_HEADER ${header})
  foreach(part ${target} ${ARG_OBJECTS})
    set_target_properties(${part} PROPERTIES
      POSITION_INDEPENDENT_CODE ON
      CXX_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON)
    # Nothing replaces a library's exported functions from outside (no LD_PRELOAD
    # interposing), so the compiler may inline and call them directly inside the library,
    # as it does without -fPIC.
    target_compile_options(${part} PRIVATE
      $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:-fno-semantic-interposition>)
  endforeach()
  generate_export_header(${target}
    BASE_NAME ${prefix}
    EXPORT_FILE_NAME ${QUAERIX_GENERATED_INCLUDE_DIR}/Quaerix/${header}
    STATIC_DEFINE QUAERIX_STATIC)
  foreach(objects ${ARG_OBJECTS})
    target_compile_definitions(${objects} PRIVATE ${target}_EXPORTS)
  endforeach()
  if(BUILD_SHARED_LIBS)
    # A program or another library finds the package's libraries beside each other.
    set_target_properties(${target} PROPERTIES
      VERSION ${PROJECT_VERSION}
      SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}
      INSTALL_RPATH "$ORIGIN")
  else()
    # The macros expand to nothing in a static archive, for the library and its users.
    target_compile_definitions(${target} PUBLIC QUAERIX_STATIC)
    foreach(objects ${ARG_OBJECTS})
      target_compile_definitions(${objects} PUBLIC QUAERIX_STATIC)
    endforeach()
  endif()
endfunction()
