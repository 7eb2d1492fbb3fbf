# Activating a panel whose lookup field lists 100,000 vendors, against a plain scan.
quaerix_add_benchmark(quaerix_bench_lookup
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/lookup.cpp
  LIBS quaerix_bench_rig SQLite::SQLite3)
if(TARGET Quaerix::vcl_qt)
  quaerix_add_benchmark(quaerix_bench_lookup_qt
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/lookup_qt.cpp
    LIBS quaerix_bench_rig Quaerix::vcl_qt SQLite::SQLite3)
endif()
