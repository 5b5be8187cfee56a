# The installed tree, moved away from where it was built, runs from anywhere: headless, off
# screen with a screenshot, and through a symbolic link. It finds its data beside itself, or
# where MATHDRIFT_DATA_DIR says, and never in the source or build tree.
set(tree ${OUT}/installed)
set(exe ${tree}/${BINDIR}/mathdrift)
set(work ${OUT}/installed-run)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/elsewhere ${work}/bare/bin)

execute_process(COMMAND grep -c -a -F -e ${SOURCE} -e ${BUILD} ${exe} OUTPUT_VARIABLE hits
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT hits STREQUAL "0")
  message(FATAL_ERROR "${exe} names the source or build folder (${hits} lines)")
endif()

# Runs the installed game with the working folder elsewhere and no data folder in the
# environment; fails unless it exits 0 with its ads configuration read.
function(run_game name)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=MATHDRIFT_DATA_DIR ${ARGN}
                          --prefs ${work}/${name}.db
                  WORKING_DIRECTORY ${work}/elsewhere
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: exited ${rc}: ${err}")
  endif()
  if(err MATCHES "ads are off")
    message(FATAL_ERROR "${name}: the installed ad configuration was not read: ${err}")
  endif()
endfunction()

run_game(headless ${exe} --headless --frames 30)
run_game(offscreen SDL_VIDEODRIVER=offscreen ${exe} --frames 30 --screenshot ${work}/shot.png)
file(READ ${work}/shot.png head LIMIT 8 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "offscreen: no PNG written (header ${head})")
endif()
# Its translations come with it.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=MATHDRIFT_DATA_DIR ${exe} --headless
                        --frames 2 --lang el --prefs ${work}/greek.db
                WORKING_DIRECTORY ${work}/elsewhere RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR err MATCHES "no texts in")
  message(FATAL_ERROR "the installed game should find its Greek texts, got ${rc}: ${err}")
endif()
file(CREATE_LINK ${exe} ${work}/elsewhere/mathdrift SYMBOLIC)
run_game(symlink ${work}/elsewhere/mathdrift --headless --frames 30)

# A copy of the program alone has no data beside it: a clear error, unless the environment
# names the data folder.
file(COPY ${exe} DESTINATION ${work}/bare/bin)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=MATHDRIFT_DATA_DIR
                        ${work}/bare/bin/mathdrift --headless --frames 30 --prefs ${work}/bare.db
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "cannot find the game's data.*MATHDRIFT_DATA_DIR")
  message(FATAL_ERROR "a lone copy should say where its data is missing, got ${rc}: ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env MATHDRIFT_DATA_DIR=${tree}/${DATADIR}/mathdrift
                        ${work}/bare/bin/mathdrift --headless --frames 30 --prefs ${work}/bare.db
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR err MATCHES "ads are off")
  message(FATAL_ERROR "MATHDRIFT_DATA_DIR should lead a lone copy to its data, got ${rc}: ${err}")
endif()
