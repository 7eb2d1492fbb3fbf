# What the package offers a program: Quaerix::quaerix, the one target it links to show the
# panel, and the public headers in their installed form (cmake/QuaerixPublicHeaders.cmake).

# The Qt widget and the model of the rows, when the build has them, export like the rest.
if(TARGET quaerix_widgets)
  # The widget is part of Quaerix::quaerix, so it builds on the core, not on the umbrella.
  get_target_property(quaerix_widgets_links quaerix_widgets LINK_LIBRARIES)
  if("Quaerix::quaerix" IN_LIST quaerix_widgets_links OR "quaerix_umbrella" IN_LIST quaerix_widgets_links)
    message(FATAL_ERROR "quaerix_widgets links Quaerix::quaerix, which holds it: link Quaerix::core")
  endif()
  get_target_property(quaerix_widgets_export quaerix_widgets QUAERIX_EXPORT_HEADER)
  if(NOT quaerix_widgets_export)
    quaerix_export_header(quaerix_widgets QUAERIX_WIDGETS WidgetsExport.h)
  endif()
endif()

# Quaerix::quaerix: the panel's core with the Qt widget set, the grid's Qt view and the
# Qt widget when present. Quaerix::core alone is the panel without Qt.
add_library(quaerix_umbrella INTERFACE)
add_library(Quaerix::quaerix ALIAS quaerix_umbrella)
set_target_properties(quaerix_umbrella PROPERTIES EXPORT_NAME quaerix)
target_link_libraries(quaerix_umbrella INTERFACE quaerix vcl_qt db_qt)
if(TARGET quaerix_widgets)
  target_link_libraries(quaerix_umbrella INTERFACE quaerix_widgets)
endif()

include(${PROJECT_SOURCE_DIR}/cmake/QuaerixPublicHeaders.cmake)
set(QUAERIX_STAGE_INCLUDE_DIR ${PROJECT_BINARY_DIR}/package/include)
set(quaerix_header_list ${PROJECT_BINARY_DIR}/package/public-headers.txt)
list(JOIN QUAERIX_PUBLIC_HEADERS "\n" quaerix_header_lines)
file(CONFIGURE OUTPUT ${quaerix_header_list} CONTENT "${quaerix_header_lines}\n" @ONLY)
set(quaerix_header_sources)
set(quaerix_staged_headers)
foreach(header ${QUAERIX_PUBLIC_HEADERS})
  quaerix_public_header_source(${header} source)
  list(APPEND quaerix_header_sources ${source})
  list(APPEND quaerix_staged_headers ${QUAERIX_STAGE_INCLUDE_DIR}/Quaerix/${header})
endforeach()
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/package/public-headers.stamp
  BYPRODUCTS ${quaerix_staged_headers}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DLIST_FILE=${quaerix_header_list}
          -DSTAGE_DIR=${QUAERIX_STAGE_INCLUDE_DIR} -DGENERATED_DIR=${QUAERIX_TEXTS_DIR}
          -P ${PROJECT_SOURCE_DIR}/cmake/StagePublicHeaders.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/package/public-headers.stamp
  DEPENDS ${quaerix_header_sources} ${quaerix_header_list}
          ${PROJECT_SOURCE_DIR}/cmake/StagePublicHeaders.cmake
  COMMENT "Writing the public headers' installed form"
  VERBATIM)
add_custom_target(quaerix_public_headers ALL
  DEPENDS ${PROJECT_BINARY_DIR}/package/public-headers.stamp)

# Inside the build, <Quaerix/panel/Quaerix.h> reaches the source file itself through a
# forwarding header (as Qt's build tree does), so code shared with programs built against
# the package, such as the examples, includes the public headers as those programs do.
foreach(header ${QUAERIX_PUBLIC_HEADERS})
  quaerix_public_header_source(${header} source)
  file(CONFIGURE OUTPUT ${QUAERIX_GENERATED_INCLUDE_DIR}/Quaerix/${header}
    CONTENT "#include \"${source}\"\n" @ONLY)
endforeach()
