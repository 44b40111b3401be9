# The generated inputs of BarCom.rc: the scripting type library, compiled by
# widl from VelsorBar.idl (it also ships as "VelsorBar.tlb" beside the DLL),
# and the two toolbar-button icons drawn by DrawBarIcons.py.
find_program(VELSOR_WIDL NAMES i686-w64-mingw32-widl widl REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(_res ${CMAKE_CURRENT_SOURCE_DIR}/res)
set(_generated ${CMAKE_CURRENT_BINARY_DIR}/res)
set(VELSOR_TYPELIB ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/VelsorBar.tlb)
file(MAKE_DIRECTORY ${_generated})

add_custom_command(OUTPUT ${VELSOR_TYPELIB}
  COMMAND ${VELSOR_WIDL} -t -I /usr/include/wine/wine/windows -L /usr/lib/i386-linux-gnu/wine/i386-windows
          -o ${VELSOR_TYPELIB} ${_res}/VelsorBar.idl
  DEPENDS ${_res}/VelsorBar.idl
  COMMENT "Type library VelsorBar.tlb")

add_custom_command(OUTPUT ${_generated}/BarButtonHot.ico ${_generated}/BarButton.ico
  COMMAND ${Python3_EXECUTABLE} -B ${_res}/DrawBarIcons.py ${_generated}/BarButtonHot.ico ${_generated}/BarButton.ico
  DEPENDS ${_res}/DrawBarIcons.py ${CMAKE_SOURCE_DIR}/src/common/pictures/BitmapFile.py
  COMMENT "Toolbar button icons")

set_source_files_properties(${_res}/BarCom.rc PROPERTIES
  OBJECT_DEPENDS "${VELSOR_TYPELIB};${_generated}/BarButtonHot.ico;${_generated}/BarButton.ico")
target_include_directories(VelsorBar PRIVATE
  $<$<COMPILE_LANGUAGE:RC>:${_generated}> $<$<COMPILE_LANGUAGE:RC>:${CMAKE_RUNTIME_OUTPUT_DIRECTORY}>)
add_custom_target(velsor_typelib DEPENDS ${VELSOR_TYPELIB})
add_dependencies(VelsorBar velsor_typelib)

# Shipped in the installation folder beside the DLL.
set_property(GLOBAL APPEND PROPERTY VELSOR_DIST_FILES ${VELSOR_TYPELIB})
