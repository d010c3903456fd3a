# The commit the build is made from, for the verification manual: "commit <hash> of <date>", with "with local
# changes" when the tracked files differ from it. The file is rewritten only when that changes, so that the
# manual is made again only then.
find_package(Git QUIET)
set(text "from a source tree without its git history")
if(GIT_EXECUTABLE)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} log -1 --format=%h%n%cs RESULT_VARIABLE rc
                  OUTPUT_VARIABLE log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(rc EQUAL 0 AND log MATCHES "^([0-9a-f]+)\n([0-9-]+)$")
    set(text "commit ${CMAKE_MATCH_1} of ${CMAKE_MATCH_2}")
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes ERROR_QUIET)
    if(NOT changes STREQUAL "")
      string(APPEND text " with local changes")
    endif()
  endif()
endif()
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL "${text}\n")
  file(WRITE ${OUTPUT} "${text}\n")
endif()
