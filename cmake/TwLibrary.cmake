# tw_library(<name> [SHARED|STATIC] [SOURCES <files>...] [LINK <targets>...])
# A library of the suite. Without SOURCES, every .cpp of the folder is built.
# Libraries default to static; deliverable shared libraries say SHARED.
function(tw_library name)
  cmake_parse_arguments(ARG "SHARED;STATIC" "" "SOURCES;LINK" ${ARGN})
  tw_component_sources(sources ${ARG_SOURCES})
  if(ARG_SHARED)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  tw_apply_common_settings(${name})
  target_link_libraries(${name} PUBLIC ${ARG_LINK} Threads::Threads)
endfunction()
