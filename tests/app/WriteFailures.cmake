# Output the run cannot write, and input that is no file, end the run with exit code 1 and a
# message naming the file; none may pass for success. /dev/full takes the place of a full disk.
function(expect_failure what expected)
  execute_process(COMMAND ${EXE} --headless --frames 30 --seed 5 --prefs ${OUT}/write-prefs.db
                          ${ARGN}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  # The message is text to find, not a pattern: paths may hold +, . or [.
  string(FIND "${err}" "${expected}" at)
  if(NOT rc EQUAL 1 OR at EQUAL -1)
    message(FATAL_ERROR "${what}: expected exit 1 and a message with '${expected}', "
                        "got ${rc}: ${err}")
  endif()
endfunction()

expect_failure("a screenshot to a full disk"
  "cannot write the screenshot /dev/full: No space left on device" --screenshot /dev/full)
expect_failure("events to a full disk"
  "cannot write the events file /dev/full: No space left on device" --events /dev/full)
expect_failure("events with the log to a full disk"
  "cannot write the events file /dev/full" --events /dev/full --events-log)
file(MAKE_DIRECTORY ${OUT}/input-dir)
expect_failure("a directory as the input" "the input file ${OUT}/input-dir is a directory"
  --input ${OUT}/input-dir)

# The same run with places it can write succeeds, and what it wrote is whole.
file(REMOVE ${OUT}/write-shot.png ${OUT}/write-events.jsonl)
execute_process(COMMAND ${EXE} --headless --frames 30 --seed 5 --prefs ${OUT}/write-prefs.db
                        --screenshot ${OUT}/write-shot.png --events ${OUT}/write-events.jsonl
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run with writable outputs exited ${rc}: ${err}")
endif()
file(READ ${OUT}/write-shot.png tail OFFSET 0 HEX)
string(LENGTH "${tail}" hexLength)
math(EXPR lastChunk "${hexLength} - 24")
string(SUBSTRING "${tail}" ${lastChunk} 24 iend)
if(NOT iend STREQUAL "0000000049454e44ae426082")
  message(FATAL_ERROR "the screenshot does not end with its closing chunk (${iend})")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Events.cmake)
read_events(${OUT}/write-events.jsonl events)
select_events("${events}" scene scenes)
if(NOT scenes)
  message(FATAL_ERROR "the events file holds no scene")
endif()
