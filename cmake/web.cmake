# The web build (emscripten): the targets the desktop build finds on the
# system, made from the cache that tools/web-deps.sh fills from Debian's
# source packages (SDL 2, Bullet, SQLite, libsndfile), emscripten's own
# OpenAL and GLES 3, and the header-only Debian libraries through a folder of
# links. Configured by `make web` (emcmake); see tools/web-deps.sh.

set(ORVO_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "Cache of the web build's libraries")
set(ORVO_WEB_PREFIX "${ORVO_WEB_DEPS}/prefix")
if(NOT EXISTS "${ORVO_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${ORVO_WEB_DEPS}: run tools/web-deps.sh (make web does)")
endif()

# Exceptions are part of the engine's contract (content errors, hooks that throw).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The standard float to_chars, which this libc++ lacks.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/web/native/shims/WebCharconv.h>")

function(orvo_web_target name)
  cmake_parse_arguments(T "" "" "INCLUDES;LIBS;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${T_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${T_LIBS}"
    INTERFACE_COMPILE_DEFINITIONS "${T_DEFINES}"
    INTERFACE_LINK_OPTIONS "${T_OPTIONS}")
endfunction()

set(_links "${ORVO_WEB_DEPS}/include")
# As /usr/include is on the desktop: the header-only libraries are seen by
# every target.
include_directories(SYSTEM "${_links}")
set(_shims "${CMAKE_SOURCE_DIR}/web/native/shims")
orvo_web_target(SDL2::SDL2 INCLUDES "${ORVO_WEB_PREFIX}/include;${ORVO_WEB_PREFIX}/include/SDL2"
                LIBS "${ORVO_WEB_PREFIX}/lib/libSDL2.a")
orvo_web_target(OpenAL::OpenAL INCLUDES "${_shims}" OPTIONS "-lopenal")
orvo_web_target(SQLite::SQLite3 INCLUDES "${ORVO_WEB_PREFIX}/include" LIBS "${ORVO_WEB_PREFIX}/lib/libsqlite3.a")
orvo_web_target(nlohmann_json::nlohmann_json INCLUDES "${_links}")
orvo_web_target(fmt::fmt INCLUDES "${_links}" DEFINES "FMT_HEADER_ONLY=1")
orvo_web_target(spdlog::spdlog INCLUDES "${_links}" DEFINES "SPDLOG_FMT_EXTERNAL=1" LIBS "fmt::fmt")
orvo_web_target(CLI11::CLI11 INCLUDES "${_links}")
orvo_web_target(Threads::Threads)
orvo_web_target(PkgConfig::EPOXY INCLUDES "${_shims}" OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
orvo_web_target(PkgConfig::BULLET INCLUDES "${ORVO_WEB_PREFIX}/include/bullet"
                LIBS "${ORVO_WEB_PREFIX}/lib/libBulletDynamics.a;${ORVO_WEB_PREFIX}/lib/libBulletCollision.a;${ORVO_WEB_PREFIX}/lib/libLinearMath.a")
orvo_web_target(PkgConfig::SNDFILE INCLUDES "${ORVO_WEB_PREFIX}/include" LIBS "${ORVO_WEB_PREFIX}/lib/libsndfile.a")
orvo_web_target(PkgConfig::STB INCLUDES "${_links}")
# No cpp-httplib in a browser: the remote configuration goes through fetch.
orvo_web_target(PkgConfig::HTTPLIB)

# The desktop's launcher main, which the web one stands in for.
set(ORVO_WEB_REPLACED src/app/main.cpp)

# Swaps the desktop-only sources of `var` for the web ones under `web_dir`.
function(orvo_web_sources var web_dir)
  set(list ${${var}})
  foreach(f ${ORVO_WEB_REPLACED})
    list(REMOVE_ITEM list "${CMAKE_SOURCE_DIR}/${f}")
  endforeach()
  file(GLOB web CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${web_dir}/*.cpp)
  list(APPEND list ${web})
  set(${var} ${list} PARENT_SCOPE)
endfunction()

# The page's files: orvo.js, orvo.wasm and orvo.data (the content, fonts
# included).
function(orvo_web_executable target)
  set(preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content")
  target_link_options(${target} PRIVATE
    ${preload}
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    -lidbfs.js
    -sFORCE_FILESYSTEM=1
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=[FS]"
    "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_orvo_web_fetch_done]")
  # The web launcher talks to its backend (the run's end, the storage).
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/web/include)
  # Debian's stb implementations are a native library, and this libc++ has
  # no float to_chars: both are compiled here from source.
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/web/native/StbImplementations.cpp
                                   ${CMAKE_SOURCE_DIR}/web/native/WebCharconv.cpp)
  target_link_libraries(${target} PRIVATE PkgConfig::STB)
  set_target_properties(${target} PROPERTIES SUFFIX ".js"
    LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")
endfunction()
