# GCC's start-up object (crtbegin.o) asks the loader, each time a DLL is
# loaded, whether a shared libgcc DLL is in the process, to register the
# DLL's unwind tables with it. Ours link libgcc statically, so the answer is
# always no; under Wine it takes the loader a search of the whole DLL path,
# 0.6 ms of a plug-in's 1 ms load. The deliverable DLLs link a copy of the
# object whose question goes to src/common/startup/NoSharedLibgcc.c instead
# (found first through -B). Should the toolchain's object not ask the way
# this expects, the DLLs keep the toolchain's own.
execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=crtbegin.o
                OUTPUT_VARIABLE _crtbegin OUTPUT_STRIP_TRAILING_WHITESPACE)
set(VELSOR_STARTUP_DIR ${CMAKE_BINARY_DIR}/startup)
file(MAKE_DIRECTORY ${VELSOR_STARTUP_DIR})
execute_process(COMMAND ${CMAKE_OBJCOPY} --redefine-sym __imp__GetModuleHandleA@4=__imp__VelsorNoSharedLibgcc@4
                        ${_crtbegin} ${VELSOR_STARTUP_DIR}/crtbegin.o
                RESULT_VARIABLE _copied)
execute_process(COMMAND ${CMAKE_NM} ${VELSOR_STARTUP_DIR}/crtbegin.o OUTPUT_VARIABLE _symbols)
if(_copied EQUAL 0 AND _symbols MATCHES "__imp__VelsorNoSharedLibgcc@4")
  set(VELSOR_STARTUP_FOUND TRUE)
else()
  set(VELSOR_STARTUP_FOUND FALSE)
  message(WARNING "crtbegin.o does not ask for a shared libgcc as expected: DLLs keep the toolchain's start-up object")
endif()

# A deliverable DLL: the start-up object above, and a preferred load address
# of its own (base), so that the loader need not move it.
function(velsor_dll_startup target base)
  if(VELSOR_STARTUP_FOUND)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src/common/startup/NoSharedLibgcc.c)
    target_link_options(${target} PRIVATE -B${VELSOR_STARTUP_DIR}/)
  endif()
  target_link_options(${target} PRIVATE -Wl,--image-base=${base})
endfunction()
