# MZR_SANITIZE builds everything with ASan and UBSan; any UB report aborts the test.
if(MZR_SANITIZE)
  if(MSVC)
    message(FATAL_ERROR "MZR_SANITIZE needs GCC or Clang (AddressSanitizer and UBSan together)")
  endif()
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
