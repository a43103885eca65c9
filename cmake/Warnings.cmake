# Warnings are fixed, not silenced: the normal build turns them into errors. Sanitizer builds
# keep them as warnings only, because GCC 12 reports false "maybe-uninitialized" findings
# inside libstdc++ (<regex>) once the sanitizer instrumentation changes the optimiser's view.
#
# In a unity build GCC sees the files of a batch as headers of the batch's file, and a class
# deriving from a type of a file's anonymous namespace (a test deriving from its fixture) then
# draws -Wsubobject-linkage, which is about headers only.
function(kivo_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KIVO_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
  if(NOT KIVO_SANITIZE)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
