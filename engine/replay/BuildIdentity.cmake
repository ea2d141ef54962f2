# Writes OUT: the build's identity, a hash of LABEL and of every source and content file under ROOT
# (path and contents), in a stable order. The file is rewritten only when the value changes.
file(GLOB_RECURSE files RELATIVE ${ROOT}
  ${ROOT}/assets/* ${ROOT}/engine/*.cpp ${ROOT}/engine/*.h ${ROOT}/game/*.cpp ${ROOT}/game/*.h)
list(SORT files)
set(digest "${LABEL}")
foreach(f IN LISTS files)
  file(SHA256 ${ROOT}/${f} one)
  string(APPEND digest "\n${f} ${one}")
endforeach()
string(SHA256 identity "${digest}")
string(SUBSTRING ${identity} 0 16 identity)
set(text "#pragma once\n// Made by BuildIdentity.cmake at build time.\n#define QUORVEL_BUILD_IDENTITY \"${identity}\"\n#define QUORVEL_BUILD_LABEL \"${LABEL}\"\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUT} "${text}")
endif()
