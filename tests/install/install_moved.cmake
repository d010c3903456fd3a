# An install works where it is put: the build is installed into one prefix, that prefix is moved, and from
# the new place the program runs a batch analysis and the document library meshes a region with the
# installed mesher (the probe, copied into the installed bin/, stands in for the program's mesh command).
set(dir ${WORK_DIR}/install_moved)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir}/work)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${dir}/first
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install ended with ${rc}:\n${err}")
endif()
file(RENAME ${dir}/first ${dir}/moved)
set(prefix ${dir}/moved)

foreach(f bin/ostrel lib/libquadmesher.so share/ostrel/aisc14u.idx share/ostrel/aisc14u.tbl share/ostrel/nds.tbl
          share/applications/ostrel.desktop ${EXPECTED_FILES})
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()

file(READ ${prefix}/share/applications/ostrel.desktop entry)
if(NOT entry MATCHES "\nIcon=ostrel\n")
  message(FATAL_ERROR "the desktop entry names no icon ostrel:\n${entry}")
endif()

file(COPY ${MODEL} DESTINATION ${dir}/work)
get_filename_component(name ${MODEL} NAME)
execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY ${prefix}/bin/ostrel /[batch] /[file] ${dir}/work/${name}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${dir}/work/${name}.txt)
  message(FATAL_ERROR "the moved install's batch run ended with ${rc}:\n${out}\n${err}")
endif()

file(COPY ${PROBE} DESTINATION ${prefix}/bin)
get_filename_component(probe ${PROBE} NAME)
execute_process(COMMAND ${prefix}/bin/${probe} ${dir}/work RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the moved install did not mesh (${rc}):\n${out}\n${err}")
endif()
if(NOT out MATCHES "mesher: ${prefix}/lib/libquadmesher.so\n")
  message(FATAL_ERROR "the moved install meshed with another library than its own:\n${out}")
endif()
file(REMOVE_RECURSE ${dir})
