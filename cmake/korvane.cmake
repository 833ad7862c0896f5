# Helpers shared by every module's CMakeLists.txt.

find_program(NODE_EXECUTABLE node REQUIRED)
find_program(NPM_EXECUTABLE npm REQUIRED)

# The node packages the page-script tests use (package.json at the root),
# installed into the build directory so that any build directory has its own.
set(KORVANE_NODE_MODULES "${CMAKE_BINARY_DIR}/node/node_modules")
add_custom_command(
  OUTPUT "${KORVANE_NODE_MODULES}/.package-lock.json"
  COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/package.json"
          "${PROJECT_SOURCE_DIR}/package-lock.json" "${CMAKE_BINARY_DIR}/node"
  COMMAND ${NPM_EXECUTABLE} ci --prefix "${CMAKE_BINARY_DIR}/node" --no-audit --no-fund
          --loglevel=error
  DEPENDS "${PROJECT_SOURCE_DIR}/package.json" "${PROJECT_SOURCE_DIR}/package-lock.json"
  COMMENT "Installing the node packages of the page-script tests"
  VERBATIM)
add_custom_target(korvane_node_modules ALL DEPENDS "${KORVANE_NODE_MODULES}/.package-lock.json")

# korvane_node_test(<name> DIRECTORY <dir> FILES <file>...)
# Runs node's test runner on <file>... in <dir>, with the build's node packages.
function(korvane_node_test name)
  cmake_parse_arguments(ARG "" "DIRECTORY" "FILES" ${ARGN})
  add_test(NAME ${name} COMMAND ${NODE_EXECUTABLE} --test ${ARG_FILES}
           WORKING_DIRECTORY ${ARG_DIRECTORY})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "NODE_PATH=${KORVANE_NODE_MODULES}")
endfunction()

# korvane_test(<name> SOURCES <file>... [LIBS <target>...])
# A GoogleTest executable whose cases CTest runs one by one.
function(korvane_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE KORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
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
