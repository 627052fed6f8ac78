# lrt_add_test(name SOURCES ... LIBS ... [TIMEOUT seconds]): one GoogleTest executable,
# registered with ctest; each test may take 120 seconds unless TIMEOUT says otherwise.
# Every test runs on Qt's offscreen platform and without leak detection (Qt keeps
# process-wide caches that LeakSanitizer would report).
function(lrt_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} lrt_test_main GTest::gtest GTest::gmock)
  lrt_warnings(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0;LRT_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data"
               TIMEOUT ${ARG_TIMEOUT})
endfunction()
