# Adds every direct sub-folder of the current folder that holds a CMakeLists.txt, in name order.
macro(vx_add_all_subdirs)
  file(GLOB _vx_children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _vx_children)
  foreach(_vx_child ${_vx_children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_vx_child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_vx_child}/CMakeLists.txt)
      add_subdirectory(${_vx_child})
    endif()
  endforeach()
endmacro()
