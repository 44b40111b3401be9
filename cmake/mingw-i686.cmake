# Debian's mingw-w64 cross toolchain for 32-bit Windows, win32 thread model.
# No C++ threads are used, and unlike the POSIX model's runtime, a module
# built this way keeps no TLS index and no heap after it is unloaded.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(VELSOR_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER   ${VELSOR_TRIPLE}-gcc-win32)
set(CMAKE_CXX_COMPILER ${VELSOR_TRIPLE}-g++-win32)
set(CMAKE_RC_COMPILER  ${VELSOR_TRIPLE}-windres)
set(CMAKE_OBJDUMP      ${VELSOR_TRIPLE}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${VELSOR_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
