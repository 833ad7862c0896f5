# Helpers shared by every module's CMakeLists.txt.

# Folder of the public conformance data, beside the project's root.
set(KORVANE_PEER_DIR "${PROJECT_SOURCE_DIR}/../shared/peer" CACHE PATH "Conformance data folder")

# korvane_test(<name> SOURCES <file>... [LIBS <target>...])
# A GoogleTest executable whose cases CTest runs one by one.
function(korvane_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE KORVANE_PEER_DIR="${KORVANE_PEER_DIR}"
                                             KORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# korvane_embed(<target> <namespace> <symbol> <file>)
# Compiles <file> into <target> as `const std::string_view <namespace>::<symbol>`
# (the bytes, followed by a NUL that is not part of the view). Declare it in a
# header of the module: `namespace <namespace> { extern const std::string_view <symbol>; }`.
function(korvane_embed target namespace symbol file)
  get_filename_component(input "${file}" ABSOLUTE)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DNAMESPACE=${namespace}
            -DSYMBOL=${symbol} -P "${PROJECT_SOURCE_DIR}/cmake/embed.cmake"
    DEPENDS "${input}" "${PROJECT_SOURCE_DIR}/cmake/embed.cmake"
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()
