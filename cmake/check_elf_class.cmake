# Fails unless every file given is an ELF object of the expected class
# (1: 32-bit, 2: 64-bit), read from byte 4 of its header.
#   cmake -DCLASS=1 -DFILES="a;b" -P check_elf_class.cmake
foreach(file IN LISTS FILES)
  file(READ "${file}" header LIMIT 5 HEX)
  string(SUBSTRING "${header}" 0 8 magic)
  string(SUBSTRING "${header}" 8 2 class)
  if(NOT magic STREQUAL "7f454c46")
    message(FATAL_ERROR "${file} is not an ELF object")
  endif()
  if(NOT class STREQUAL "0${CLASS}")
    message(FATAL_ERROR "${file} has ELF class ${class}, expected 0${CLASS}")
  endif()
  message(STATUS "${file}: ELF class ${class}")
endforeach()
