# Run with `cmake -P`: gathers the headers to install into KV_FOLDER/KV_PROJECT and makes their includes of each other
# start with KV_PROJECT/, so that a client's include path holds the project's folder and no generic name of ours.
#
# KV_ROOTS       the tiers' roots, whose includes are written from the root ("base/string.h", "export.h")
# KV_LEFT_OUT    folders below a root that are not installed
# KV_FOLDER      where the gathered headers go
# KV_STAMP       touched when done

cmake_minimum_required(VERSION 3.25)

set(headers "")
set(sources "")
set(tops "")
foreach(root IN LISTS KV_ROOTS)
  file(GLOB_RECURSE found RELATIVE ${root} ${root}/*.h)
  foreach(header IN LISTS found)
    string(REGEX MATCH "^[^/]+" top ${header})
    if(NOT top IN_LIST KV_LEFT_OUT)
      list(APPEND headers ${header})
      list(APPEND sources ${root}/${header})
      list(APPEND tops ${top})
    endif()
  endforeach()
endforeach()

# Only includes of what is installed here change; those of a host installed elsewhere stay as they are.
list(REMOVE_DUPLICATES tops)
list(TRANSFORM tops REPLACE "\\." "\\\\.")
list(JOIN tops "|" alternatives)
set(include_of_ours "#include \"((${alternatives})[/\"])")

set(destination ${KV_FOLDER}/${KV_PROJECT})
foreach(header source IN ZIP_LISTS headers sources)
  file(READ ${source} text)
  string(REGEX REPLACE "${include_of_ours}" "#include \"${KV_PROJECT}/\\1" text "${text}")
  set(target ${destination}/${header})
  set(before "")
  if(EXISTS ${target})
    file(READ ${target} before)
  endif()
  # Unchanged headers keep their time, so that installing again copies only what changed.
  if(NOT text STREQUAL before)
    file(WRITE ${target} "${text}")
  endif()
endforeach()

# A header that was removed or left out is no longer installed.
file(GLOB_RECURSE gathered RELATIVE ${destination} ${destination}/*)
foreach(header IN LISTS gathered)
  if(NOT header IN_LIST headers)
    file(REMOVE ${destination}/${header})
  endif()
endforeach()

file(TOUCH ${KV_STAMP})
