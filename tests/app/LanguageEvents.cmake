# The same game in any language: the bot's events (scenes, rounds, taps, stored values, ads,
# sounds) are the same bytes whatever the player reads.
include(${CMAKE_CURRENT_LIST_DIR}/Events.cmake)
foreach(lang en de ru el)
  file(REMOVE ${OUT}/events-${lang}.jsonl ${OUT}/events-${lang}.db)
  execute_process(COMMAND ${EXE} --headless --bot 0.7 --games 1 --seed 11 --lang ${lang}
                          --prefs ${OUT}/events-${lang}.db --events ${OUT}/events-${lang}.jsonl
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${lang} game exited ${rc}: ${err}")
  endif()
  file(SHA256 ${OUT}/events-${lang}.jsonl hash)
  if(lang STREQUAL "en")
    set(english ${hash})
    read_events(${OUT}/events-en.jsonl events)
    select_events("${events}" end ends)
    if(NOT ends)
      message(FATAL_ERROR "the game did not end: no end event")
    endif()
  elseif(NOT hash STREQUAL english)
    message(FATAL_ERROR "the events of the ${lang} game differ from the English game's "
                        "(compare ${OUT}/events-${lang}.jsonl with events-en.jsonl)")
  endif()
endforeach()
