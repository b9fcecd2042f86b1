# 32-bit Windows (the RTAS side): cmake --preset win32
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TOLVAR_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
