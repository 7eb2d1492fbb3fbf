# The unfiltered million parts in the panel's grid, and in Qt's own SQL model and view
# (Qt SQL with its SQLite driver, needed by this benchmark only).
if(TARGET Quaerix::db_qt)
  quaerix_add_benchmark(quaerix_bench_grid
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/grid.cpp
    LIBS quaerix_bench_rig Quaerix::db_qt SQLite::SQLite3)
endif()
find_package(Qt6 QUIET COMPONENTS Sql Widgets)
if(TARGET Qt6::Sql)
  quaerix_add_benchmark(quaerix_bench_qt_model
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/qt_model.cpp
    LIBS quaerix_bench_rig Qt6::Sql Qt6::Widgets SQLite::SQLite3)
  # The same program once more, its row named for the comparison with the widgets' model
  # (rows_model.cmake): a process of its own, since the memory is that of a first open.
  quaerix_add_benchmark(quaerix_bench_rows_model_qt
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/qt_model.cpp
    LIBS quaerix_bench_rig Qt6::Sql Qt6::Widgets SQLite::SQLite3)
  target_compile_definitions(quaerix_bench_rows_model_qt PRIVATE QUAERIX_BENCH_KIND="RowsModel")
else()
  message(STATUS "Qt6 Sql not found: the Qt model benchmark is not built")
endif()
