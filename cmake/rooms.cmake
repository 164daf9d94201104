# The engine's rooms: one OBJECT library per folder of src/platform.
#
#   src/platform/<room>/include/platform/Name.h   what other rooms and the game may include
#   src/platform/<room>/private/platform/Name.h   what only the room itself (and the tests) use
#   src/platform/<room>/Name.cpp                  the room's sources
#
# A room names the rooms it uses (USES: only rooms declared before it, so the
# graph has no cycle and no upward arrow) and the libraries it hides (HIDES,
# linked privately: their headers reach no other room). Object libraries so
# that self-registering components always get linked.
#
# The host is reached through one seam (platform/Backend.h) with one backend
# per build, ORVO_BACKEND:
#   desktop   (default) SDL2 window and GL renderer, OpenAL, SDL rumble
#   headless  no SDL, no GL, no OpenAL: rooms render and desktop are not linked
#
# orvo_engine          the game-facing rooms' public headers (what game code compiles against)
# orvo_platform        orvo_engine plus every object of the rooms and the backend of this build
# orvo_platform_headless  the same with the headless backend, whatever ORVO_BACKEND says
# orvo_platform_internals orvo_platform plus the rooms' private headers and hidden libraries,
#                      for the white-box tests, benchmarks and fuzz targets

#   web       (emscripten only: make web) WebGL 2 through SDL's emscripten video,
#             OpenAL on Web Audio, IndexedDB storage, the browser's frame loop
if(EMSCRIPTEN)
  set(ORVO_BACKEND web CACHE STRING "The host backend of this build: web under emscripten")
  if(NOT ORVO_BACKEND STREQUAL "web")
    message(FATAL_ERROR "an emscripten build has the web backend only, not \"${ORVO_BACKEND}\"")
  endif()
  set(ORVO_BACKENDS web)
else()
  set(ORVO_BACKEND desktop CACHE STRING "The host backend of this build: desktop or headless")
  set_property(CACHE ORVO_BACKEND PROPERTY STRINGS desktop headless)
  if(NOT ORVO_BACKEND MATCHES "^(desktop|headless)$")
    message(FATAL_ERROR "ORVO_BACKEND must be desktop or headless, not \"${ORVO_BACKEND}\"")
  endif()
  set(ORVO_BACKENDS headless desktop)
endif()

set(ORVO_ROOMS_DECLARED "")

function(orvo_room name)
  cmake_parse_arguments(ROOM "" "" "USES;HIDES;EXPOSES;SKIPS" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/src/platform/${name})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(skipped ${ROOM_SKIPS})
    list(REMOVE_ITEM sources ${dir}/${skipped})
  endforeach()
  add_library(orvo_${name} OBJECT ${sources})
  target_include_directories(orvo_${name} PUBLIC ${dir}/include)
  if(EXISTS ${dir}/private)
    target_include_directories(orvo_${name} PRIVATE ${dir}/private)
  endif()
  target_compile_options(orvo_${name} PRIVATE ${ORVO_WARNINGS})
  if(ORVO_BUILD_FUZZ)
    target_compile_options(orvo_${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  foreach(used ${ROOM_USES})
    if(NOT used IN_LIST ORVO_ROOMS_DECLARED)
      message(FATAL_ERROR "room ${name} uses ${used}, which is not a room below it")
    endif()
    target_link_libraries(orvo_${name} PUBLIC orvo_${used})
  endforeach()
  target_link_libraries(orvo_${name} PUBLIC ${ROOM_EXPOSES} PRIVATE ${ROOM_HIDES})
  set_property(TARGET orvo_${name} PROPERTY ORVO_HIDES "${ROOM_HIDES}")
  list(APPEND ORVO_ROOMS_DECLARED ${name})
  set(ORVO_ROOMS_DECLARED ${ORVO_ROOMS_DECLARED} PARENT_SCOPE)
endfunction()

# Lowest first.
orvo_room(math)
# fmt is public: platform/Log.h formats the game's lines with it (spdlog,
# which writes them, stays hidden).
orvo_room(base     USES math
                   EXPOSES Threads::Threads fmt::fmt
                   HIDES spdlog::spdlog)
orvo_room(content  USES base math
                   EXPOSES nlohmann_json::nlohmann_json)
orvo_room(physics  USES base math content
                   HIDES PkgConfig::BULLET)
orvo_room(graphics USES base math content
                   HIDES PkgConfig::STB)
orvo_room(audio    USES base content
                   HIDES PkgConfig::SNDFILE)
orvo_room(ui       USES base math content graphics)
orvo_room(input    USES base math ui)
orvo_room(store    USES base
                   HIDES SQLite::SQLite3)
orvo_room(sdk      USES base math content graphics ui store)
orvo_room(cloud    USES base content store)
orvo_room(render   USES base math content physics graphics ui
                   HIDES PkgConfig::EPOXY)
if(NOT EMSCRIPTEN)
orvo_room(headless USES base
                   HIDES PkgConfig::HTTPLIB)
orvo_room(desktop  USES base math input render headless
                   HIDES SDL2::SDL2 OpenAL::OpenAL ${CMAKE_DL_LIBS})
else()
  # The browser has SDL, GL ES and OpenAL too: the desktop room's window, its
  # renderer drawing and its sound device serve the web backend. Its own
  # backend (built on the headless one, whose HTTP is httplib) stays out.
  orvo_room(desktop USES base math input render
                    HIDES SDL2::SDL2 OpenAL::OpenAL
                    SKIPS DesktopBackend.cpp)
  orvo_room(web     USES base math input render desktop)
  # It opens the desktop room's window and sound device, which are that
  # room's private classes.
  target_include_directories(orvo_web PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/desktop/private)
endif()

target_compile_definitions(orvo_base PUBLIC
  ORVO_DEVELOPMENT_BUILD=$<BOOL:${ORVO_DEVELOPMENT_BUILD}>)

# The rooms the game sees; the backends' rooms serve it through the seam.
# A new backend <name> is a room src/platform/<name> (declared above), its
# src/platform/<name>/build/BuildBackend.cpp, a list here and a value of
# ORVO_BACKEND.
set(ORVO_ENGINE_ROOMS math base content physics graphics audio ui input store sdk cloud)
set(ORVO_BACKEND_ROOMS_headless headless)
set(ORVO_BACKEND_ROOMS_desktop render headless desktop)
set(ORVO_BACKEND_ROOMS_web render desktop web)
# A headless build does not even compile the rooms it does not link.
if(ORVO_BACKEND STREQUAL "headless")
  set_target_properties(orvo_render orvo_desktop PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()

add_library(orvo_engine INTERFACE)
foreach(room ${ORVO_ENGINE_ROOMS})
  target_link_libraries(orvo_engine INTERFACE orvo_${room})
endforeach()

# One object per backend: the factory of the build's backend.
foreach(backend ${ORVO_BACKENDS})
  add_library(orvo_build_${backend} OBJECT src/platform/${backend}/build/BuildBackend.cpp)
  if(NOT backend STREQUAL ORVO_BACKEND AND NOT backend STREQUAL "headless")
    set_target_properties(orvo_build_${backend} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
  target_compile_options(orvo_build_${backend} PRIVATE ${ORVO_WARNINGS})
  target_link_libraries(orvo_build_${backend} PRIVATE orvo_${backend})
endforeach()

# Object files do not travel along link edges: an executable gets every
# room's objects, and the hidden libraries for its final link, from here.
function(orvo_platform_target target backend)
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE orvo_engine)
  target_sources(${target} INTERFACE $<TARGET_OBJECTS:orvo_build_${backend}>)
  foreach(room ${ORVO_ENGINE_ROOMS} ${ORVO_BACKEND_ROOMS_${backend}})
    target_sources(${target} INTERFACE $<TARGET_OBJECTS:orvo_${room}>)
    get_property(hides TARGET orvo_${room} PROPERTY ORVO_HIDES)
    foreach(lib ${hides})
      target_link_libraries(${target} INTERFACE $<LINK_ONLY:${lib}>)
    endforeach()
  endforeach()
endfunction()

orvo_platform_target(orvo_platform ${ORVO_BACKEND})
if(NOT EMSCRIPTEN)
  orvo_platform_target(orvo_platform_headless headless)
endif()

add_library(orvo_platform_internals INTERFACE)
target_link_libraries(orvo_platform_internals INTERFACE orvo_platform)
foreach(room ${ORVO_ROOMS_DECLARED})
  if(EXISTS ${CMAKE_SOURCE_DIR}/src/platform/${room}/private)
    target_include_directories(orvo_platform_internals INTERFACE ${CMAKE_SOURCE_DIR}/src/platform/${room}/private)
  endif()
  if(room IN_LIST ORVO_ENGINE_ROOMS OR room IN_LIST ORVO_BACKEND_ROOMS_${ORVO_BACKEND})
    target_link_libraries(orvo_platform_internals INTERFACE orvo_${room})
    get_property(hides TARGET orvo_${room} PROPERTY ORVO_HIDES)
    target_link_libraries(orvo_platform_internals INTERFACE ${hides})
  endif()
endforeach()
