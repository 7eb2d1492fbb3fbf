# Installs the panel and its platform layers as a CMake package: find_package(Quaerix CONFIG).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
