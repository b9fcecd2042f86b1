# Stages VST 2 effects of Debian's dpf-plugins-vst, i386 build, as cores of
# the 32-bit RTAS module: downloads the package (both architectures install
# to one path, so the i386 one cannot be installed beside the amd64 one),
# unpacks it into the build tree and copies each effect under the core's
# file name into a folder of its own, where the module's bare-name library
# search finds it once that folder is the DLL directory.
#
#   cmake -DSTAGE_DIR=<dir> -DEFFECTS=3BandEQ,MaBitcrush,... -P StageDpfPlugins.cmake
#
# Run by CTest as the set-up of the tests that use the effects. Writes
# <dir>/status.txt: "staged <package file>" once everything is in place, or
# "unavailable: <why>" when the package cannot be downloaded (the tests then
# skip with that reason; a later run tries again). A package that downloads
# but does not unpack, or lacks an effect, fails the set-up: that is a
# fault, not a missing download.
cmake_minimum_required(VERSION 3.22)

string(REPLACE "," ";" EFFECTS "${EFFECTS}")
set(status_file ${STAGE_DIR}/status.txt)
set(package dpf-plugins-vst:i386)
set(effects_dir ${STAGE_DIR}/root/usr/lib/vst)
set(cores_dir ${STAGE_DIR}/cores)
set(core_name "ZRV Tarvine2.dll")

function(stage_cores)
  foreach(effect IN LISTS EFFECTS)
    set(library ${effects_dir}/${effect}-vst.so)
    if(NOT EXISTS ${library})
      message(FATAL_ERROR "${package} has no ${effect} (${library})")
    endif()
    file(MAKE_DIRECTORY ${cores_dir}/${effect})
    file(COPY_FILE ${library} "${cores_dir}/${effect}/${core_name}" ONLY_IF_DIFFERENT)
  endforeach()
endfunction()

if(EXISTS ${status_file})
  file(STRINGS ${status_file} status LIMIT_COUNT 1)
  if(status MATCHES "^staged ")
    stage_cores()
    return()
  endif()
endif()

function(unavailable why)
  string(REGEX REPLACE "[\r\n]+" " " why "${why}")
  file(WRITE ${status_file} "unavailable: ${why}\n")
  message(STATUS "${package} not staged: ${why}")
endfunction()

find_program(APT_GET apt-get)
find_program(DPKG_DEB dpkg-deb)
if(NOT APT_GET OR NOT DPKG_DEB)
  unavailable("apt-get or dpkg-deb is not on this machine")
  return()
endif()

set(download_dir ${STAGE_DIR}/download)
file(REMOVE_RECURSE ${download_dir} ${STAGE_DIR}/root)
file(MAKE_DIRECTORY ${download_dir})
execute_process(COMMAND ${APT_GET} download -q ${package}
  WORKING_DIRECTORY ${download_dir}
  RESULT_VARIABLE downloaded OUTPUT_VARIABLE output ERROR_VARIABLE errors
  TIMEOUT 240)
file(GLOB debs ${download_dir}/dpf-plugins-vst_*_i386.deb)
list(LENGTH debs deb_count)
if(NOT downloaded EQUAL 0 OR NOT deb_count EQUAL 1)
  # apt's errors say why; its warnings (the download sandbox) do not.
  string(REGEX MATCHALL "E: [^\n]*" reasons "${errors}")
  if(NOT reasons)
    set(reasons "${errors}")
  endif()
  unavailable("apt-get download ${package} failed (${downloaded}): ${reasons}")
  return()
endif()

execute_process(COMMAND ${DPKG_DEB} -x ${debs} ${STAGE_DIR}/root
  RESULT_VARIABLE unpacked ERROR_VARIABLE errors)
if(NOT unpacked EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x ${debs} failed: ${errors}")
endif()
stage_cores()
get_filename_component(deb_name ${debs} NAME)
file(WRITE ${status_file} "staged ${deb_name}\n")
