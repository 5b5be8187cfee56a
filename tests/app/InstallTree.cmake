# Installs the build into a fresh prefix, then moves the whole tree elsewhere, as a copied or
# unpacked install would be: the tests that follow run the game from there.
set(staging ${OUT}/install-staging)
set(tree ${OUT}/installed)
file(REMOVE_RECURSE ${staging} ${tree})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${staging}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install exited ${rc}: ${out}${err}")
endif()
file(RENAME ${staging} ${tree})

file(STRINGS ${FILES} expected)
foreach(file ${expected})
  if(NOT EXISTS ${tree}/${file})
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()
# The program and what it reads, nothing else: no libraries, headers or test programs.
file(GLOB_RECURSE installed RELATIVE ${tree} ${tree}/*)
foreach(file ${installed})
  if(NOT file MATCHES "^(${BINDIR}/mathdrift$|${DATADIR}/)")
    message(FATAL_ERROR "the install should not hold ${file}")
  endif()
endforeach()
