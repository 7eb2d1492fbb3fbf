# What the benchmark programs share: the panel rig over the sample database, memory figures.
add_library(quaerix_bench_rig STATIC ${CMAKE_CURRENT_SOURCE_DIR}/BenchRig.cpp)
target_link_libraries(quaerix_bench_rig PUBLIC Quaerix::quaerix)
target_include_directories(quaerix_bench_rig PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
quaerix_warnings(quaerix_bench_rig)
