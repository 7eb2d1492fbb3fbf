# Installs the project from its build folder into a fresh prefix, then configures and builds
# the examples against that prefix only, and runs the example's window check.
#   cmake -DBUILD_DIR=<build> -DSOURCE_DIR=<examples> -DWORK_DIR=<scratch folder>
#         [-DGENERATOR=Ninja] [-DCXX_COMPILER=<c++>] [-DEXTRA_FLAGS=<flags>] -P RunExample.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../support/InstalledPackage.cmake)

run("configure" ${configure})
run("build" ${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run("run" ${WORK_DIR}/build/quaerix_filter_window_check ${WORK_DIR}/customers.db)
