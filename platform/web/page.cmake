# SPDX-License-Identifier: MIT
# The page (`make web`): index.html and its scripts and style beside
# average.js in the build's top folder, with the terminal's files from the
# npm packages that package-lock.json pins (`npm ci` puts them in
# node_modules/). Every file the page loads is one of these.
set(page_src ${CMAKE_CURRENT_LIST_DIR}/page)
set(npm ${PROJECT_SOURCE_DIR}/node_modules/@xterm)
set(page_files
  ${page_src}/index.html ${page_src}/page.css ${page_src}/page.js ${page_src}/page_host.js
  ${page_src}/page_keys.js ${page_src}/screen_text.js ${page_src}/terminal_styles.js
  ${npm}/xterm/lib/xterm.js ${npm}/xterm/css/xterm.css ${npm}/addon-fit/lib/addon-fit.js)
if(NOT EXISTS ${npm}/xterm/lib/xterm.js OR NOT EXISTS ${npm}/addon-fit/lib/addon-fit.js)
  message(FATAL_ERROR
    "The page needs the terminal's npm packages: run `npm ci` in ${PROJECT_SOURCE_DIR} "
    "(`make web` does), then configure again.")
endif()
set(page_out "")
foreach(f IN LISTS page_files)
  get_filename_component(name ${f} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy ${f} ${CMAKE_BINARY_DIR}/${name}
                     DEPENDS ${f})
  list(APPEND page_out ${CMAKE_BINARY_DIR}/${name})
endforeach()
add_custom_target(page ALL DEPENDS ${page_out} average)
