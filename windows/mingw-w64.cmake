# Cross-compiling for 64-bit Windows with MinGW-w64's posix-threads compilers (the win32-threads ones have no
# std::thread or std::mutex, which the module player uses).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(BRIXEL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BRIXEL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRIXEL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${BRIXEL_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${BRIXEL_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
