# Shared part of the mingw-w64 toolchain files: the POSIX-threads variants of
# the compilers (the plain names lack std::mutex), the target's own sysroot and
# the libraries that scripts/windows_deps.sh cross-builds, and Wine to run
# what the build makes (CTest and gtest_discover_tests go through it).
#   TOLVAR_MINGW_TRIPLE   set by the including file
#   TOLVAR_MINGW_DEPS     where scripts/windows_deps.sh installed its builds
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${TOLVAR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOLVAR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TOLVAR_MINGW_TRIPLE}-windres)

if(NOT TOLVAR_MINGW_DEPS)
  if(DEFINED ENV{TOLVAR_MINGW_DEPS})
    set(TOLVAR_MINGW_DEPS $ENV{TOLVAR_MINGW_DEPS})
  else()
    set(TOLVAR_MINGW_DEPS /var/cache/tolvar/mingw-w64)
  endif()
endif()
set(TOLVAR_MINGW_PREFIX ${TOLVAR_MINGW_DEPS}/${TOLVAR_MINGW_TRIPLE})
# try_compile projects read this file again: hand them the same folders.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TOLVAR_MINGW_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${TOLVAR_MINGW_TRIPLE} ${TOLVAR_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config sees only the cross-built libraries, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} ${TOLVAR_MINGW_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Every PE file carries its C and C++ runtimes, so it runs under Wine (or on
# Windows) without the toolchain's folders on the search path.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

