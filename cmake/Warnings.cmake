# Warnings are fixed, not silenced; -Werror keeps it that way.
function(kivo_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
