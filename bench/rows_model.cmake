# The widgets' rows model showing the first screen of the unfiltered parts in a host's own
# QTableView, against QSqlQueryModel on the same file (quaerix_bench_rows_model_qt, grid.cmake).
if(TARGET Quaerix::widgets)
  quaerix_add_benchmark(quaerix_bench_rows_model
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/rows_model.cpp
    LIBS quaerix_bench_rig Quaerix::widgets SQLite::SQLite3)
endif()
