# Warnings for every target of the project; each target opts in with quaerix_warnings().
function(quaerix_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
