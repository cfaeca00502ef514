# Options every target shares: standard, warnings, include root, sanitizers.
add_library(lv_options INTERFACE)
target_compile_features(lv_options INTERFACE cxx_std_20)
target_include_directories(lv_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(lv_options INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING QT_NO_FOREACH
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    LV_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
    LV_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    LV_VERSION_PATCH=${PROJECT_VERSION_PATCH})
target_compile_options(lv_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(LV_WERROR)
    target_compile_options(lv_options INTERFACE -Werror)
endif()
if(LV_SANITIZE)
    target_compile_options(lv_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(lv_options INTERFACE -fsanitize=address,undefined)
endif()
# lld links the large sanitized test programs in a third of GNU ld's time.
find_program(LV_LLD ld.lld)
if(LV_LLD)
    target_link_options(lv_options INTERFACE -fuse-ld=lld)
endif()

# Sources compile in batches (unity build) unless the user chose otherwise
# with CMAKE_UNITY_BUILD, which then sets every target's UNITY_BUILD.
# Batches of 16: each batch parses Qt and GoogleTest once, and a CI machine
# with few cores gains nothing from more, smaller batches.
function(lv_unity_by_default target)
    if(NOT DEFINED CMAKE_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
    endif()
    if(NOT DEFINED CMAKE_UNITY_BUILD_BATCH_SIZE)
        set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE 16)
    endif()
endfunction()

# lv_library(<name> SOURCES ... LINKS ...): one static library per folder;
# a folder without sources yet gives an interface library so links stay valid.
# Its sources compile in batches, as the tests' do (see lv_test).
function(lv_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    if(ARG_SOURCES)
        add_library(${name} STATIC ${ARG_SOURCES})
        target_link_libraries(${name} PUBLIC lv_options ${ARG_LINKS})
        lv_unity_by_default(${name})
        target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE lv_options ${ARG_LINKS})
    endif()
endfunction()

# lv_test(<name> SOURCES ... LINKS ...): a GoogleTest executable with the shared main.
# Its sources compile in batches (unity build): parsing Qt and GoogleTest once
# per batch instead of once per file is most of what the test build costs.
function(lv_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE lv_test_main ${ARG_LINKS})
    lv_unity_by_default(${name})
    # Fixtures in an anonymous namespace are fine; GCC warns about them only
    # when a batch includes the file instead of compiling it as the main one.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    lv_add_test_suites(${name})
endfunction()

# lv_add_test_suites(<name> [EACH_TEST_APART]): the tests of a GoogleTest
# program as CTest tests, found when the program is linked (a new TEST needs no
# change here): one process per suite, except the suites listed in
# LV_TESTS_APART (see cmake/LvTestSuites.cmake), and one per test with
# EACH_TEST_APART or LV_GROUP_TESTS=OFF. Grouped, every test copies the demo
# server the fixture step built once (tests/CMakeLists.txt).
function(lv_add_test_suites name)
    cmake_parse_arguments(ARG "EACH_TEST_APART" "" "" ${ARGN})
    set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
    string(REPLACE ";" "," apart "${LV_TESTS_APART}")
    if(ARG_EACH_TEST_APART OR NOT LV_GROUP_TESTS)
        set(apart "*")
    endif()
    set(environment "QT_QPA_PLATFORM=offscreen")
    set(fixtures "")
    if(LV_GROUP_TESTS)
        string(APPEND environment ",LV_FIXTURE_SERVER=${LV_FIXTURE_SERVER}")
        set(fixtures lv_fixture_server)
    endif()
    add_custom_command(TARGET ${name} POST_BUILD
        BYPRODUCTS "${ctest_file}"
        COMMAND "${CMAKE_COMMAND}"
            -D "TEST_EXECUTABLE=$<TARGET_FILE:${name}>"
            -D "CTEST_FILE=${ctest_file}"
            -D "WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
            -D "APART=${apart}"
            -D "ENVIRONMENT=${environment}"
            -D "FIXTURES=${fixtures}"
            -D "TIMEOUT=${LV_TEST_TIMEOUT}"
            -P "${PROJECT_SOURCE_DIR}/cmake/LvTestSuites.cmake"
        VERBATIM)
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
    file(WRITE "${include_file}"
        "if(EXISTS \"${ctest_file}\")\n"
        "  include(\"${ctest_file}\")\n"
        "else()\n"
        "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# lv_locale_run(<name> <locale> <filter>): the tests of a GoogleTest program
# that the filter picks run once more under a user's locale (pt_PT, en_US),
# as LANG and LC_ALL set it on a desktop. A name in the filter that matches
# none of the program's tests fails the run (scripts/run-filtered): gtest
# would pass it with nothing run.
function(lv_locale_run name locale filter)
    set(test ${name}.locale_${locale})
    add_test(NAME ${test}
        COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/run-filtered $<TARGET_FILE:${name}> "${filter}"
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set(environment "QT_QPA_PLATFORM=offscreen;LANG=${locale}.UTF-8;LC_ALL=${locale}.UTF-8")
    if(LV_GROUP_TESTS)
        list(APPEND environment "LV_FIXTURE_SERVER=${LV_FIXTURE_SERVER}")
        set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED lv_fixture_server)
    endif()
    set_tests_properties(${test} PROPERTIES TIMEOUT ${LV_TEST_TIMEOUT} ENVIRONMENT "${environment}")
endfunction()

# lv_sqlserver_locale_run(<name> <locale> [ALSO <filter>]): every test of the
# program that talks to the loopback listener, and those the ALSO filter picks,
# run once more under a user's locale. The list is read from the program's
# sources, so a new SQL Server test joins the run without being named.
function(lv_sqlserver_locale_run name locale)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "ALSO" "")
    get_target_property(sources ${name} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(TRANSFORM sources PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sources} "${PROJECT_SOURCE_DIR}/scripts/sqlserver-tests")
    execute_process(COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/scripts/sqlserver-tests" ${sources}
        OUTPUT_VARIABLE filter OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(filter STREQUAL "")
        message(FATAL_ERROR "${name}: none of its tests talks to the listener")
    endif()
    if(arg_ALSO)
        string(APPEND filter ":${arg_ALSO}")
    endif()
    lv_locale_run(${name} ${locale} "${filter}")
endfunction()

# lv_test_apart(<source>...): sources whose file-local helpers share a name
# with those of another source of the same program compile on their own.
function(lv_test_apart)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# lv_<name>_oracle: a cipher library as a reference for tests and benchmarks
# only; no library of the program links it.
function(lv_find_oracle name header)
    if(TARGET lv_${name}_oracle)
        return()
    endif()
    find_path(${name}_INCLUDE_DIR ${header} REQUIRED)
    find_library(${name}_LIBRARY NAMES ${ARGN} REQUIRED)
    add_library(lv_${name}_oracle INTERFACE)
    target_include_directories(lv_${name}_oracle SYSTEM INTERFACE ${${name}_INCLUDE_DIR})
    target_link_libraries(lv_${name}_oracle INTERFACE ${${name}_LIBRARY})
endfunction()

function(lv_find_cryptopp_oracle)
    lv_find_oracle(cryptopp cryptopp/cryptlib.h crypto++ cryptopp)
endfunction()

function(lv_find_mcrypt_oracle)
    lv_find_oracle(mcrypt mcrypt.h mcrypt)
endfunction()

# lv_unsanitized_test(<name> SOURCES ... LINKS ...): a GoogleTest executable
# built without the sanitizers, for tests that read the C library's own heap
# (resident memory after large jobs), which the sanitizers' allocator would
# stand in for. The program sources it needs are listed among its SOURCES.
function(lv_unsanitized_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests/support)
    target_compile_features(${name} PRIVATE cxx_std_20)
    target_compile_definitions(${name} PRIVATE $<TARGET_PROPERTY:lv_options,INTERFACE_COMPILE_DEFINITIONS>)
    target_compile_options(${name} PRIVATE -Wall -Wextra -Wpedantic -Wshadow $<$<BOOL:${LV_WERROR}>:-Werror>)
    target_link_libraries(${name} PRIVATE GTest::gtest_main ${ARG_LINKS})
    lv_unity_by_default(${name})
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    # Each test measures the resident memory of a process no other test has used.
    lv_add_test_suites(${name} EACH_TEST_APART)
endfunction()
