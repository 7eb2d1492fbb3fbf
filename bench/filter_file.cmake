# Saving and loading filter files of 10, 100, 1,000 and 10,000 filter fields.
quaerix_add_benchmark(quaerix_bench_filter_file
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/filter_file.cpp
  LIBS quaerix_bench_rig)
