# `cpack -G DEB` makes a package whose control fields name the Debian runtime packages and
# whose files are those of an install under /usr.
set(work ${OUT}/deb)
file(REMOVE_RECURSE ${work})
execute_process(COMMAND cpack -G DEB -B ${work} --config ${BUILD}/CPackConfig.cmake
                WORKING_DIRECTORY ${BUILD}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack exited ${rc}: ${out}${err}")
endif()
file(GLOB debs ${work}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one .deb in ${work}, found: ${debs}")
endif()

execute_process(COMMAND dpkg-deb --field ${debs} Package Version Architecture Section Depends
                OUTPUT_VARIABLE control RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb cannot read ${debs}")
endif()
foreach(line "Package: mathdrift" "Version: ${VERSION}" "Section: games")
  string(FIND "${control}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no '${line}' in:\n${control}")
  endif()
endforeach()
string(REGEX MATCH "Depends: [^\n]*" depends "${control}")
foreach(package libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsdl2-image-2.0-0
                libbox2d2 libsqlite3-0 libfontconfig1 fonts-dejavu-core)
  if(NOT depends MATCHES "(^|[ ,|])${package}( |,|$)")
    message(FATAL_ERROR "the package should depend on ${package}: ${depends}")
  endif()
endforeach()
# Build-time packages have no place among a player's dependencies.
if(depends MATCHES "-dev[ ,]|-dev$|googletest|libgtest")
  message(FATAL_ERROR "a build-time package among the dependencies: ${depends}")
endif()

execute_process(COMMAND dpkg-deb --contents ${debs} OUTPUT_VARIABLE listing)
file(STRINGS ${FILES} expected)
foreach(file ${expected})
  string(FIND "${listing}" " ./usr/${file}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package has no /usr/${file}:\n${listing}")
  endif()
endforeach()

# What the package unpacks runs as it is, finding its data beside itself.
execute_process(COMMAND dpkg-deb --extract ${debs} ${work}/root RESULT_VARIABLE rc)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=MATHDRIFT_DATA_DIR
                        ${work}/root/usr/bin/mathdrift --headless --frames 30 --prefs ${work}/p.db
                WORKING_DIRECTORY ${work}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR err MATCHES "ads are off")
  message(FATAL_ERROR "the unpacked package's game exited ${rc}: ${err}")
endif()
