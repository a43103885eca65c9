# Typesets one groff document (ms macros, UTF-8 input) into a PDF:
#   cmake -DKIVO_GROFF=<groff> -DINPUT=<file.ms> -DOUTPUT=<file.pdf> -P MakePdf.cmake
# The PDF is written next to its final name first, so a failed run leaves no half file behind.
execute_process(
  COMMAND ${KIVO_GROFF} -k -ms -Tpdf -dpaper=a4 -P-pa4 ${INPUT}
  OUTPUT_FILE ${OUTPUT}.part
  ERROR_VARIABLE groff_errors
  RESULT_VARIABLE groff_result)
if(NOT groff_result EQUAL 0 OR groff_errors)
  file(REMOVE ${OUTPUT}.part)
  message(FATAL_ERROR "groff could not typeset ${INPUT}: ${groff_result} ${groff_errors}")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
