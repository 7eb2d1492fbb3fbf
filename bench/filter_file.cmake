# Saving and loading filter files of 10, 100 and 1,000 filter fields.
quaerix_add_benchmark(quaerix_bench_filter_file
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/filter_file.cpp
  LIBS quaerix_bench_rig)
