# Applies the sanitizers chosen in KIVO_SANITIZE to every target; a finding aborts the test.
#
# KIVO_BUILD_FUZZ (clang, with KIVO_SANITIZE "address;undefined") also instruments every target
# for libFuzzer's coverage feedback. Only the fuzz programs link the fuzzer itself, so one build
# runs the whole test suite under the sanitizers and the fuzz targets.
if(KIVO_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KIVO_BUILD_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  if(NOT "address" IN_LIST KIVO_SANITIZE)
    message(FATAL_ERROR "KIVO_BUILD_FUZZ needs KIVO_SANITIZE=\"address;undefined\"")
  endif()
  if(NOT KIVO_BUILD_TESTS)
    message(FATAL_ERROR "KIVO_BUILD_FUZZ needs KIVO_BUILD_TESTS: the fuzz targets use the device simulator")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(KIVO_SANITIZE)
  # GCC's "undefined" leaves out the check of float-to-integer conversions that overflow
  # (clang's includes it); a value read from a file or a device must not slip through there.
  set(_kivo_sanitizers ${KIVO_SANITIZE})
  if("undefined" IN_LIST _kivo_sanitizers)
    list(APPEND _kivo_sanitizers float-cast-overflow)
  endif()
  string(REPLACE ";" "," _kivo_san "${_kivo_sanitizers}")
  add_compile_options(-fsanitize=${_kivo_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${_kivo_san})
endif()
