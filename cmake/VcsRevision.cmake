# cmake -DSOURCE_DIR=<tree> -DOUTPUT=<header> -P VcsRevision.cmake
# Writes the header defining KIVO_VCS_REVISION ("~" and the tree's git description, or
# "~unknown" outside a git checkout); the file is touched only when the text changes, so an
# unchanged revision rebuilds nothing.
execute_process(
  COMMAND git -C "${SOURCE_DIR}" describe --always --dirty --abbrev=8
  OUTPUT_VARIABLE revision RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT status EQUAL 0 OR revision STREQUAL "")
  set(revision "unknown")
endif()
file(WRITE "${OUTPUT}.tmp" "#pragma once\n#define KIVO_VCS_REVISION \"~${revision}\"\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
