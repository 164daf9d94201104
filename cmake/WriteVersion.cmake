# cmake -DSOURCE_DIR=… -DOUTPUT=… -DVERSION=… -P WriteVersion.cmake
# A tree without git (a source archive) reports the revision "unknown".
set(revision unknown)
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND head)
    set(revision ${head})
    # Uncommitted changes to tracked files make the build differ from the commit.
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} diff --quiet HEAD --
                    RESULT_VARIABLE dirty ERROR_QUIET)
    if(dirty)
      set(revision ${revision}-dirty)
    endif()
  endif()
endif()
set(text "#pragma once\n// Written by cmake/WriteVersion.cmake at build time.\n#define ORVO_VERSION \"${VERSION}\"\n#define ORVO_GIT_REVISION \"${revision}\"\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUTPUT} "${text}")
endif()
