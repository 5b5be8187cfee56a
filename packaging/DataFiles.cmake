# The files the game reads at run time live in one folder, share/mathdrift once installed:
#
#   share/mathdrift/config/ads.ini
#   share/mathdrift/locale/<lang>/LC_MESSAGES/mathdrift.mo   (for example)
#
# The executable finds it at MATHDRIFT_DATA_FROM_BIN from its own folder. The build tree keeps
# the same folder at the same place from build/app/mathdrift, so a run from the build tree finds
# its data exactly as an installed one does, and no path of this machine is compiled in.

include(GNUInstallDirs)

set(MATHDRIFT_DATA_DIR_NAME mathdrift)
cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_BINDIR BASE_DIRECTORY /prefix OUTPUT_VARIABLE _bin)
cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_DATADIR BASE_DIRECTORY /prefix OUTPUT_VARIABLE _data)
file(RELATIVE_PATH MATHDRIFT_DATA_FROM_BIN ${_bin} ${_data}/${MATHDRIFT_DATA_DIR_NAME})

# Where the build tree's executable is made (app/) and so where its data goes.
cmake_path(ABSOLUTE_PATH MATHDRIFT_DATA_FROM_BIN BASE_DIRECTORY ${PROJECT_BINARY_DIR}/app
           NORMALIZE OUTPUT_VARIABLE MATHDRIFT_BUILD_DATA_DIR)
cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${MATHDRIFT_BUILD_DATA_DIR} _inside)
if(NOT _inside)
  message(FATAL_ERROR "the data folder ${MATHDRIFT_DATA_FROM_BIN} seen from ${PROJECT_BINARY_DIR}/app "
                      "falls outside the build tree; choose a CMAKE_INSTALL_BINDIR one level deep")
endif()

# Everything staged into the build tree; the executable depends on it.
add_custom_target(mathdrift_data)

# mathdrift_data(SUBFOLDER FILE...): installs the files under share/mathdrift/SUBFOLDER and
# copies them to the build tree's data folder. Relative FILEs are taken from the calling
# folder's sources; files made by a custom command of that folder may be given by their
# absolute path in the build tree.
function(mathdrift_data SUBFOLDER)
  set(sources)
  set(staged)
  foreach(file ${ARGN})
    get_filename_component(source ${file} ABSOLUTE)
    get_filename_component(name ${file} NAME)
    set(copy ${MATHDRIFT_BUILD_DATA_DIR}/${SUBFOLDER}/${name})
    add_custom_command(OUTPUT ${copy}
                       COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
                       DEPENDS ${source} VERBATIM)
    list(APPEND sources ${source})
    list(APPEND staged ${copy})
  endforeach()
  get_property(count GLOBAL PROPERTY MATHDRIFT_DATA_COUNT)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR count "${count} + 1")
  set_property(GLOBAL PROPERTY MATHDRIFT_DATA_COUNT ${count})
  add_custom_target(mathdrift_data_${count} ALL DEPENDS ${staged})
  add_dependencies(mathdrift_data mathdrift_data_${count})
  install(FILES ${sources}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/${MATHDRIFT_DATA_DIR_NAME}/${SUBFOLDER})
endfunction()
