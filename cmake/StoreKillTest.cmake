# The kill test: a program of its own that runs the game many times on one
# data folder and SIGKILLs it (tests/kill/), registered as one CTest test.
# Kept out of orvo_tests, whose tests are quick and run one by one.
list(FILTER ORVO_TEST_SOURCES EXCLUDE REGEX "/tests/kill/")
# It kills whole processes: the thread sanitizer has nothing to look at there
# and slows each run so much that the kills no longer fit in the test's time.
if(CMAKE_CXX_FLAGS MATCHES "sanitize=thread")
  return()
endif()
add_executable(orvo_store_kill_test tests/kill/StoreKillTest.cpp)
target_include_directories(orvo_store_kill_test PRIVATE tests)
target_compile_options(orvo_store_kill_test PRIVATE ${ORVO_WARNINGS})
target_link_libraries(orvo_store_kill_test PRIVATE orvo_platform_internals SQLite::SQLite3 GTest::gtest_main)
target_compile_definitions(orvo_store_kill_test PRIVATE ORVO_EXE="$<TARGET_FILE:orvo>" ORVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(orvo_store_kill_test orvo)
add_test(NAME StoreKillTest COMMAND orvo_store_kill_test)
# Bounded: the test starts no run after 170 s (about 60 s on a quiet machine).
set_tests_properties(StoreKillTest PROPERTIES TIMEOUT 280)
# Silent sound and no configuration of the user's, as for the other tests.
set_tests_properties(StoreKillTest PROPERTIES ENVIRONMENT
  "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config")
