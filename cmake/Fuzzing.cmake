# The fuzz tree (LRT_BUILD_FUZZ): clang, every target compiled with coverage
# instrumentation for libFuzzer and with AddressSanitizer and UndefinedBehaviorSanitizer.
if(LRT_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LRT_BUILD_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-sanitize=vptr -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()
