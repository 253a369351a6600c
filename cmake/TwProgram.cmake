# tw_program(<name> [SOURCES <files>...] [LINK <targets>...])
# A program of the suite; it is built into the one bin folder.
function(tw_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  tw_component_sources(sources ${ARG_SOURCES})
  add_executable(${name} ${sources})
  tw_apply_common_settings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} Threads::Threads)
endfunction()

# tw_test_program(<name> [SOURCES <files>...] [LINK <targets>...])
# A program that only tests start: built into tests/helpers, away from the
# suite's programs.
function(tw_test_program name)
  tw_program(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${TW_TEST_HELPER_DIR}")
endfunction()
