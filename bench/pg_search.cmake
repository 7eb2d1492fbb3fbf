# Searching again on the million parts on a PostgreSQL server, against a plain libpq
# program doing the same (prepared once, executed with new values, 50 rows read). The
# server is named by $QUAERIX_BENCH_PG (a connection string); the sample goes into a schema
# of its own there.
if(QUAERIX_WITH_POSTGRESQL)
  quaerix_add_benchmark(quaerix_bench_pg_search
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pg_search.cpp
    LIBS quaerix_bench_rig quaerix_sampledb_builder PostgreSQL::PostgreSQL)
endif()
