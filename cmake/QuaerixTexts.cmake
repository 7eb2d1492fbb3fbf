# The text catalogues (lang/*.lang) built into the component library.
#
# From the English catalogue, the reference, it writes the header vcl/TextKeys.h: one
# constant per text, txt::<component>::<Name>, so that code can name only texts the
# catalogues have. Every catalogue found in lang/ is copied byte for byte into
# TextCatalogues.cpp, with each text's component language from lang/components.txt.
# A new or edited catalogue runs this again at the next build; no C++ changes.
set(QUAERIX_LANG_DIR ${PROJECT_SOURCE_DIR}/lang)
set(QUAERIX_TEXTS_DIR ${PROJECT_BINARY_DIR}/generated)
set(QUAERIX_REFERENCE_CATALOGUE ${QUAERIX_LANG_DIR}/en.lang)

file(GLOB QUAERIX_CATALOGUES CONFIGURE_DEPENDS ${QUAERIX_LANG_DIR}/*.lang)
list(SORT QUAERIX_CATALOGUES)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${QUAERIX_CATALOGUES} ${QUAERIX_LANG_DIR}/components.txt)

# Component -> language.
file(STRINGS ${QUAERIX_LANG_DIR}/components.txt component_lines REGEX "^[a-z]+[ \t]*=")
set(components)
foreach(line IN LISTS component_lines)
  if(line MATCHES "^([a-z]+)[ \t]*=[ \t]*([a-z]+)[ \t]*$")
    list(APPEND components ${CMAKE_MATCH_1})
    set(component_language_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  endif()
endforeach()

# The keys, in the reference catalogue's order. A text holding ";" splits into several list
# items in CMake: only items that begin with a key are keys.
file(STRINGS ${QUAERIX_REFERENCE_CATALOGUE} key_lines ENCODING UTF-8
  REGEX "^[a-z]+\\.[A-Za-z][A-Za-z0-9_]*[ \t]*=")
set(keys)
foreach(line IN LISTS key_lines)
  if(line MATCHES "^([a-z]+)\\.([A-Za-z][A-Za-z0-9_]*)[ \t]*=")
    list(APPEND keys "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
  endif()
endforeach()

set(header "#pragma once\n// Written by cmake/QuaerixTexts.cmake from lang/en.lang: one constant per text.\n")
string(APPEND header "#include \"vcl/TextKey.h\"\n\n")
set(source "// Written by cmake/QuaerixTexts.cmake: the keys and every catalogue of lang/.\n")
string(APPEND source "#include <cstddef>\n\n#include \"vcl/TextKey.h\"\n\nnamespace vcl::detail {\n\n")
string(APPEND source "extern const TTextKeyInfo kTextKeys[] = {\n")
set(index 0)
set(previous_component "")
foreach(key IN LISTS keys)
  string(REGEX MATCH "^[a-z]+" component "${key}")
  string(REGEX REPLACE "^[a-z]+\\." "" name "${key}")
  if(NOT DEFINED component_language_${component})
    message(FATAL_ERROR "lang/en.lang: the text ${key} names a component that lang/components.txt does not list")
  endif()
  if(NOT component STREQUAL previous_component)
    if(NOT previous_component STREQUAL "")
      string(APPEND header "}  // namespace txt::${previous_component}\n\n")
    endif()
    string(APPEND header "namespace txt::${component} {\n")
    set(previous_component ${component})
  endif()
  string(APPEND header "inline constexpr ::vcl::TTextKey ${name}{${index}};\n")
  string(APPEND source "    {\"${key}\", \"${component_language_${component}}\"},\n")
  math(EXPR index "${index} + 1")
endforeach()
if(NOT previous_component STREQUAL "")
  string(APPEND header "}  // namespace txt::${previous_component}\n\n")
endif()
string(APPEND header "namespace txt {\ninline constexpr int TextCount = ${index};\n}  // namespace txt\n")
string(APPEND source "};\nextern const std::size_t kTextKeyCount = ${index};\n\n")

set(catalogue_table "")
set(catalogue_count 0)
foreach(file IN LISTS QUAERIX_CATALOGUES)
  get_filename_component(stem ${file} NAME_WE)
  file(READ ${file} bytes HEX)
  string(LENGTH "${bytes}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(APPEND source "static const unsigned char kCatalogue_${catalogue_count}[] = {${bytes}0x00};\n")
  string(APPEND catalogue_table "    {\"${stem}\", kCatalogue_${catalogue_count}, ${size}},\n")
  math(EXPR catalogue_count "${catalogue_count} + 1")
endforeach()
string(APPEND source "\nextern const TEmbeddedCatalogue kCatalogues[] = {\n${catalogue_table}};\n")
string(APPEND source "extern const std::size_t kCatalogueCount = ${catalogue_count};\n\n}  // namespace vcl::detail\n")

# Written only when changed, so that an unchanged catalogue rebuilds nothing.
file(WRITE ${QUAERIX_TEXTS_DIR}/vcl/TextKeys.h.new "${header}")
configure_file(${QUAERIX_TEXTS_DIR}/vcl/TextKeys.h.new ${QUAERIX_TEXTS_DIR}/vcl/TextKeys.h COPYONLY)
file(WRITE ${QUAERIX_TEXTS_DIR}/TextCatalogues.cpp.new "${source}")
configure_file(${QUAERIX_TEXTS_DIR}/TextCatalogues.cpp.new ${QUAERIX_TEXTS_DIR}/TextCatalogues.cpp COPYONLY)
