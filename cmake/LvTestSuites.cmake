# Run after a GoogleTest program is linked: lists its tests and writes the
# CTest file that runs them, one process per suite. A sanitized process costs
# a few tenths of a second to start and to check its leaks at the end, more
# than most tests take; the suites' tests do not depend on their order (they pass
# shuffled). The suites named in APART keep one process per test; APART=*
# gives every test a process of its own. Every entry is stopped after TIMEOUT
# seconds, so that a hang names its suite.
#   -D TEST_EXECUTABLE=... -D CTEST_FILE=... -D WORKING_DIR=... -D TIMEOUT=<seconds>
#   -D APART=<suite>,...|* -D ENVIRONMENT=<name=value>,... -D FIXTURES=<name>,...

cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" apart "${APART}")

execute_process(
    COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${WORKING_DIR}"
    TIMEOUT 60
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${output}\n${errors}")
endif()

# "Suite." opens a suite ("  # TypeParam = ..." may follow); "  Name" is one of
# its tests ("  # GetParam() = ..." may follow).
string(REPLACE ";" "\\;" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(suites)
set(suite)
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
        set(suite "${CMAKE_MATCH_1}")
        list(APPEND suites "${suite}")
        set(tests_of_${suite})
        # A typed suite's CTest name shows its type: "Suite<Type>".
        set(name_of_${suite} "${suite}")
        if(line MATCHES "^([^ ]*)/[0-9]+\\. +# TypeParam = (.*)$")
            set(name_of_${suite} "${CMAKE_MATCH_1}<${CMAKE_MATCH_2}>")
        endif()
    elseif(suite AND line MATCHES "^  ([^ ]+)")
        list(APPEND tests_of_${suite} "${CMAKE_MATCH_1}")
    endif()
endforeach()

string(REPLACE "," ";" environment "${ENVIRONMENT}")
set(shared "WORKING_DIRECTORY [==[${WORKING_DIR}]==] ENVIRONMENT [==[${environment}]==] TIMEOUT ${TIMEOUT}")
if(FIXTURES)
    string(REPLACE "," ";" fixtures "${FIXTURES}")
    string(APPEND shared " FIXTURES_REQUIRED [==[${fixtures}]==]")
endif()
# Skipped only when every test the process ran skipped itself and gtest's
# summary ends the output, so that neither a failure beside a skipped test nor
# one reported at exit (a leak) hides behind the skip.
set(skipped "\\[  PASSED  \\] 0 tests\\.\n(\\[  SKIPPED \\][^\n]*\n)*$")

set(script "")
# A test asked for by its name runs even when disabled (ctest then leaves it
# out); a suite's filter leaves its disabled tests out, as gtest does.
function(add name filter disabled)
    set(also_disabled " --gtest_also_run_disabled_tests")
    if(filter MATCHES "\\*$")
        set(also_disabled "")
    endif()
    string(APPEND script
        "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==]${also_disabled})\n"
        "set_tests_properties([==[${name}]==] PROPERTIES ${shared} SKIP_REGULAR_EXPRESSION [==[${skipped}]==]")
    if(disabled)
        string(APPEND script " DISABLED TRUE")
    endif()
    string(APPEND script ")\n")
    set(script "${script}" PARENT_SCOPE)
endfunction()

foreach(suite IN LISTS suites)
    # "Suite/0" for a typed suite, "Prefix/Suite" for an instantiated one.
    string(REGEX REPLACE "/[0-9]+$" "" bare "${suite}")
    string(REGEX REPLACE "^.*/" "" bare "${bare}")
    if(APART STREQUAL "*" OR bare IN_LIST apart)
        foreach(test IN LISTS tests_of_${suite})
            set(disabled FALSE)
            if(suite MATCHES "^DISABLED_" OR test MATCHES "^DISABLED_")
                set(disabled TRUE)
            endif()
            add("${name_of_${suite}}.${test}" "${suite}.${test}" ${disabled})
        endforeach()
    else()
        # A disabled test is listed apart, as ctest shows it.
        set(enabled)
        foreach(test IN LISTS tests_of_${suite})
            if(suite MATCHES "^DISABLED_" OR test MATCHES "^DISABLED_")
                add("${name_of_${suite}}.${test}" "${suite}.${test}" TRUE)
            else()
                list(APPEND enabled "${test}")
            endif()
        endforeach()
        if(enabled)
            add("${name_of_${suite}}" "${suite}.*" FALSE)
        endif()
    endif()
endforeach()

file(WRITE "${CTEST_FILE}" "${script}")
