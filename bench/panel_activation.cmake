# Opening a panel with 10, 100 and 1,000 searchable filter fields; building, clearing and
# destroying one of 1,000 to 20,000; deleting the query under one of 1,000 and 10,000.
quaerix_add_benchmark(bench_panel_activation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/panel_activation.cpp
  LIBS quaerix_bench_rig SQLite::SQLite3)
