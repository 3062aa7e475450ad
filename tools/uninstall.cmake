# Removes what `make install` installed, as listed in CMake's install manifest:
#   cmake -DMANIFEST=build/install_manifest.txt -P tools/uninstall.cmake
# Folders of the program's own (the documentation, the demo board) go too
# once they are empty; shared ones such as bin/ and share/man/man1/ stay.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "${MANIFEST} not found: nothing was installed from this build")
endif()
file(STRINGS "${MANIFEST}" files)
set(dirs)
foreach(f IN LISTS files)
  if(EXISTS "${f}" OR IS_SYMLINK "${f}")
    message(STATUS "Removing ${f}")
    file(REMOVE "${f}")
  endif()
  get_filename_component(dir "${f}" DIRECTORY)
  while(dir MATCHES "/share/(doc/)?quorvel(/|$)")
    list(APPEND dirs "${dir}")
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endforeach()
# Deepest first, so a folder is empty by the time it is reached.
list(REMOVE_DUPLICATES dirs)
list(SORT dirs ORDER DESCENDING)
# rmdir removes a folder only when it is empty: what the sysop put there stays.
foreach(d IN LISTS dirs)
  execute_process(COMMAND rmdir "${d}" OUTPUT_QUIET ERROR_QUIET)
endforeach()
