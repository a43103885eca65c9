# The English and German tables. Each area of the program keeps its ids in a file of its own,
# resources/translation/<area>_<lang>.ts, so that areas can grow side by side; lrelease joins
# all files of one language into translation_<lang>.qm.
set(KIVO_LANGUAGES en_US de_DE)

# kivo_compile_translations(target output_dir): a custom target that writes
# output_dir/translation_<lang>.qm for every language; KIVO_QM_FILES lists them afterwards.
function(kivo_compile_translations target output_dir)
  file(MAKE_DIRECTORY ${output_dir})
  set(qm_files)
  foreach(lang ${KIVO_LANGUAGES})
    file(GLOB ts_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/translation/*_${lang}.ts)
    list(SORT ts_files)
    set(qm ${output_dir}/translation_${lang}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND Qt6::lrelease -idbased -silent ${ts_files} -qm ${qm}
      DEPENDS ${ts_files} VERBATIM)
    list(APPEND qm_files ${qm})
  endforeach()
  add_custom_target(${target} DEPENDS ${qm_files})
  set(KIVO_QM_FILES ${qm_files} PARENT_SCOPE)
endfunction()
