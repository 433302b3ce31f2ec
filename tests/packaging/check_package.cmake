# Builds the Debian package with cpack and checks its files and dependencies.
file(REMOVE_RECURSE ${OUT_DIR})
execute_process(COMMAND cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT_DIR}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${output}")
endif()
file(GLOB packages ${OUT_DIR}/brevant-duzev_*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one brevant-duzev_*.deb in ${OUT_DIR}, found: ${packages}")
endif()

execute_process(COMMAND ${DPKG_DEB} -c ${packages} RESULT_VARIABLE result OUTPUT_VARIABLE listing)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -c failed")
endif()
set(expected
  ./usr/bin/vormica
  ./usr/share/brevant-duzev/vmdata.dat
  ./usr/share/brevant-duzev/help/index.html
  ./usr/share/applications/com.marovex.BrevantDuzev.desktop
  ./usr/share/metainfo/com.marovex.BrevantDuzev.metainfo.xml
  ./usr/share/mime/packages/brevant-duzev-mime.xml
  ./usr/share/icons/hicolor/scalable/apps/brevant-duzev.svg
  ./usr/share/icons/hicolor/scalable/mimetypes/application-x-brevantskins-document.svg
  ./usr/share/man/man1/vormica.1.gz
  ./usr/share/bash-completion/completions/vormica)
foreach(f IN LISTS expected)
  string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "${f}")
  if(NOT listing MATCHES " ${pattern}\n")
    message(FATAL_ERROR "the package lacks ${f}:\n${listing}")
  endif()
endforeach()
# Nothing of the build tree or the tests leaks into the package.
if(listing MATCHES "(include/|\\.a\n|test_|/lib/)")
  message(FATAL_ERROR "the package holds files that are not the program's:\n${listing}")
endif()

execute_process(COMMAND ${DPKG_DEB} -f ${packages} Package Depends OUTPUT_VARIABLE fields)
foreach(dependency libqt6widgets6 libqt6gui6 libqt6core6 libqt6printsupport6 libqt6xml6 libqt6svg6
                   qt6-image-formats-plugins)
  if(NOT fields MATCHES "${dependency}")
    message(FATAL_ERROR "the package does not depend on ${dependency}:\n${fields}")
  endif()
endforeach()
file(REMOVE_RECURSE ${OUT_DIR})
