# cmake -DPYTHON=<python> -DCHECK=<check_format.py> -DROOT=<tree> -DTOOLS=<folder> -DCI=<value> -DEXPECT=<code>
#       -P FormatterFixture.cmake
# Runs the layout check with TOOLS as the only program folder, in CI when
# CI is not empty, and expects its exit code.
# The interpreter itself, not a launcher that looks for it on the PATH.
execute_process(COMMAND ${PYTHON} -c "import sys; print(sys.executable)" OUTPUT_VARIABLE PYTHON
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(ENV{PATH} "${TOOLS}")
set(ENV{CI} "${CI}")
unset(ENV{VORLIGN_REQUIRE_FORMATTER})
execute_process(COMMAND ${PYTHON} ${CHECK} ${ROOT} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result STREQUAL "${EXPECT}")
  message(FATAL_ERROR "the layout check ended with ${result}, not ${EXPECT}:\n${out}")
endif()
message(STATUS "the layout check ended with ${EXPECT} as it should:\n${out}")
