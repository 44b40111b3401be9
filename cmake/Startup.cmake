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

# The unwinder's registry of unwind tables (libgcc_eh's unwind-dw2-fde.o)
# creates a semaphore as its lock when a module registers its tables and
# never closes it: one handle lost with every load and unload of a DLL. The
# deliverable DLLs link a copy whose request for the semaphore goes to
# src/common/startup/UnwindLock.c, which closes it when the module's exit
# functions run. Linked as an object, the copy stands in for the archive's.
execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=libgcc_eh.a
                OUTPUT_VARIABLE _libgcc_eh OUTPUT_STRIP_TRAILING_WHITESPACE)
set(VELSOR_UNWIND_OBJECT ${VELSOR_STARTUP_DIR}/unwind-dw2-fde.o)
execute_process(COMMAND ${CMAKE_AR} x ${_libgcc_eh} unwind-dw2-fde.o
                WORKING_DIRECTORY ${VELSOR_STARTUP_DIR} RESULT_VARIABLE _extracted)
if(_extracted EQUAL 0)
  execute_process(COMMAND ${CMAKE_OBJCOPY} --redefine-sym __imp__CreateSemaphoreW@16=__imp__VelsorUnwindLock@16
                          ${VELSOR_UNWIND_OBJECT} RESULT_VARIABLE _extracted)
endif()
execute_process(COMMAND ${CMAKE_NM} ${VELSOR_UNWIND_OBJECT} OUTPUT_VARIABLE _symbols ERROR_QUIET)
if(_extracted EQUAL 0 AND _symbols MATCHES "__imp__VelsorUnwindLock@16" AND NOT _symbols MATCHES "CreateSemaphore")
  set(VELSOR_UNWIND_FOUND TRUE)
else()
  set(VELSOR_UNWIND_FOUND FALSE)
  message(WARNING "libgcc_eh.a's unwind-dw2-fde.o does not create its lock as expected: DLLs keep the toolchain's")
endif()

# A deliverable DLL: the start-up object and the unwinder above, and a
# preferred load address of its own (base), so that the loader need not
# move it.
function(velsor_dll_startup target base)
  if(VELSOR_STARTUP_FOUND)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src/common/startup/NoSharedLibgcc.c)
    target_link_options(${target} PRIVATE -B${VELSOR_STARTUP_DIR}/)
  endif()
  if(VELSOR_UNWIND_FOUND)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src/common/startup/UnwindLock.c ${VELSOR_UNWIND_OBJECT})
  endif()
  target_link_options(${target} PRIVATE -Wl,--image-base=${base})
endfunction()
