# `cmake --install build/<preset> --prefix DIR`: the game in DIR/bin, its
# content (fonts included) in DIR/share/orvo-football, where the installed
# program looks for it next to itself; the licences in DIR/share/doc.
# The two folders are fixed: the program finds its content as
# <its folder>/../share/orvo-football (see Application::DefaultContentPath).
install(TARGETS orvo RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION share/orvo-football)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/CHANGELOG.md
        DESTINATION share/doc/orvo-football)

# A run from the build tree finds the source tree's content through this
# link beside the program; nothing of the source path is built into it.
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/content ${CMAKE_BINARY_DIR}/content SYMBOLIC)
