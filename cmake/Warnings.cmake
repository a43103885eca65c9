# Warnings are fixed, not silenced. The test command builds with KIVO_WARNINGS_AS_ERRORS=ON, so a
# warning fails CI; a build of one's own keeps them as warnings, because a newer or other
# compiler may find what the test command's compilers do not, and that must not stop a user's
# build.
#
# GCC's sanitizer builds keep them as warnings even then, because GCC 12 reports false
# "maybe-uninitialized" findings inside libstdc++ (<regex>) once the sanitizer instrumentation
# changes the optimiser's view; clang has no such findings, so its sanitizer build keeps them
# errors.
#
# In a unity build GCC sees the files of a batch as headers of the batch's file, and a class
# deriving from a type of a file's anonymous namespace (a test deriving from its fixture) then
# draws -Wsubobject-linkage, which is about headers only.
option(KIVO_WARNINGS_AS_ERRORS "Turn compiler warnings into errors (the test command does)" OFF)
function(kivo_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KIVO_WARNINGS_AS_ERRORS AND (NOT KIVO_SANITIZE OR CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(KIVO_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
endfunction()
