# The window starts with whatever sound the machine has, leaving the audio driver to SDL as a
# player's run does. On a machine without a sound card the libraries below must not fill the
# terminal: stderr is empty, or the game's one line saying sound is off.
unset(ENV{SDL_AUDIODRIVER})
file(REMOVE ${OUT}/quiet-prefs.db)
execute_process(COMMAND ${EXE} --frames 3 --prefs ${OUT}/quiet-prefs.db
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "off-screen run exited ${rc}: ${err}")
endif()
string(STRIP "${err}" err)
if(err STREQUAL "")
  return()
endif()
string(REPLACE "\n" ";" lines "${err}")
list(LENGTH lines count)
if(NOT count EQUAL 1 OR NOT err MATCHES "^mathdrift: sound is off")
  message(FATAL_ERROR "expected at most one line saying sound is off, got ${count}:\n${err}")
endif()
