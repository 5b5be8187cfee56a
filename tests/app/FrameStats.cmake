# --stats tells how evenly the frames came (from the first one shown on) and, drawn on the CPU, what each frame repainted and
# changed. Headless, the virtual clock gives every frame the same sixtieth of a second; off-screen
# the menu turns its buttons, so every frame changes a few pixels and repaints at least those.
file(REMOVE ${OUT}/stats-prefs.db)
execute_process(COMMAND ${EXE} --headless --frames 120 --stats --prefs ${OUT}/stats-prefs.db
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err MATCHES
   "frame intervals: 118, 0 over 20 ms, 0 over 25 ms, 99th percentile 16.7 ms, longest 16.7 ms")
  message(FATAL_ERROR "headless run (exit ${rc}) did not give steady intervals:\n${err}")
endif()
if(err MATCHES "frames over 20 ms began")
  message(FATAL_ERROR "steady frames were reported as slow:\n${err}")
endif()
if(err MATCHES "pixels a frame")
  message(FATAL_ERROR "a headless run draws nothing, yet counted pixels:\n${err}")
endif()
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
execute_process(COMMAND ${EXE} --frames 90 --stats --prefs ${OUT}/stats-prefs.db
                RESULT_VARIABLE rc ERROR_VARIABLE err)
string(REGEX MATCH "pixels a frame: ([0-9]+) repainted, ([0-9]+) changed \\(90 frames\\)" line
       "${err}")
if(NOT rc EQUAL 0 OR line STREQUAL "")
  message(FATAL_ERROR "off-screen run (exit ${rc}) gave no pixel counts:\n${err}")
endif()
if(CMAKE_MATCH_2 EQUAL 0 OR CMAKE_MATCH_1 LESS CMAKE_MATCH_2)
  message(FATAL_ERROR "a frame repaints at least what it changes, and the menu changes:\n${line}")
endif()
