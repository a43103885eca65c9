# Warnings are fixed, not silenced: the normal build turns them into errors. Sanitizer builds
# keep them as warnings only, because GCC 12 reports false "maybe-uninitialized" findings
# inside libstdc++ (<regex>) once the sanitizer instrumentation changes the optimiser's view.
function(kivo_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(NOT KIVO_SANITIZE)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
