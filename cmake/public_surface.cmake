# Game code reaches only the rooms' public headers. Each probe is one line
# that includes an engine header, compiled with the game's own include
# directories: a room's private header must not be found, a public one must
# compile. The probes are built by the tests, not by the default build.
set(ORVO_PRIVATE_PROBES ShaderProgram TextureCache GlyphAtlas FontFace MeshPass PhysicsBody PhysicsWorld
    AudioSystem RemoteConfigHttp OpenALSoundDevice DesktopWindow)
set(ORVO_PUBLIC_PROBES Rigidbody Canvas Tween Backend HostWindow PlayerPrefs FirebaseAnalytics)
foreach(name ${ORVO_PRIVATE_PROBES} ${ORVO_PUBLIC_PROBES})
  set(probe ${CMAKE_BINARY_DIR}/surface_probes/${name}.cpp)
  file(CONFIGURE OUTPUT ${probe} CONTENT "#include \"platform/${name}.h\"\n")
  add_library(orvo_surface_probe_${name} OBJECT EXCLUDE_FROM_ALL ${probe})
  target_include_directories(orvo_surface_probe_${name} PRIVATE $<TARGET_PROPERTY:orvo_game,INCLUDE_DIRECTORIES>)
  target_compile_definitions(orvo_surface_probe_${name} PRIVATE $<TARGET_PROPERTY:orvo_game,COMPILE_DEFINITIONS>)
  add_test(NAME PublicSurface.${name}
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target orvo_surface_probe_${name})
  # One build of the tree at a time.
  set_tests_properties(PublicSurface.${name} PROPERTIES RESOURCE_LOCK orvo_build_tree)
  if(name IN_LIST ORVO_PRIVATE_PROBES)
    set_tests_properties(PublicSurface.${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "platform/${name}\\.h: No such file or directory")
  endif()
endforeach()

# The rooms' graph from the include lines: no upward arrow, no room used
# without naming it, no library header in two rooms.
find_program(ORVO_PYTHON python3)
if(ORVO_PYTHON)
  add_test(NAME RoomGraph COMMAND ${ORVO_PYTHON} ${CMAKE_SOURCE_DIR}/tools/room_graph.py)
endif()
