# The browser build (configured through emcmake): the WebAssembly compiler has its own system root, so the
# few things the desktop finds through packages are set up here.

# nlohmann-json is headers only: the distribution's copy serves the browser build as it is.
find_path(LUDO_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT LUDO_JSON_INCLUDE)
    message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev (scripts/setup.sh --web)")
endif()
# Only its own folder is shown to the compiler, never the rest of the system's headers.
set(LUDO_JSON_SHIM ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${LUDO_JSON_SHIM})
file(CREATE_LINK ${LUDO_JSON_INCLUDE}/nlohmann ${LUDO_JSON_SHIM}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${LUDO_JSON_SHIM})

# The page runs on one thread: nothing to link for threads.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The tasks' symmetric transfer needs guaranteed tail calls. Only those: this compiler's other tail calls may
# pass a struct by value from a stack frame they have already given up, which corrupts the value.
add_compile_options(-mtail-call -fno-optimize-sibling-calls)
# Its libc++ has only the experimental coroutine header, which this compiler calls deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)

set(ENABLE_TESTS OFF CACHE BOOL "" FORCE)
set(ENABLE_BENCHMARKS OFF CACHE BOOL "" FORCE)
set(ENABLE_FUZZERS OFF CACHE BOOL "" FORCE)
set(ENABLE_SANITIZERS OFF CACHE BOOL "" FORCE)
