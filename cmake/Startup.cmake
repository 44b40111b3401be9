# Copies of GCC's own objects for the deliverable DLLs, each with one import
# redirected to a function of ours in src/common/startup/. Should an object
# not import what is expected, the DLLs keep the toolchain's own.
set(VELSOR_STARTUP_DIR ${CMAKE_BINARY_DIR}/startup)
file(MAKE_DIRECTORY ${VELSOR_STARTUP_DIR}/toolchain)

# Copies source to copy with the import named import (decorated, as in
# "GetModuleHandleA@4") answered by replacement instead; found_var is TRUE
# when the copy asks for the replacement and no longer for the import.
function(velsor_redirect_import source copy import replacement found_var)
  execute_process(COMMAND ${CMAKE_OBJCOPY} --redefine-sym __imp__${import}=__imp__${replacement} ${source} ${copy}
                  RESULT_VARIABLE _copied ERROR_QUIET)
  execute_process(COMMAND ${CMAKE_NM} ${copy} OUTPUT_VARIABLE _symbols ERROR_QUIET)
  string(FIND "${_symbols}" "__imp__${replacement}" _asks_ours)
  string(FIND "${_symbols}" "__imp__${import}" _asks_theirs)
  if(_copied EQUAL 0 AND _asks_ours GREATER -1 AND _asks_theirs EQUAL -1)
    set(${found_var} TRUE PARENT_SCOPE)
  else()
    set(${found_var} FALSE PARENT_SCOPE)
    get_filename_component(_name ${source} NAME)
    message(WARNING "${_name} does not import ${import} as expected: DLLs keep the toolchain's own")
  endif()
endfunction()

# GCC's start-up object (crtbegin.o) asks the loader, each time a DLL is
# loaded, whether a shared libgcc DLL is in the process, to register the
# DLL's unwind tables with it. Ours link libgcc statically, so the answer is
# always no; under Wine it takes the loader a search of the whole DLL path,
# 0.6 ms of a plug-in's 1 ms load. The copy's question goes to
# NoSharedLibgcc.c (the copy is found first through -B).
execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=crtbegin.o
                OUTPUT_VARIABLE _crtbegin OUTPUT_STRIP_TRAILING_WHITESPACE)
velsor_redirect_import(${_crtbegin} ${VELSOR_STARTUP_DIR}/crtbegin.o
                       GetModuleHandleA@4 VelsorNoSharedLibgcc@4 VELSOR_STARTUP_FOUND)

# The unwinder's registry of unwind tables (libgcc_eh's unwind-dw2-fde.o)
# creates a semaphore as its lock when a module registers its tables and
# never closes it: one handle lost with every load and unload of a DLL. The
# copy's request for the semaphore goes to UnwindLock.c, which closes it when
# the module's exit functions run. Linked as an object, the copy stands in
# for the archive's.
execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=libgcc_eh.a
                OUTPUT_VARIABLE _libgcc_eh OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_AR} x ${_libgcc_eh} unwind-dw2-fde.o
                WORKING_DIRECTORY ${VELSOR_STARTUP_DIR}/toolchain)
set(VELSOR_UNWIND_OBJECT ${VELSOR_STARTUP_DIR}/unwind-dw2-fde.o)
velsor_redirect_import(${VELSOR_STARTUP_DIR}/toolchain/unwind-dw2-fde.o ${VELSOR_UNWIND_OBJECT}
                       CreateSemaphoreW@16 VelsorUnwindLock@16 VELSOR_UNWIND_FOUND)

# A deliverable DLL: the copies above, and a preferred load address of its
# own (base), so that the loader need not move it.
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
