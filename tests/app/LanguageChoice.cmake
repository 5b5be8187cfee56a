# The language a player sees, chosen as a player chooses it: --lang, or the locale of the
# shell. The main menu's banner carries words, so its picture tells the languages apart; the
# headless clock makes the pictures repeat exactly.
# shot(NAME [ENV VAR=VALUE...] [FLAGS flag...])
function(shot name)
  cmake_parse_arguments(ARG "" "" "ENV;FLAGS" ${ARGN})
  file(REMOVE ${OUT}/lang-${name}.png ${OUT}/lang-${name}.db)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LANGUAGE --unset=LC_ALL
                          --unset=LC_MESSAGES LANG=C ${ARG_ENV}
                          ${EXE} ${ARG_FLAGS} --headless --frames 75 --seed 1 --prefs ${OUT}/lang-${name}.db
                          --screenshot ${OUT}/lang-${name}.png
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${name} run exited ${rc}: ${err}")
  endif()
  file(SHA256 ${OUT}/lang-${name}.png hash)
  set(${name} ${hash} PARENT_SCOPE)
  set(${name}_err "${err}" PARENT_SCOPE)
endfunction()

function(expect_same a b why)
  if(NOT ${a} STREQUAL ${b})
    message(FATAL_ERROR "${a} and ${b} should look the same: ${why}")
  endif()
endfunction()
function(expect_different a b why)
  if(${a} STREQUAL ${b})
    message(FATAL_ERROR "${a} and ${b} should differ: ${why}")
  endif()
endfunction()

shot(english)
shot(french FLAGS --lang fr)
shot(german FLAGS --lang de)
shot(unknown FLAGS --lang xx)
shot(french_locale ENV LANG=fr_FR.UTF-8)
shot(language_list ENV LANG=de_DE.UTF-8 LANGUAGE=xx:fr:de)
shot(c_locale ENV LANG=C LANGUAGE=fr)
shot(flag_over_locale ENV LANG=de_DE.UTF-8 FLAGS --lang fr)

expect_different(english french "--lang fr shows French")
expect_different(french german "each language has its own words")
expect_same(english unknown "a language without texts falls back to English")
if(NOT unknown_err MATCHES "no texts in 'xx'")
  message(FATAL_ERROR "--lang xx should say that it shows English instead, got: ${unknown_err}")
endif()
expect_same(french french_locale "LANG=fr_FR.UTF-8 is French")
expect_same(french language_list "LANGUAGE is tried in order")
expect_same(english c_locale "the C locale ignores LANGUAGE")
expect_same(french flag_over_locale "--lang wins over the locale")
