# Cross-compiles for Windows with Debian's MinGW-w64. KORVANE_ARCH is i686 for the shipped
# 32-bit launcher, x86_64 where only 64-bit Wine can run the results.
set(KORVANE_ARCH i686 CACHE STRING "Target processor: i686 or x86_64")
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${KORVANE_ARCH})

# The defaults make the shipped program. It uses the win32 thread model, which needs no thread
# library. The tests need the posix one: the win32 model of this compiler has no std::mutex,
# which GoogleTest uses. CMakePresets.json names the builds.
set(KORVANE_THREAD_MODEL win32 CACHE STRING "The compiler's thread model: win32 or posix")
set(BUILD_TESTING OFF CACHE BOOL "Build the tests (they need the posix thread model)")
set(CMAKE_C_COMPILER ${KORVANE_ARCH}-w64-mingw32-gcc-${KORVANE_THREAD_MODEL})
set(CMAKE_CXX_COMPILER ${KORVANE_ARCH}-w64-mingw32-g++-${KORVANE_THREAD_MODEL})
set(CMAKE_RC_COMPILER ${KORVANE_ARCH}-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KORVANE_ARCH}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
