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
