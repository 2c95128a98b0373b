# Checks that keep the build independent of its unity units. For a target,
# vk_check_sources(<target>) adds two object libraries that are only parsed
# (scripts/syntax-only), never linked:
#   <target>_alone     every source on its own: each includes what it uses;
#   <target>_together  all sources in one unit: no two of them define the
#                      same name in an anonymous namespace or as a static,
#                      and no file-wide using-directive makes a name of
#                      another file ambiguous.
# A build holds with any unit size when both pass: a unit is a part of the
# whole, and what each source needs it includes itself.
# vk_check_sources(<target> together) adds only the second.
# Call it once the target has its sources, options and libraries.
set(VK_SYNTAX_ONLY ${CMAKE_CURRENT_LIST_DIR}/../scripts/syntax-only)
function(vk_check_sources target)
  set(kinds ${ARGN})
  if(NOT kinds)
    set(kinds alone together)
  endif()
  get_target_property(srcs ${target} SOURCES)
  list(FILTER srcs INCLUDE REGEX "\\.(cpp|cc|cxx)$")
  if(NOT srcs)
    return()
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  list(TRANSFORM srcs PREPEND ${dir}/ REGEX "^[^/]")
  foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS LINK_LIBRARIES)
    get_target_property(${property} ${target} ${property})
    if(NOT ${property})
      set(${property})
    endif()
  endforeach()
  foreach(kind IN LISTS kinds)
    set(check ${target}_${kind})
    add_library(${check} OBJECT ${srcs})
    target_include_directories(${check} PRIVATE ${INCLUDE_DIRECTORIES})
    target_compile_definitions(${check} PRIVATE ${COMPILE_DEFINITIONS})
    target_compile_options(${check} PRIVATE ${COMPILE_OPTIONS})
    target_link_libraries(${check} PRIVATE ${LINK_LIBRARIES})
    set_target_properties(${check} PROPERTIES CXX_COMPILER_LAUNCHER ${VK_SYNTAX_ONLY}
                                              DISABLE_PRECOMPILE_HEADERS ON)
  endforeach()
  if(alone IN_LIST kinds)
    set_target_properties(${target}_alone PROPERTIES UNITY_BUILD OFF)
  endif()
  if(together IN_LIST kinds)
    set_target_properties(${target}_together PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    target_compile_options(${target}_together PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# vk_check_test_program(<target>) adds <target>_together only, parsed by the
# build's own compiler: the test helpers use <source_location>, which clang 14
# cannot parse with libstdc++ 12. Each test source on its own is left out: a
# parse per source would cost several times the one parse of all of them.
function(vk_check_test_program target)
  vk_check_sources(${target} together)
  if(TARGET ${target}_together)
    set_property(TARGET ${target}_together PROPERTY CXX_COMPILER_LAUNCHER ${VK_SYNTAX_ONLY} --own-compiler)
  endif()
endfunction()
