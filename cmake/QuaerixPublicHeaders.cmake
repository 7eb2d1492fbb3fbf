# The public headers: what a program includes, as <Quaerix/<folder>/<name>.h>, and every
# project header they include in turn. They are installed with their "vcl/X.h"-style
# includes written as <Quaerix/vcl/X.h>. Every other header stays private to the build:
# the engines (dao/sqlite, dao/postgres: sqlite3.h and libpq-fe.h), the Qt backends'
# internals, the headless widget set and test support, the panel's own helpers.
# A header added here must include only headers listed here; the build refuses one that
# does not (cmake/StagePublicHeaders.cmake), and the consumer test compiles each one alone.
set(QUAERIX_PUBLIC_HEADERS
  vcl/Busy.h vcl/Buttons.h vcl/Classes.h vcl/ComCtrls.h vcl/Controls.h vcl/EchoText.h
  vcl/ExtCtrls.h vcl/Forms.h vcl/Graphics.h vcl/Keys.h vcl/Menus.h vcl/Object.h vcl/Services.h
  vcl/Set.h vcl/StdCtrls.h vcl/Streams.h vcl/StringStore.h vcl/Strings.h vcl/SysUtils.h
  vcl/TypInfo.h vcl/Variant.h vcl/WidgetSet.h vcl/SuggestionList.h vcl/Timer.h
  vcl/Texts.h vcl/TextKey.h vcl/TextKeys.h
  vcl/qt/QtWidgetSet.h
  db/ColumnReader.h db/DBError.h db/DBGrid.h db/DataSet.h db/DataSource.h db/Field.h
  db/FieldDefs.h db/FieldReader.h db/FieldTypes.h db/Fields.h db/LookupCache.h db/NameIndex.h
  db/Params.h db/qt/QtDBGrid.h
  dao/DAODatabase.h dao/DAOOptions.h dao/DAOQuery.h dao/DatabaseBuilder.h dao/DatabaseEngine.h
  dao/JetSql.h dao/JetLike.h dao/ValueList.h
  filter/ChunkedList.h filter/QFLookupList.h filter/QuaerixField.h filter/QuaerixFields.h
  filter/QuaerixTypes.h
  panel/PointerMap.h panel/Quaerix.h
  persistence/PropText.h
)

# The Qt widget and the model of the rows: every header at the top of widgets/ is public
# (a private one goes in a folder below it).
if(TARGET quaerix_widgets)
  file(GLOB quaerix_widget_headers RELATIVE ${PROJECT_SOURCE_DIR}
    CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/widgets/*.h)
  list(APPEND QUAERIX_PUBLIC_HEADERS ${quaerix_widget_headers})
endif()

# Where each folder of the include form lives in the source tree.
# The text keys are written by the build from the catalogues (cmake/QuaerixTexts.cmake).
function(quaerix_public_header_source header out)
  if(header STREQUAL "vcl/TextKeys.h")
    set(${out} ${QUAERIX_TEXTS_DIR}/${header} PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE "^(vcl|db|dao)/" "platform/\\1/" path "${header}")
  set(${out} ${PROJECT_SOURCE_DIR}/${path} PARENT_SCOPE)
endfunction()
