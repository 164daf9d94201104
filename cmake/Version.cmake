# The version and git revision the program reports (`orvo --version`).
# The revision is read at every build, not at configure time, so that a
# binary never names a commit older than the one it was built from; the
# header is only rewritten when the text changes.
set(ORVO_VERSION_HEADER ${CMAKE_BINARY_DIR}/generated/OrvoVersion.h)
add_custom_target(orvo_version
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${ORVO_VERSION_HEADER}
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/WriteVersion.cmake
  BYPRODUCTS ${ORVO_VERSION_HEADER}
  COMMENT "Reading the git revision"
  VERBATIM)
add_dependencies(orvo orvo_version)
target_include_directories(orvo PRIVATE ${CMAKE_BINARY_DIR}/generated)
