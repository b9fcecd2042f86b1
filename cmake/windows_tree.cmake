# What a Windows tree (presets win32 and win64) does apart from a Linux tree.
# The sources are the same; the differences are the build's:
#  - GoogleTest is compiled from Debian's source with the tree's toolchain;
#  - tolvar_win32 names the system's kernel32, user32 and gdi32 (our Win32
#    subset for POSIX is not built, and its headers stay off the include
#    path) plus the test hooks of platform/win32_testing over the real API;
#  - exports come from .def files (tolvar_exports);
#  - every program runs under Wine in the tree's own prefix, and the DLLs
#    that programs and modules import sit in one folder on Wine's PATH.

set(TOLVAR_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
set(TOLVAR_IMPORTED_DLL_DIR ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_CROSSCOMPILING_EMULATOR
  env WINEPREFIX=${TOLVAR_WINE_PREFIX} WINEPATH=${TOLVAR_IMPORTED_DLL_DIR}
  ${CMAKE_SOURCE_DIR}/scripts/wine_run.sh)
# The prefix's first start takes a while: once here, not inside the first
# test listing that the build runs.
execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --prepare RESULT_VARIABLE _wine_prepared)
if(NOT _wine_prepared EQUAL 0)
  message(FATAL_ERROR "the tree's Wine prefix ${TOLVAR_WINE_PREFIX} could not be set up")
endif()

# zlib's static archive, not its DLL: every PE file carries what it needs.
set(ZLIB_USE_STATIC_LIBS ON)

# A DLL carries its own copy of the C++ and GCC runtimes and exports only
# what its .def file (or, for a helper DLL, its own code) names: without
# this, two helper DLLs re-export the runtimes' symbols and clash.
add_link_options(
  "$<$<IN_LIST:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY;MODULE_LIBRARY>:LINKER:--exclude-libs,ALL>")

macro(tolvar_windows_gtest)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endmacro()

function(tolvar_windows_system_libraries)
  add_subdirectory(${CMAKE_SOURCE_DIR}/platform/win32_testing ${CMAKE_BINARY_DIR}/platform/win32_testing)
  add_library(tolvar_win32 INTERFACE)
  # NOMINMAX: the real header's min and max macros would break std::min.
  target_compile_definitions(tolvar_win32 INTERFACE NOMINMAX)
  target_link_libraries(tolvar_win32 INTERFACE tolvar_win32_testing kernel32 user32 gdi32)
  add_subdirectory(${CMAKE_SOURCE_DIR}/platform/win32/tests ${CMAKE_BINARY_DIR}/platform/win32/tests)
endfunction()

function(_tolvar_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _tolvar_targets_below(${subdir} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# A C function's symbol on 32-bit Windows starts with an underscore: the
# names that link options pull out of static libraries (-u NAME) get it.
function(_tolvar_prefix_undefined_names targets)
  foreach(target IN LISTS targets)
    foreach(property LINK_OPTIONS INTERFACE_LINK_OPTIONS)
      get_target_property(options ${target} ${property})
      if(options)
        string(REGEX REPLACE "(-u,|--undefined=)([A-Za-z])" "\\1_\\2" options "${options}")
        set_target_properties(${target} PROPERTIES ${property} "${options}")
      endif()
    endforeach()
  endforeach()
endfunction()

# On Windows a DLL is a runtime artefact: the folders that the Linux trees
# give as library output folders hold the DLLs here too. A DLL that another
# target links (imports) goes to the one folder on Wine's PATH, never one
# that holds a core, which a bare-name search would then find.
function(tolvar_windows_finish_targets)
  _tolvar_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(imported "")
  foreach(target IN LISTS targets)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${target} ${property})
      if(links)
        list(APPEND imported ${links})
      endif()
    endforeach()
  endforeach()
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    _tolvar_prefix_undefined_names("${targets}")
  endif()
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "SHARED_LIBRARY")
      continue()
    endif()
    # Import libraries apart: several cores share one file name.
    set_target_properties(${target} PROPERTIES ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/import/${target})
    if(target IN_LIST imported)
      set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TOLVAR_IMPORTED_DLL_DIR})
    else()
      get_target_property(folder ${target} LIBRARY_OUTPUT_DIRECTORY)
      if(folder)
        set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder})
      endif()
    endif()
  endforeach()
endfunction()
