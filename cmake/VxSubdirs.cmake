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

# vx_needs_part(<PROGRAM|GUI>): the rest of the calling CMakeLists.txt is left out of a build that does
# not take that part of the tree (VX_PART_PROGRAM, VX_PART_GUI of the top CMakeLists.txt).
macro(vx_needs_part part)
  if(NOT DEFINED VX_PART_${part})
    message(FATAL_ERROR "vx_needs_part: no part named ${part} (PROGRAM or GUI)")
  endif()
  if(NOT VX_PART_${part})
    return()
  endif()
endmacro()
