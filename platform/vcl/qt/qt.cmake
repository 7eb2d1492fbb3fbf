# The Qt 6 widget set: one backend file per control file, plus the services, the menus,
# the key translation and the value conversions they share.
list(APPEND VCL_QT_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/qt/QtWidgetSet.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/qt/QtControls.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/qt/QtForms.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/qt/QtStdCtrls.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/qt/QtStdEdits.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/qt/QtButtons.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/qt/QtComCtrls.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/qt/QtExtCtrls.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/qt/QtMenus.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/qt/QtTimer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/qt/QtSuggestionList.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/qt/QtServices.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/qt/QtLanguage.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/qt/QtKeys.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/qt/QtGraphics.cpp)
