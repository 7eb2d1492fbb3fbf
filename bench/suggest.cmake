# The list of suggestions under a text editor, from the keystroke to the list shown,
# against plain SQLite running the same reads on the same index.
quaerix_add_benchmark(quaerix_bench_suggest
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/suggest.cpp
  LIBS quaerix_bench_rig SQLite::SQLite3)
