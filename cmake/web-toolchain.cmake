# The browser build: Debian's emscripten, with the libraries from scripts/build-web-deps.
# SKY_WEB_PREFIX names that prefix (the scripts pass it); SKY_WEB_TARGET is "page" (a site for the
# browser) or "node" (the headless game and tests, run by node with the real file system).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(SKY_WEB ON CACHE BOOL "Build for the browser" FORCE)
set(SKY_WEB_TARGET "page" CACHE STRING "page or node")
set(SKY_WEB_PREFIX "" CACHE PATH "Prefix of the web dependencies (scripts/build-web-deps)")
list(APPEND CMAKE_FIND_ROOT_PATH "${SKY_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${SKY_WEB_PREFIX}")
