# A short headless run writes its events; a bad flag exits with 2.
execute_process(COMMAND ${EXE} --headless --frames 120 --seed 3 --prefs ${OUT}/run-prefs.db
                        --events ${OUT}/run-events.jsonl
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "headless run exited ${rc}: ${err}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Events.cmake)
read_events(${OUT}/run-events.jsonl events)
select_events("${events}" scene scenes)
event_values("${scenes}" name shown)
list(FIND shown MainMenu index)
if(index EQUAL -1)
  message(FATAL_ERROR "no scene event for the main menu among: ${scenes}")
endif()
execute_process(COMMAND ${EXE} --frames nope RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--frames")
  message(FATAL_ERROR "a bad value should exit 2 naming the flag, got ${rc}: ${err}")
endif()
