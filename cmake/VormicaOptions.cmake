# Compiler settings shared by every target of the project.
add_library(vormica_options INTERFACE)
target_compile_options(vormica_options INTERFACE -Wall -Wextra)
target_include_directories(vormica_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(vormica_options INTERFACE
  VORMICA_VERSION="${PROJECT_VERSION}"
  VORMICA_DATA_SUBDIR="share/brevant-duzev")
if(VORMICA_SANITIZE)
  target_compile_options(vormica_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(vormica_options INTERFACE -fsanitize=address,undefined)
endif()

# vormica_add_library(NAME SOURCES ... [LIBS ...]): one library per layer.
function(vormica_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC vormica_options ${ARG_LIBS})
endfunction()
