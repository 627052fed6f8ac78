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

# lrt_window_manager_found(var): whether the tests under a real window manager can be run
# here (their launcher, lrt_with_window_manager, needs libxcb to see when openbox is ready).
function(lrt_window_manager_found var)
  find_path(LRT_XCB_INCLUDE xcb/xcb.h)
  find_library(LRT_XCB_LIBRARY xcb)
  if(LRT_XCB_INCLUDE AND LRT_XCB_LIBRARY)
    set(${var} TRUE PARENT_SCOPE)
  else()
    set(${var} FALSE PARENT_SCOPE)
  endif()
endfunction()

# lrt_add_window_manager_test(name SOURCES ... LIBS ... [SCREENS WxH ...]): one GoogleTest
# executable of windows under a real window manager, run once for each screen size (the
# common ones unless SCREENS names others) under lrt_with_window_manager (openbox on an
# Xvfb display of its own); a run says a skip where Xvfb or openbox cannot start. Not
# built where the launcher cannot be.
function(lrt_add_window_manager_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;SCREENS" ${ARGN})
  if(NOT ARG_SCREENS)
    set(ARG_SCREENS 1024x768 1280x1024 1920x1080)
  endif()
  lrt_window_manager_found(found)
  if(NOT found)
    message(STATUS "libxcb headers not found: ${name} (windows under a window manager) is not built")
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test lrt_test_main GTest::gtest)
  lrt_warnings(${name})
  foreach(screen ${ARG_SCREENS})
    add_test(NAME ${name}_${screen} COMMAND lrt_with_window_manager --screen=${screen} $<TARGET_FILE:${name}>)
    set_tests_properties(${name}_${screen} PROPERTIES
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" TIMEOUT 240 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  endforeach()
endfunction()
