# Warnings are fixed, not silenced: the build turns them into errors. GCC's sanitizer builds
# keep them as warnings only, because GCC 12 reports false "maybe-uninitialized" findings inside
# libstdc++ (<regex>) once the sanitizer instrumentation changes the optimiser's view; clang
# has no such findings, so its sanitizer build keeps them errors.
#
# In a unity build GCC sees the files of a batch as headers of the batch's file, and a class
# deriving from a type of a file's anonymous namespace (a test deriving from its fixture) then
# draws -Wsubobject-linkage, which is about headers only.
function(kivo_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(NOT KIVO_SANITIZE OR CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(KIVO_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
endfunction()
