# Settings every target of the suite shares.

function(tw_apply_common_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # The window classes hide their base's Create with their own, as the
  # classes they stand for do; Clang would warn of every one.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -Wno-overloaded-virtual)
  endif()
  # No library of the suite is meant to have its functions replaced by
  # another's of the same name, so calls inside a shared library may go
  # straight to the function (or be taken in line) instead of through its
  # call table.
  target_compile_options(${target} PRIVATE -fno-semantic-interposition)
  # Files must come out the same byte for byte whichever compiler built the
  # suite: no multiply and add fused into one rounding, which changes the last
  # bit of a result (and can turn a guard's exact zero into a tiny divisor).
  target_compile_options(${target} PRIVATE -ffp-contract=off)
  if(TW_SANITIZE)
    # Any report stops the program with a failure, so a test cannot pass over it.
    set(sanitize -fsanitize=${TW_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(${target} PRIVATE ${sanitize})
    target_link_options(${target} PRIVATE ${sanitize})
  endif()
  if(TW_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # Headers are included by their path from the project root ("platform/os/Clock.h").
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
endfunction()

# Sources of a component: the ones named, else every .cpp of its folder.
function(tw_component_sources out_var)
  if(ARGN)
    set(${out_var} ${ARGN} PARENT_SCOPE)
  else()
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    set(${out_var} ${found} PARENT_SCOPE)
  endif()
endfunction()

# Adds every child folder that holds a CMakeLists.txt, in name order, so a new
# component needs no edit of its parent. Targets may refer to each other in
# any order: CMake resolves link names when it generates the build.
macro(tw_add_component_folders)
  file(GLOB _tw_children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
       "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT _tw_children)
  foreach(_tw_child IN LISTS _tw_children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${_tw_child}"
       AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${_tw_child}/CMakeLists.txt"
       AND NOT _tw_child STREQUAL "tests"
       AND NOT _tw_child MATCHES "^(build($|[-_.])|\\.)")
      add_subdirectory("${_tw_child}")
    endif()
  endforeach()
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/tests/CMakeLists.txt")
    add_subdirectory(tests)
  endif()
endmacro()
