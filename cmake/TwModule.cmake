# tw_module(<name> [SOURCES <files>...] [LINK <targets>...])
# A plug-in loaded at run time (dlopen) by its file name, without the "lib" prefix,
# built into the one bin folder beside the programs that load it.
function(tw_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  tw_component_sources(sources ${ARG_SOURCES})
  add_library(${name} MODULE ${sources})
  set_target_properties(${name} PROPERTIES PREFIX "")
  tw_apply_common_settings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} Threads::Threads)
endfunction()

# tw_test_module(<name> [SOURCES <files>...] [LINK <targets>...])
# A module that only tests load: built into tests/helpers, away from the
# programs' folder, so registering every module there never registers one of
# these. A test module has class identifiers of its own; a test that wants a
# launcher to reach it under a real module's identifier says so in the test's
# own registry (CoTreatAsClass).
function(tw_test_module name)
  tw_module(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${TW_TEST_HELPER_DIR}")
endfunction()
