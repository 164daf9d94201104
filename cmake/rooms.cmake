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
# orvo_platform collects every room's objects and public headers: the game and
# the executables link it. orvo_platform_internals adds the rooms' private
# headers for the white-box tests, benchmarks and fuzz targets.

add_library(orvo_platform INTERFACE)
add_library(orvo_platform_internals INTERFACE)
set(ORVO_ROOMS "" CACHE INTERNAL "the engine's rooms, lowest first")
set(ORVO_ROOMS_DECLARED "")

function(orvo_room name)
  cmake_parse_arguments(ROOM "" "" "USES;HIDES;EXPOSES" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/src/platform/${name})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(orvo_${name} OBJECT ${sources})
  target_include_directories(orvo_${name} PUBLIC ${dir}/include)
  if(EXISTS ${dir}/private)
    target_include_directories(orvo_${name} PRIVATE ${dir}/private)
    target_include_directories(orvo_platform_internals INTERFACE ${dir}/private)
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
  # Object files do not travel along link edges: the final link gets every
  # room's objects, and the hidden libraries, from orvo_platform.
  target_link_libraries(orvo_platform INTERFACE orvo_${name})
  foreach(lib ${ROOM_HIDES})
    target_link_libraries(orvo_platform INTERFACE $<LINK_ONLY:${lib}>)
  endforeach()
  target_link_libraries(orvo_platform_internals INTERFACE ${ROOM_HIDES})
  target_sources(orvo_platform INTERFACE $<TARGET_OBJECTS:orvo_${name}>)
  list(APPEND ORVO_ROOMS_DECLARED ${name})
  set(ORVO_ROOMS_DECLARED ${ORVO_ROOMS_DECLARED} PARENT_SCOPE)
  set(ORVO_ROOMS ${ORVO_ROOMS} ${name} CACHE INTERNAL "")
endfunction()

orvo_room(math)
orvo_room(base    USES math
                  EXPOSES Threads::Threads
                  HIDES spdlog::spdlog fmt::fmt SDL2::SDL2)
orvo_room(content USES base math
                  EXPOSES nlohmann_json::nlohmann_json)
orvo_room(physics USES base math content
                  HIDES PkgConfig::BULLET)
orvo_room(graphics USES base math content
                  HIDES PkgConfig::STB)
orvo_room(audio   USES base math content
                  HIDES OpenAL::OpenAL PkgConfig::SNDFILE ${CMAKE_DL_LIBS})
orvo_room(ui      USES base math content graphics)
orvo_room(input   USES base math ui)
orvo_room(store   USES base
                  HIDES SQLite::SQLite3)
orvo_room(sdk     USES base math content graphics ui store)
orvo_room(cloud   USES base content store
                  HIDES PkgConfig::HTTPLIB SQLite::SQLite3)
orvo_room(render  USES base math content physics graphics ui
                  HIDES PkgConfig::EPOXY PkgConfig::STB)
orvo_room(desktop USES base math input
                  HIDES SDL2::SDL2 PkgConfig::EPOXY)

target_compile_definitions(orvo_base PUBLIC
  ORVO_DEVELOPMENT_BUILD=$<BOOL:${ORVO_DEVELOPMENT_BUILD}>
  ORVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(orvo_platform_internals INTERFACE orvo_platform)

# Until the backend seam: the renderer still draws into the desktop window.
target_link_libraries(orvo_render PRIVATE orvo_desktop)
