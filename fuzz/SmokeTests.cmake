# A short run of every fuzz target as part of the test suite. The targets need clang
# and libFuzzer, so the test tree builds them in a sub-build (<build>/fuzz) configured
# with clang, and runs each for LRT_FUZZ_SMOKE_SECONDS over its seeds and its kept
# crash inputs. Off when no clang++ is found (scripts/setup.sh installs it).
find_program(LRT_FUZZ_CXX NAMES clang++ clang++-14)
if(LRT_FUZZ_CXX)
  set(fuzz_default ON)
else()
  set(fuzz_default OFF)
endif()
option(LRT_FUZZ_SMOKE "Build the fuzz targets with clang and run each briefly in the tests" ${fuzz_default})
set(LRT_FUZZ_SMOKE_SECONDS 4 CACHE STRING "Seconds each fuzz target runs in the tests")
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
math(EXPR half_cores "(${cores} + 1) / 2")
set(LRT_FUZZ_JOBS ${half_cores} CACHE STRING "Parallel jobs of the fuzz sub-build")

if(LRT_FUZZ_SMOKE)
  if(NOT LRT_FUZZ_CXX)
    message(FATAL_ERROR "LRT_FUZZ_SMOKE needs clang++ (scripts/setup.sh installs it)")
  endif()
  include(ExternalProject)
  set(fuzz_dir ${CMAKE_BINARY_DIR}/fuzz)
  set(fuzz_generator)
  if(CMAKE_GENERATOR)
    set(fuzz_generator -G ${CMAKE_GENERATOR})
  endif()
  ExternalProject_Add(lrt_fuzz_build
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${fuzz_dir}
    CMAKE_ARGS ${fuzz_generator} -DCMAKE_CXX_COMPILER=${LRT_FUZZ_CXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
               -DLRT_BUILD_TESTS=OFF -DLRT_BUILD_FUZZ=ON
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${fuzz_dir} --target lrt_fuzz -j ${LRT_FUZZ_JOBS}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")

  include(${PROJECT_SOURCE_DIR}/fuzz/Targets.cmake)
  foreach(name ${LRT_FUZZ_TARGETS})
    set(work ${fuzz_dir}/work/${name})
    file(MAKE_DIRECTORY ${work})
    set(inputs ${work} ${fuzz_dir}/seeds/${name})
    if(EXISTS ${PROJECT_SOURCE_DIR}/fuzz/regressions/${name})
      list(APPEND inputs ${PROJECT_SOURCE_DIR}/fuzz/regressions/${name})
    endif()
    # New inputs go to the first directory only: the seeds and kept inputs stay as they are.
    add_test(NAME fuzz_smoke_${name}
             COMMAND ${fuzz_dir}/bin/fuzz_${name} -max_total_time=${LRT_FUZZ_SMOKE_SECONDS}
                     -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                     -artifact_prefix=${fuzz_dir}/crash-${name}- ${inputs})
    set_tests_properties(fuzz_smoke_${name} PROPERTIES
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
      TIMEOUT 120)
  endforeach()
endif()
