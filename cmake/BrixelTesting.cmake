# brixel_add_gtest(target [PROPERTY VALUE]...): registers a GoogleTest binary with ctest, with the environment
# every test needs; further test properties (TIMEOUT 120, LABELS e2e, ...) may follow the target. Each test's
# name starts with its binary's name less a `_tests` or `_test` ending, and a dot (`model.BoardTest.Deal`,
# `e2e.GameTest.Starts`), so that `ctest -R '^model\.'` picks out one binary and a failure says where it ran.
include(GoogleTest)

# The install and package tests lay out installed trees here, for the end-to-end tests of the installed game.
set(BRIXEL_INSTALL_TEST_DIR ${CMAKE_BINARY_DIR}/install-test)

set(BRIXEL_TEST_ENVIRONMENT
    "BRIXEL_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    "BRIXEL_RUN_DIR=${BRIXEL_RUN_DIR}"
    "BRIXEL_TESTDATA_DIR=${CMAKE_SOURCE_DIR}/../shared/testdata"
    "BRIXEL_INSTALL_TEST_DIR=${BRIXEL_INSTALL_TEST_DIR}"
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

# What every test runs under: a private home folder (testing/private_home.sh, made and removed around each
# test) and the environment above. Tests registered with add_test put it before their command.
set(BRIXEL_TEST_LAUNCHER ${CMAKE_SOURCE_DIR}/testing/private_home.sh env ${BRIXEL_TEST_ENVIRONMENT})

function(brixel_add_gtest target)
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  # The environment goes in through the launcher: a list-valued ENVIRONMENT property does not
  # survive test discovery at test time in this CMake.
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR ${BRIXEL_TEST_LAUNCHER})
  string(REGEX REPLACE "_tests?$" "" prefix "${target}")
  gtest_discover_tests(${target}
    TEST_PREFIX "${prefix}."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 30
    PROPERTIES ${ARGN})
endfunction()
