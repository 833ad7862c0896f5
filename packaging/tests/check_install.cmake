# cmake -DBUILD_DIR=… -DPREFIX=… -DVALIDATE=<desktop-file-validate> -P check_install.cmake
# Installs BUILD_DIR under a fresh PREFIX, then checks the program, a valid
# desktop entry and every icon.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(entry "${PREFIX}/share/applications/com.korvane.desktop.desktop")
foreach(path IN ITEMS "${PREFIX}/bin/korvane" "${entry}"
                      "${PREFIX}/share/icons/hicolor/32x32/apps/com.korvane.desktop.png"
                      "${PREFIX}/share/icons/hicolor/128x128/apps/com.korvane.desktop.png"
                      "${PREFIX}/share/icons/hicolor/128x128@2/apps/com.korvane.desktop.png")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

execute_process(COMMAND "${VALIDATE}" "${entry}" RESULT_VARIABLE status
                OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT status EQUAL 0 OR NOT report STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${report}")
endif()

file(READ "${entry}" text)
foreach(expected IN ITEMS "Name=Korvane" "Exec=korvane" "Icon=com.korvane.desktop"
                          "Categories=AudioVideo;Video;Player;")
  string(FIND "${text}" "\n${expected}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks ${expected}")
  endif()
endforeach()
