# The browser build's libraries, under the same target names the native build finds on the
# system, so no module's CMakeLists changes. Included instead of the native look-ups.
if(NOT SKY_WEB_PREFIX OR NOT EXISTS "${SKY_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "SKY_WEB_PREFIX must name the prefix printed by scripts/build-web-deps")
endif()

# emscripten's JavaScript passes need Debian's acorn, which a node from elsewhere does not search.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Every object shares one memory with the worker threads.
set(SKY_WEB_FLAGS -pthread -mtail-call)
add_compile_options(${SKY_WEB_FLAGS})
# The standard library of emscripten 3.1.6 misses a few C++20 pieces; web/compat fills them.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)

# Header-only libraries come from the machine's own packages, through links so that /usr/include
# (the host's C library) never reaches the wasm compiler.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
foreach(dir glm nlohmann stb)
  if(NOT EXISTS ${host_headers}/${dir})
    file(MAKE_DIRECTORY ${host_headers})
    file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
target_include_directories(glm::glm SYSTEM INTERFACE ${host_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${host_headers})
add_library(stb INTERFACE)
target_include_directories(stb SYSTEM INTERFACE ${host_headers}/stb)

set(P ${SKY_WEB_PREFIX})
add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE ${P}/include ${P}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${P}/lib/libSDL2.a)
add_library(PkgConfig::SDL2_MIXER INTERFACE IMPORTED GLOBAL)
target_link_libraries(PkgConfig::SDL2_MIXER INTERFACE ${P}/lib/libSDL2_mixer.a PkgConfig::SDL2)
set(SDL2_MIXER_INCLUDE_DIRS ${P}/include/SDL2)
# WebGL 2 is OpenGL ES 3.0; emscripten's own headers and library.
add_library(PkgConfig::GLES INTERFACE IMPORTED GLOBAL)
target_link_options(PkgConfig::GLES INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(PkgConfig::BULLET INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${P}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${P}/lib/libBulletDynamics.a
                      ${P}/lib/libBulletCollision.a ${P}/lib/libLinearMath.a)
add_library(recast_detour INTERFACE)
target_include_directories(recast_detour SYSTEM INTERFACE ${P}/include/recastnavigation)
target_link_libraries(recast_detour INTERFACE ${P}/lib/libRecast.a ${P}/lib/libDetour.a)
set(DETOUR_CROWD_LIBRARY ${P}/lib/libDetourCrowd.a CACHE FILEPATH "" FORCE)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
target_link_options(Threads::Threads INTERFACE -pthread)

# Node runs the headless game and tests against the real file system; the page packs the assets
# into its bundle, mounted at /assets.
if(SKY_WEB_TARGET STREQUAL "node")
  # Synchronous start-up: the async path of emscripten 3.1.6 fetch()es the wasm, which node's fetch
  # refuses for a file path.
  add_link_options(-sNODERAWFS=1 -sENVIRONMENT=node,worker -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
  # GoogleTest from its Debian source package (libgtest-dev ships the sources).
  if(SKY_BUILD_TESTS)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)  # GTest:: targets
  endif()
else()
  set(SKY_ASSETS_DIR "/assets")
endif()
# Thread pool: workers started with the page, before main, as many as the game may run at once
# (navigation build threads, the level's background build, the start-up workers).
add_link_options(-pthread -sPTHREAD_POOL_SIZE=8 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
                 -sMALLOC=dlmalloc)
