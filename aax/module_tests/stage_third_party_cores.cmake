# Stages real VST 2 effects of others as the module's core: for each name in
# CORES whose file SOURCE_DIR/<name>-vst.so exists, a Plug-Ins tree under
# ROOT/<name>/ with a copy of MODULE in its bundle and the effect beside it
# under the core's file name. Absent effects are left out; their tests skip.
foreach(name IN LISTS CORES)
  set(effect "${SOURCE_DIR}/${name}-vst.so")
  set(binaries "${ROOT}/${name}/Plug-Ins/ZRV Tarvine2.aaxplugin/Contents/x64")
  if(EXISTS "${effect}")
    file(MAKE_DIRECTORY "${binaries}")
    file(COPY_FILE "${MODULE}" "${binaries}/ZRV Tarvine2.aaxplugin" ONLY_IF_DIFFERENT)
    file(COPY_FILE "${effect}" "${binaries}/ZRV Tarvine2.dll" ONLY_IF_DIFFERENT)
  else()
    file(REMOVE_RECURSE "${ROOT}/${name}")
  endif()
endforeach()
