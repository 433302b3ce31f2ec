# Fails when the manual page is not indexable, formats with warnings, or leaves
# out an option that `vormica --help` lists; the bash completion must offer
# each of those options too.
if(NOT LEXGROG OR NOT MAN_PROGRAM)
  message(FATAL_ERROR "lexgrog and man are needed (man-db)")
endif()

execute_process(COMMAND ${LEXGROG} ${MAN_PAGE} RESULT_VARIABLE result OUTPUT_VARIABLE whatis)
if(NOT result EQUAL 0 OR NOT whatis MATCHES "vormica - ")
  message(FATAL_ERROR "lexgrog finds no NAME section: ${whatis}")
endif()

execute_process(COMMAND ${MAN_PROGRAM} --warnings -E UTF-8 -l ${MAN_PAGE}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE warnings)
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "man --warnings on vormica.1:\n${warnings}")
endif()

execute_process(COMMAND ${PROGRAM} --help RESULT_VARIABLE result OUTPUT_VARIABLE help)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "vormica --help failed: ${result}")
endif()
string(REGEX MATCHALL "--[a-z][a-z0-9-]*" options "${help}")
list(REMOVE_DUPLICATES options)
if(options STREQUAL "")
  message(FATAL_ERROR "no options found in --help:\n${help}")
endif()

file(READ ${MAN_PAGE} page)
string(REPLACE "\\-" "-" page "${page}")
file(READ ${COMPLETION} completion)
foreach(option IN LISTS options)
  string(REGEX REPLACE "([.+*?])" "\\\\\\1" pattern "${option}")
  if(NOT page MATCHES "${pattern}([^a-z0-9-]|$)")
    message(FATAL_ERROR "vormica.1 does not describe ${option}")
  endif()
  if(NOT completion MATCHES "${pattern}([^a-z0-9-]|$)")
    message(FATAL_ERROR "the bash completion does not offer ${option}")
  endif()
endforeach()
