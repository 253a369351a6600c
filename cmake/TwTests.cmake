# tw_tests([NAME <name>] [SHARDS <n>] [LINK <targets>...] [DEPENDS <targets>...])
# The tests/ folder of a component: one GoogleTest program of every .cpp in the
# folder, registered test by test with CTest, and once more whole as one
# process (`<name>.one_process`, label one_process). Each test runs in a fresh
# temporary folder with the known folders pointed into it (platform/testing).
# SHARDS cuts a long whole run into that many processes that run side by side
# (`<name>.one_process_<i>`), each taking every n-th test (TW_TEST_SHARD).
# DEPENDS names programs or modules the tests start or load, so they are built first.
function(tw_tests)
  cmake_parse_arguments(ARG "" "NAME;SHARDS" "LINK;DEPENDS" ${ARGN})
  if(ARG_NAME)
    set(name ${ARG_NAME})
  else()
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/..")
    string(REPLACE "/" "_" name "${rel}")
    set(name "${name}_tests")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests")
  tw_apply_common_settings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} tw_test_main GTest::gtest GTest::gmock Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    TW_BIN_DIR="${TW_BIN_DIR}"
    TW_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    # Discovery at test time cannot pass a property that holds a list (the
    # rest of the properties would be lost with it): one variable in each of
    # the two environment properties.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "LC_ALL=set:C.UTF-8"
               LABELS ${name}
               TIMEOUT 300)
  # The whole program once more, as one process: its tests must not lean on
  # one another through folders, settings or the process (a cached folder, a
  # clock, a registration left by a test before). Costed high so that these
  # long runs start first; the sanitizer passes leave them out (-LE).
  set(shards 1)
  if(ARG_SHARDS GREATER 1)
    set(shards ${ARG_SHARDS})
  endif()
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    set(whole ${name}.one_process)
    set(environment "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
    if(shards GREATER 1)
      set(whole ${name}.one_process_${shard})
      list(APPEND environment "TW_TEST_SHARD=${shard}/${shards}")
    endif()
    add_test(NAME ${whole} COMMAND ${name})
    set_tests_properties(${whole} PROPERTIES
      ENVIRONMENT "${environment}"
      LABELS "${name};one_process"
      COST 10000
      TIMEOUT 1800)
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TW_TEST_PROGRAMS ${name})
endfunction()
