# Warnings for our own targets: call lrt_warnings(target).
function(lrt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                         $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> $<$<CXX_COMPILER_ID:Clang>:-Wshadow>
                         -Wno-missing-field-initializers -Werror=switch)
endfunction()
