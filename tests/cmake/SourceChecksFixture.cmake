# cmake -DBUILD=<dir> -DCHECK=<target> -DNAMED=<file> [-DPREFIXED=ON] -DCXX=<compiler> -P SourceChecksFixture.cmake
# Builds the fixture's library behind CHECK (it builds), then the check
# itself, which must fail and name the file at fault. With PREFIXED, where
# clang is installed, the check must also have made its shared precompiled
# prefix, so the failure shows the prefix hides no missing include.
string(REGEX REPLACE "_(alone|together)$" "" library ${CHECK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/../data/sourcechecks -B ${BUILD} -G Ninja
                        -DCMAKE_CXX_COMPILER=${CXX}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(result)
  message(FATAL_ERROR "the fixture does not configure:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${library}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(result)
  message(FATAL_ERROR "${library} should build with its own units:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result)
  message(FATAL_ERROR "${CHECK} passed:\n${out}")
endif()
string(FIND "${out}" "${NAMED}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${CHECK} failed without naming ${NAMED}:\n${out}")
endif()
if(PREFIXED)
  find_program(clang clang++)
  file(GLOB_RECURSE made ${BUILD}/CMakeFiles/syntax-only-pch/*.pch)
  if(clang AND NOT made)
    message(FATAL_ERROR "${CHECK} made no shared precompiled prefix:\n${out}")
  endif()
endif()
message(STATUS "${CHECK} failed at ${NAMED} as it should")
