# Exports a design as PNG and as PDF with no display and no runtime folder
# set, and fails on anything written to standard error.
file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})
foreach(suffix png pdf)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_RUNTIME_DIR --unset=DISPLAY --unset=WAYLAND_DISPLAY
            --unset=QT_QPA_PLATFORM
            ${PROGRAM} --export ${OUT_DIR}/skin.${suffix} ${DESIGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "export to .${suffix} failed (${result}): ${err}")
  endif()
  if(NOT err STREQUAL "" OR NOT out STREQUAL "")
    message(FATAL_ERROR "export to .${suffix} printed:\n${out}${err}")
  endif()
  if(NOT EXISTS ${OUT_DIR}/skin.${suffix})
    message(FATAL_ERROR "export wrote no skin.${suffix}")
  endif()
endforeach()
file(REMOVE_RECURSE ${OUT_DIR})
