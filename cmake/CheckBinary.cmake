cmake_minimum_required(VERSION 3.20)
# Checks one deliverable with objdump: a 32-bit PE image that imports Windows
# system DLLs only (plug-ins also VelsorBar.dll) and exports what it promises.
# -DOBJDUMP= -DFILE= -DEXPORTS=a|b -DMANGLED=c|d -DAPI_HEADERS=folder
execute_process(COMMAND ${OBJDUMP} -p ${FILE} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${FILE}")
endif()
if(NOT dump MATCHES "file format pei-i386")
  message(FATAL_ERROR "${FILE} is not a 32-bit PE image")
endif()

set(allowed kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll shlwapi.dll
    ole32.dll oleaut32.dll comctl32.dll comdlg32.dll version.dll wininet.dll
    msvcrt.dll urlmon.dll uxtheme.dll)
get_filename_component(self ${FILE} NAME)
string(TOLOWER "${self}" self)
if(NOT self STREQUAL "velsorbar.dll")
  list(APPEND allowed velsorbar.dll)
endif()

string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
foreach(line IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST allowed)
    message(FATAL_ERROR "${FILE} imports ${dll}, which is not a Windows system DLL")
  endif()
  message(STATUS "${self}: imports ${dll}")
endforeach()

# The exported names, exactly as the export name table holds them.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(\t\\[ *[0-9]+\\] [^\n]+\n)*" table "${dump}")
string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [^\n]+" names "${table}")
list(TRANSFORM names REPLACE "^\t\\[ *[0-9]+\\] " "")

# EXPORTS: names that must be exported exactly so (a decorated
# DllGetClassObject@12 is not DllGetClassObject).
string(REPLACE "|" ";" EXPORTS "${EXPORTS}")
foreach(name IN LISTS EXPORTS)
  if(NOT name IN_LIST names)
    message(FATAL_ERROR "${FILE} does not export ${name} by that exact name")
  endif()
  message(STATUS "${self}: exports ${name}")
endforeach()

# MANGLED: texts that must occur in the mangled name of some export, such as
# <length><class> for an exported C++ class.
string(REPLACE "|" ";" MANGLED "${MANGLED}")

# Names marked VELSOR_API in the public headers appear in the mangled export
# names as <length><name>.
if(API_HEADERS)
  file(GLOB headers ${API_HEADERS}/*.h)
  foreach(header IN LISTS headers)
    file(READ ${header} text)
    string(REGEX MATCHALL "(class|struct) VELSOR_API [A-Za-z_][A-Za-z_0-9]*" classes "${text}")
    string(REGEX MATCHALL "VELSOR_API [^;{}()]*[ *&]([A-Za-z_][A-Za-z_0-9]*)[ ]*\\(" functions "${text}")
    foreach(item IN LISTS classes functions)
      string(REGEX REPLACE ".*[ *&]([A-Za-z_][A-Za-z_0-9]*)[ ]*\\(?$" "\\1" name "${item}")
      string(LENGTH "${name}" length)
      list(APPEND MANGLED "${length}${name}")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES MANGLED)
endif()
foreach(text IN LISTS MANGLED)
  set(found FALSE)
  foreach(name IN LISTS names)
    string(FIND "${name}" "${text}" at)
    if(NOT at EQUAL -1)
      set(found TRUE)
      break()
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "${FILE} exports nothing of ${text}")
  endif()
  message(STATUS "${self}: exports ${text}")
endforeach()
