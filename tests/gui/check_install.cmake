# Installs the build into PREFIX and checks that the pieces the desktop and
# the program look for are where they belong.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(expected
  bin/vormica
  share/applications/com.marovex.BrevantDuzev.desktop
  share/metainfo/com.marovex.BrevantDuzev.metainfo.xml
  share/mime/packages/brevant-duzev-mime.xml
  share/icons/hicolor/scalable/apps/brevant-duzev.svg
  share/icons/hicolor/scalable/mimetypes/application-x-brevantskins-document.svg
  share/brevant-duzev/vmdata.dat
  share/brevant-duzev/help/index.html)
find_program(CHMCMD chmcmd)
if(CHMCMD)
  list(APPEND expected share/brevant-duzev/vmshelp.chm)
endif()
foreach(f IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
