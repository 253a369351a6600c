# tw_program(<name> [SOURCES <files>...] [LINK <targets>...])
# A program of the suite; it is built into the one bin folder.
function(tw_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  tw_component_sources(sources ${ARG_SOURCES})
  add_executable(${name} ${sources})
  tw_apply_common_settings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} Threads::Threads)
endfunction()
