# A bad flag or value ends the run with exit code 2 and one line naming the flag and the fault,
# and the help ends it with 0; so in the browser build, whose module runs under node.
# EXE is the program, or a command line such as "node mathdrift.js"; DIR is where it runs.
separate_arguments(EXE UNIX_COMMAND "${EXE}")
function(expect_bad_usage expected)
  execute_process(COMMAND ${EXE} ${ARGN} WORKING_DIRECTORY ${DIR}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err STREQUAL "mathdrift: ${expected}\n")
    message(FATAL_ERROR "${ARGN}: expected exit 2 and \"mathdrift: ${expected}\", got ${rc}: ${err}")
  endif()
endfunction()

expect_bad_usage("The following argument was not expected: --frobnicate (see --help)"
                 --frobnicate)
expect_bad_usage("--frames needs a value" --headless --frames)
expect_bad_usage("--frames needs a whole number of frames above 0, got '0'" --frames 0)
expect_bad_usage("--events needs a value" --events --log)
expect_bad_usage("--bot needs the probability of a right answer, from 0 to 1, got '1.5'"
                 --bot 1.5)
expect_bad_usage("--games counts the bot's games: give --bot P as well" --games 2)
expect_bad_usage("--mode needs classic, practice or daily, got 'arcade'" --mode arcade)
expect_bad_usage("--ops has an unknown operation 'pow' (of add, sub, mul, div, root)"
                 --mode practice --ops add,pow)
expect_bad_usage("--ops has an empty operation (of add, sub, mul, div, root)"
                 --mode practice --ops add,,sub)
expect_bad_usage("--level needs a level from 1 to 4, got '7'" --mode practice --level 7)
expect_bad_usage("--date needs a date of the calendar as YYYY-MM-DD, got '2027-02-29'"
                 --mode daily --date 2027-02-29)
expect_bad_usage("--date picks the daily challenge: give --mode daily as well" --date 2026-12-25)
expect_bad_usage("--scene needs one of MainMenu, Game, OptionsMenu, BestScore, GameOver2, Instructions, Loading, Review, Progress, Practice, got 'Shop'"
                 --scene Shop)

execute_process(COMMAND ${EXE} --help WORKING_DIRECTORY ${DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "Usage: mathdrift" OR NOT out MATCHES "\n  --bot P ")
  message(FATAL_ERROR "--help: expected exit 0 and the usage, got ${rc}: ${out}${err}")
endif()
