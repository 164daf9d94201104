# The ladder's proof: the autoplay bot plays every layout from a fresh start
# (three tries each, side by side) and the check fails naming any layout no
# try won. Each try is a separate run of the game, so it sits beside the
# kill test rather than inside orvo_tests.
add_test(NAME LayoutProof COMMAND orvo --check-content --prove-layouts)
set_tests_properties(LayoutProof PROPERTIES TIMEOUT 280
  ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config")
