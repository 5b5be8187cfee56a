# A short headless run writes its events; a bad flag exits with 2.
execute_process(COMMAND ${EXE} --headless --frames 120 --seed 3 --prefs ${OUT}/run-prefs.db
                        --events ${OUT}/run-events.jsonl
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "headless run exited ${rc}: ${err}")
endif()
file(READ ${OUT}/run-events.jsonl events)
if(NOT events MATCHES "\"type\":\"scene\",\"name\":\"MainMenu\"")
  message(FATAL_ERROR "no scene event in: ${events}")
endif()
execute_process(COMMAND ${EXE} --frames nope RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--frames")
  message(FATAL_ERROR "a bad value should exit 2 naming the flag, got ${rc}: ${err}")
endif()
