# Cross-compiles for Windows with Debian's MinGW-w64. KORVANE_ARCH is i686 for the shipped
# 32-bit launcher, x86_64 where only 64-bit Wine can run the results.
set(KORVANE_ARCH i686 CACHE STRING "Target processor: i686 or x86_64")
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${KORVANE_ARCH})

# The posix thread model: the win32 one of this compiler has no std::mutex, which GoogleTest needs.
set(CMAKE_C_COMPILER ${KORVANE_ARCH}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVANE_ARCH}-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${KORVANE_ARCH}-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KORVANE_ARCH}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
