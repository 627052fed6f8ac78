# AddressSanitizer + UndefinedBehaviorSanitizer for every target when LRT_SANITIZE is on.
if(LRT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-sanitize=vptr -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
