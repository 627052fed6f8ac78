# Warnings for our own targets: call lrt_warnings(target). The test build (and so CI)
# turns every warning into an error: the code builds clean.
option(LRT_WERROR "Treat the project's warnings as errors" OFF)
function(lrt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                         $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> $<$<CXX_COMPILER_ID:Clang>:-Wshadow>
                         -Wno-missing-field-initializers -Werror=switch $<$<BOOL:${LRT_WERROR}>:-Werror>)
endfunction()
