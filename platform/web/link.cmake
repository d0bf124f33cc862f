# SPDX-License-Identifier: MIT
# How every wasm program of the tree (the program, the unit tests) is
# linked: one file that runs both in a page and under node (the binary
# embedded, since node cannot fetch a separate one and a page opened from
# disk may not), a factory called once per run, and the program put to
# sleep while it waits for the host (Asyncify), with no threads, so that
# any static file server serves it.
set(web_dir ${CMAKE_CURRENT_LIST_DIR})
set(web_link_options
  -sSINGLE_FILE=1 -sMODULARIZE=1 -sEXPORT_NAME=createAverage -sENVIRONMENT=web,node
  -sALLOW_MEMORY_GROWTH=1
  -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['average_host_arrived']" -sASYNCIFY_STACK_SIZE=16384
  "SHELL:--js-library ${web_dir}/host_imports.js"
  "SHELL:--pre-js ${web_dir}/loader_pre.js"
  "SHELL:--extern-pre-js ${web_dir}/shebang.js"
  "SHELL:--extern-post-js ${web_dir}/node_host.js")
set(web_link_files ${web_dir}/shebang.js ${web_dir}/host_imports.js ${web_dir}/loader_pre.js ${web_dir}/node_host.js)
