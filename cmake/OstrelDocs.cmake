# The help documents: Markdown made into PDF beside the program by pandoc, through weasyprint. A machine
# without either converter still builds everything else; it only lacks the PDFs, and says so once.

find_program(OSTREL_PANDOC pandoc)
find_program(OSTREL_WEASYPRINT weasyprint)
# A converter found once and removed since stays in the cache: only one that is there now counts.
if(OSTREL_PANDOC AND OSTREL_WEASYPRINT AND EXISTS "${OSTREL_PANDOC}" AND EXISTS "${OSTREL_WEASYPRINT}")
  set(OSTREL_HELP_PDFS ON)
else()
  set(OSTREL_HELP_PDFS OFF)
  message(STATUS "pandoc or weasyprint not found: the help PDFs (OstrelManual.pdf, OstrelVerifications.pdf) are skipped")
endif()

# ostrel_help_pdf(OUTPUT <name>.pdf TITLE <title> SOURCES <md>... [DEPENDS <target or file>...] [RESOURCE_PATH <dir>])
# Writes bin/<name>.pdf in the ALL target help-<name> and installs it beside the data files.
function(ostrel_help_pdf)
  cmake_parse_arguments(ARG "" "OUTPUT;TITLE;RESOURCE_PATH" "SOURCES;DEPENDS" ${ARGN})
  if(NOT OSTREL_HELP_PDFS)
    return()
  endif()
  list(GET ARG_SOURCES 0 first)
  if(NOT ARG_RESOURCE_PATH)
    get_filename_component(ARG_RESOURCE_PATH ${first} DIRECTORY)
  endif()
  if(NOT ARG_TITLE)
    get_filename_component(ARG_TITLE ${ARG_OUTPUT} NAME_WE)
  endif()
  set(pdf ${CMAKE_BINARY_DIR}/bin/${ARG_OUTPUT})
  set(css ${CMAKE_SOURCE_DIR}/docs/pdf.css)
  # Images are named relative to the resource path, where weasyprint runs.
  file(GLOB_RECURSE images CONFIGURE_DEPENDS ${ARG_RESOURCE_PATH}/*.png)
  add_custom_command(
    OUTPUT ${pdf}
    # No highlighting: its style sheet has a property weasyprint does not know and warns about.
    COMMAND ${OSTREL_PANDOC} --from=markdown --standalone --no-highlight --toc --toc-depth=2
            "--metadata=pagetitle:${ARG_TITLE}" --metadata=toc-title:Contents --resource-path=${ARG_RESOURCE_PATH} --css=${css}
            --pdf-engine=${OSTREL_WEASYPRINT} -o ${pdf}.tmp.pdf ${ARG_SOURCES}
    # A failed conversion leaves no half-written document for Help to open.
    COMMAND ${CMAKE_COMMAND} -E rename ${pdf}.tmp.pdf ${pdf}
    DEPENDS ${ARG_SOURCES} ${ARG_DEPENDS} ${css} ${images}
    WORKING_DIRECTORY ${ARG_RESOURCE_PATH}
    COMMENT "Making ${ARG_OUTPUT}"
    VERBATIM)
  get_filename_component(stem ${ARG_OUTPUT} NAME_WE)
  add_custom_target(help-${stem} ALL DEPENDS ${pdf})
  install(FILES ${pdf} DESTINATION share/ostrel)
endfunction()
