# The installed desktop entry and AppStream metadata pass their validators, and the metadata's
# newest release is this version.
set(tree ${OUT}/installed)
set(desktop ${tree}/${DATADIR}/applications/${APP_ID}.desktop)
set(metainfo ${tree}/${DATADIR}/metainfo/${APP_ID}.metainfo.xml)

# Hints are advice (two main categories, Game and Education, are meant); errors and warnings
# are not.
execute_process(COMMAND desktop-file-validate ${desktop}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR "${out}${err}" MATCHES "error:|warning:")
  message(FATAL_ERROR "desktop-file-validate ${desktop} (${rc}): ${out}${err}")
endif()
file(READ ${desktop} entry)
string(FIND "${entry}" "\nCategories=Game;Education;\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the desktop entry should be in Game;Education;:\n${entry}")
endif()

foreach(check "validate;${metainfo}" "validate-tree;${tree}")
  execute_process(COMMAND appstreamcli ${check} --no-net --no-color
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli ${check} (${rc}): ${out}${err}")
  endif()
endforeach()

file(READ ${metainfo} xml)
string(REGEX MATCH "<release version=\"([^\"]*)\"" newest "${xml}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "the newest release in ${metainfo} is '${CMAKE_MATCH_1}', the project is ${VERSION}")
endif()
