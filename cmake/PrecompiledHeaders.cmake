# Precompiled headers for the targets whose files all include the same heavy outside headers
# (Qt, Botan, GoogleTest, the standard library). Clang only by default: clang checks that a
# precompiled header was built with the flags of what uses it and says so where GCC quietly
# parses the headers again, and with GCC loading the header costs nearly what it saves.

# For targets with a precompiled header: the compiler cache may only reuse one, and what is
# built with one, when the header's time stamps are left out of its checks.
if(CCACHE_PROGRAM)
  set(KIVO_PCH_LAUNCHER ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
endif()

# An option that switches a target's precompiled header; on by default with clang.
macro(kivo_precompiled_headers_option name description)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    option(${name} "${description}" ON)
  else()
    option(${name} "${description}" OFF)
  endif()
endmacro()

# kivo_precompile_headers(<target> HEADER <file>) builds <target> with <file> precompiled;
# kivo_precompile_headers(<target> REUSE_FROM <other>) reuses <other>'s precompiled header.
function(kivo_precompile_headers target)
  cmake_parse_arguments(ARG "" "HEADER;REUSE_FROM" "" ${ARGN})
  if(ARG_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${ARG_HEADER})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # Leaves the header's time stamp out, so that the compiler cache can reuse it.
      target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
  endif()
  if(CCACHE_PROGRAM)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${KIVO_PCH_LAUNCHER}")
  endif()
endfunction()
