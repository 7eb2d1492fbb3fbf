# Searching again and the first search on the million parts, against plain SQLite.
quaerix_add_benchmark(quaerix_bench_search
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/search.cpp
  LIBS quaerix_bench_rig SQLite::SQLite3)
