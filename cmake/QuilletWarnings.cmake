# The one place where the project's warning flags are decided; every target calls it.
function(quillet_apply_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion)
  if(QUILLET_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Adds a GoogleTest executable for one folder of tests and registers its cases with CTest;
# each of them runs between the checks that the machine's installed Quillet stays as it is
# (tests/CMakeLists.txt).
function(quillet_add_test_suite name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} quillet_testsupport GTest::gtest GTest::gtest_main)
  quillet_apply_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
                       FIXTURES_REQUIRED quillet_system_state)
endfunction()
