# Output the run cannot write, and input that is no file, end the run with exit code 1 and a
# message naming the file; none may pass for success. /dev/full takes the place of a full disk.
function(expect_failure what expected)
  execute_process(COMMAND ${EXE} --headless --frames 30 --seed 5 --prefs ${OUT}/write-prefs.db
                          ${ARGN}
                  RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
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

# Input without end, or with a line too long for any event, is refused with the line's number
# after reading no more than the line may hold (bench/bounded-input.sh measures the memory).
expect_failure("an endless input" "/dev/zero: line 1: longer than 64 KiB" --input /dev/zero)
string(REPEAT "x" 70000 longLine)
file(WRITE ${OUT}/long-line.jsonl "{\"frame\":1,\"down\":[1,1]}\n${longLine}\n")
expect_failure("a line of 70000 bytes" "long-line.jsonl: line 2: longer than 64 KiB"
  --input ${OUT}/long-line.jsonl)

# Anything but a file where the store should be is refused before the run starts: SQLite would
# wait forever on a FIFO's first read, and a directory or a device is someone else's.
file(MAKE_DIRECTORY ${OUT}/prefs-dir)
file(REMOVE ${OUT}/prefs-fifo)
execute_process(COMMAND mkfifo ${OUT}/prefs-fifo RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mkfifo failed: ${rc}")
endif()
foreach(kind "dir;a directory" "fifo;a FIFO")
  list(GET kind 0 name)
  list(GET kind 1 said)
  expect_failure("${said} as the store"
    "the preferences path ${OUT}/prefs-${name} is ${said}, not a file" --prefs ${OUT}/prefs-${name})
endforeach()
expect_failure("a device as the store" "the preferences path /dev/null is a character device"
  --prefs /dev/null)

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
