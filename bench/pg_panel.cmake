# The panel on a PostgreSQL server ($QUAERIX_BENCH_PG, filled with the large sample by
# scripts/bench.sh): searching again against plain libpq, the grid's first screen against
# Qt's model over its QPSQL driver, the lookup activation against a plain libpq scan.
if(QUAERIX_WITH_POSTGRESQL)
  quaerix_add_benchmark(quaerix_bench_pg_panel_search
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pg_panel_search.cpp
    LIBS quaerix_bench_rig PostgreSQL::PostgreSQL)
  quaerix_add_benchmark(quaerix_bench_pg_lookup
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pg_lookup.cpp
    LIBS quaerix_bench_rig PostgreSQL::PostgreSQL)
  if(TARGET Quaerix::db_qt)
    quaerix_add_benchmark(quaerix_bench_pg_grid
      SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pg_grid.cpp
      LIBS quaerix_bench_rig Quaerix::db_qt SQLite::SQLite3 PostgreSQL::PostgreSQL)
  endif()
  find_package(Qt6 QUIET COMPONENTS Sql Widgets)
  if(TARGET Qt6::Sql)
    quaerix_add_benchmark(quaerix_bench_pg_qt_model
      SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pg_qt_model.cpp
      LIBS quaerix_bench_rig Qt6::Sql Qt6::Widgets SQLite::SQLite3 PostgreSQL::PostgreSQL)
  endif()
endif()
# The list of suggestions on the server, from the keystroke to the list shown, against a
# plain libpq program reading the same index.
if(QUAERIX_WITH_POSTGRESQL)
  quaerix_add_benchmark(quaerix_bench_pg_suggest
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pg_suggest.cpp
    LIBS quaerix_bench_rig PostgreSQL::PostgreSQL)
endif()
