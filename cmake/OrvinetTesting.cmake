include(GoogleTest)

# orvinet_add_test(NAME [GUI] SOURCES ... LIBS ...): one GoogleTest program registered with CTest.
# GUI tests get a main that creates a QApplication. Every test runs offscreen and with its own
# configuration and home folders, so no test can reach the user's real settings.
function(orvinet_add_test name)
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_GUI)
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/guitestmain.cpp)
        target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Test)
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    target_link_libraries(${name} PRIVATE orvinet_testsupport ${ARG_LIBS} GTest::gtest)
    target_compile_features(${name} PRIVATE cxx_std_20)
    set(test_home ${CMAKE_BINARY_DIR}/test-home/${name})
    file(MAKE_DIRECTORY ${test_home}/config)
    # The tests' variables: gtest_discover_tests would split a list given as its ENVIRONMENT
    # property into more property names and values, so that only the first variable reached the
    # tests. It runs every test (and its listing) through the target's emulator command instead,
    # which env(1) makes the list of variables.
    find_program(ORVINET_ENV env REQUIRED)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
        "${ORVINET_ENV};QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${test_home}/config;HOME=${test_home};ASAN_OPTIONS=detect_leaks=1")
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        DISCOVERY_MODE PRE_TEST)
endfunction()
