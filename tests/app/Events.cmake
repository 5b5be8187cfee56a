# The events a run wrote, read as what they are, one JSON object a line, with CMake's JSON
# parser: a check then holds whatever the spacing, the order of the members or the text
# around them.

# Sets OUT to the lines of FILE; a line that is no JSON object with a "type" ends the script,
# naming the line.
function(read_events file out)
  file(STRINGS "${file}" lines ENCODING UTF-8)
  foreach(line IN LISTS lines)
    string(JSON type ERROR_VARIABLE error GET "${line}" type)
    if(error)
      message(FATAL_ERROR "${file} holds a line that is no event (${error}): ${line}")
    endif()
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Sets OUT to those of EVENTS whose type is TYPE, in order; with EXCEPT, to all the others.
function(select_events events type out)
  cmake_parse_arguments(ARG "EXCEPT" "" "" ${ARGN})
  set(wanted TRUE)
  if(ARG_EXCEPT)
    set(wanted FALSE)
  endif()
  set(selected "")
  foreach(event IN LISTS events)
    string(JSON eventType GET "${event}" type)
    set(matches FALSE)
    if(eventType STREQUAL type)
      set(matches TRUE)
    endif()
    if(matches STREQUAL wanted)
      list(APPEND selected "${event}")
    endif()
  endforeach()
  set(${out} "${selected}" PARENT_SCOPE)
endfunction()

# Sets OUT to the values of MEMBER in EVENTS, in order.
function(event_values events member out)
  set(values "")
  foreach(event IN LISTS events)
    string(JSON value GET "${event}" ${member})
    list(APPEND values "${value}")
  endforeach()
  set(${out} "${values}" PARENT_SCOPE)
endfunction()
