# Installs the package (README, "Use it in your program"):
#   find_package(Quaerix CONFIG REQUIRED)
#   target_link_libraries(app PRIVATE Quaerix::quaerix)
# or, without CMake, pkg-config --cflags --libs quaerix. A program includes the public
# headers as <Quaerix/...> from <prefix>/include.
include(CMakePackageConfigHelpers)

set(QUAERIX_INSTALL_TARGETS vcl vcl_qt db db_qt dao quaerix quaerix_umbrella)
if(TARGET quaerix_widgets)
  list(APPEND QUAERIX_INSTALL_TARGETS quaerix_widgets)
endif()
set(QUAERIX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quaerix)

install(TARGETS ${QUAERIX_INSTALL_TARGETS}
  EXPORT QuaerixTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The public headers in their installed form, the version header and the export headers
# (the build's forwarding headers below include/Quaerix/<folder> stay in the build).
install(DIRECTORY ${QUAERIX_STAGE_INCLUDE_DIR}/Quaerix DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
file(GLOB quaerix_generated_headers ${QUAERIX_GENERATED_INCLUDE_DIR}/Quaerix/*.h)
install(FILES ${quaerix_generated_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/Quaerix)

install(EXPORT QuaerixTargets
  NAMESPACE Quaerix::
  DESTINATION ${QUAERIX_CMAKE_DIR})

# What a program's link needs besides the package: Qt always (the widget set); SQLite and
# libpq only from static archives (a shared library brings its own), libpq only when the
# package has the PostgreSQL engine.
set(QUAERIX_NEEDS_SQLITE OFF)
set(QUAERIX_NEEDS_POSTGRESQL OFF)
if(NOT BUILD_SHARED_LIBS)
  set(QUAERIX_NEEDS_SQLITE ON)
  set(QUAERIX_NEEDS_POSTGRESQL ${QUAERIX_WITH_POSTGRESQL})
endif()
set(QUAERIX_SHARED OFF)
if(BUILD_SHARED_LIBS)
  set(QUAERIX_SHARED ON)
endif()
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QuaerixConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QuaerixConfig.cmake
  INSTALL_DESTINATION ${QUAERIX_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuaerixConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/QuaerixConfig.cmake
  ${PROJECT_BINARY_DIR}/QuaerixConfigVersion.cmake
  DESTINATION ${QUAERIX_CMAKE_DIR})

# The pkg-config file, relocatable (its prefix found from where it lies). The libraries in
# link order, each before the ones it uses.
set(QUAERIX_PC_LIBS)
foreach(target quaerix_widgets quaerix db_qt vcl_qt dao db vcl)
  if(TARGET ${target})
    get_target_property(name ${target} OUTPUT_NAME)
    if(NOT name)
      set(name ${target})
    endif()
    string(APPEND QUAERIX_PC_LIBS " -l${name}")
  endif()
endforeach()
set(QUAERIX_PC_CFLAGS "")
if(NOT BUILD_SHARED_LIBS)
  string(APPEND QUAERIX_PC_CFLAGS " -DQUAERIX_STATIC")
endif()
if(QUAERIX_WITH_POSTGRESQL)
  string(APPEND QUAERIX_PC_CFLAGS " -DQUAERIX_WITH_POSTGRESQL=1")
endif()
# The engines' libraries follow the package's own in a static link only (no include flags:
# a program never includes sqlite3.h or libpq-fe.h for the package's sake).
if(NOT BUILD_SHARED_LIBS)
  string(APPEND QUAERIX_PC_LIBS " ${SQLite3_LIBRARIES}")
  if(QUAERIX_WITH_POSTGRESQL)
    string(APPEND QUAERIX_PC_LIBS " ${PostgreSQL_LIBRARIES}")
  endif()
endif()
file(RELATIVE_PATH QUAERIX_PC_PREFIX_FROM_PCFILEDIR
  /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
configure_file(${PROJECT_SOURCE_DIR}/cmake/quaerix.pc.in ${PROJECT_BINARY_DIR}/quaerix.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quaerix.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
