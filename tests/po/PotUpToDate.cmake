# The template holds exactly the texts that the sources mark: a text marked but not in the
# template would never reach a translator, one in the template but gone from the sources
# would be translated for nothing.
separate_arguments(args UNIX_COMMAND "${XGETTEXT_ARGS}")
execute_process(COMMAND ${XGETTEXT} ${args} -o ${OUT}/fresh.pot
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "xgettext failed: ${err}")
endif()
foreach(pair "${SOURCE_DIR}/po/mathdrift.pot;${OUT}/fresh.pot" "${OUT}/fresh.pot;${SOURCE_DIR}/po/mathdrift.pot")
  list(GET pair 0 have)
  list(GET pair 1 want)
  execute_process(COMMAND ${MSGCMP} --use-untranslated ${have} ${want}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "po/mathdrift.pot is out of date with the sources (run `make pot`, then "
                        "`make update-po`):\n${err}")
  endif()
endforeach()
