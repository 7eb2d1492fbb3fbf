# Installs the panel and its platform layers as a CMake package:
#   find_package(Quaerix CONFIG REQUIRED)
#   target_link_libraries(app PRIVATE Quaerix::quaerix Quaerix::vcl_qt)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QUAERIX_INSTALL_TARGETS vcl vcl_qt db dao quaerix quaerix_widgets)
if(TARGET db_qt)
  list(APPEND QUAERIX_INSTALL_TARGETS db_qt)
endif()

install(TARGETS ${QUAERIX_INSTALL_TARGETS}
  EXPORT QuaerixTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

foreach(layer vcl db dao)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/${layer}
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quaerix
    FILES_MATCHING PATTERN "*.h")
endforeach()
# The text keys written from the catalogues (cmake/QuaerixTexts.cmake).
install(FILES ${QUAERIX_TEXTS_DIR}/vcl/TextKeys.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quaerix/vcl)
foreach(part filter panel persistence widgets)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${part}
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quaerix
    FILES_MATCHING PATTERN "*.h")
endforeach()

install(EXPORT QuaerixTargets
  NAMESPACE Quaerix::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Quaerix)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QuaerixConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QuaerixConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Quaerix)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuaerixConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/QuaerixConfig.cmake
  ${PROJECT_BINARY_DIR}/QuaerixConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Quaerix)
