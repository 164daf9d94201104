# orvo_headless_tests: the engine and the game on the headless backend, in a
# program that links no SDL, no GL and no OpenAL (orvo_platform_headless
# leaves the render and desktop rooms out). Its tests run the game's frames
# and check that none of those libraries is even loaded.
file(GLOB ORVO_HEADLESS_TEST_SOURCES CONFIGURE_DEPENDS tests/headless/*.cpp)
add_executable(orvo_headless_tests ${ORVO_HEADLESS_TEST_SOURCES})
target_include_directories(orvo_headless_tests PRIVATE tests src/platform/headless/include)
target_compile_options(orvo_headless_tests PRIVATE ${ORVO_WARNINGS})
# httplib only for the test's own loopback server.
target_link_libraries(orvo_headless_tests PRIVATE orvo_game orvo_platform_headless PkgConfig::HTTPLIB GTest::gtest_main)
gtest_discover_tests(orvo_headless_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "ORVO_CONTENT=${CMAKE_SOURCE_DIR}/content")
