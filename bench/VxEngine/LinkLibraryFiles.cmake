# Links every entry of the library folder FROM into the folder TO, except its instrument packs and the
# build stamps: TO then holds the same phrase packs and media libraries, and gets instrument packs of its own.
file(MAKE_DIRECTORY "${TO}")
file(GLOB entries RELATIVE "${FROM}" "${FROM}/*" "${FROM}/.*")
foreach(entry IN LISTS entries)
  if(entry MATCHES "^inst[0-9]+_[0-9]+\\.(tid|til)$" OR entry STREQUAL "built.stamp" OR entry STREQUAL ".tvinstr-stamp")
    continue()
  endif()
  file(CREATE_LINK "${FROM}/${entry}" "${TO}/${entry}" SYMBOLIC)
endforeach()
