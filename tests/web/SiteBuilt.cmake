# The web build the web tests play: the module as node runs it and the site as a browser gets it.
foreach(file game/app/mathdrift.js game/app/mathdrift.wasm site/index.html site/sw.js)
  if(NOT EXISTS ${WEB_DIR}/${file})
    message(FATAL_ERROR "no web build in ${WEB_DIR} (${file} is missing): run make web first")
  endif()
endforeach()
