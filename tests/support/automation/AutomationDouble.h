// The recording automation server (built from dll/ as
// velsor_automation_double.dll): an in-process COM server that stands in for
// the browser's "InternetExplorer.Application" and for "OutLook.Application".
//
// The CTest fixture "automation_double" registers it once in the prefix
// (regsvr32) before the tests that need it and unregisters it after them:
// an InprocServer32 under the browser's class, which Wine registers with a
// local server only, and the Outlook ProgID with a class of our own. Wine
// reads these from HKEY_CLASSES_ROOT only, so a registry sandbox cannot
// stand in for them.
//
// It is scripted through environment variables of the process that creates
// it, read at each call, so one registration serves tests that run in
// parallel, in-process (the test's own environment, see ScopedEnvironment)
// or in a child process (ChildProcess's environment):
//   VELSOR_AUTOMATION_RECORD  the file each event is appended to
//   VELSOR_AUTOMATION_REFUSE  member names it does not know (GetIDsOfNames
//                             answers DISP_E_UNKNOWNNAME), comma-separated
//   VELSOR_AUTOMATION_FAIL    member names whose Invoke fails (E_FAIL); the
//                             name "create" makes the class refuse creation
//
// Objects and their members (names compared without case):
//   browser      Navigate2, ShowBrowserBar, Visible, Quit
//   outlook      CreateItem (returns an item)
//   item         Subject, HTMLBody, Attachments (returns attachments), Display
//   attachments  Add
//
// Record events (read them with AutomationRecord.h):
//   create   object=<kind> [failed=1]
//   lookup   object member known=1|0
//   invoke   object member flags named=<DISPIDs,comma-separated> args=<n>
//            arg0.vt=VT_BSTR arg0=<value> ... (arguments in call order)
//            result=<kind returned, or nothing> [failed=1]
//   release  object   (the last reference was released)
#pragma once

#include <windows.h>

inline constexpr char kAutomationRecordVariable[] = "VELSOR_AUTOMATION_RECORD";
inline constexpr char kAutomationRefuseVariable[] = "VELSOR_AUTOMATION_REFUSE";
inline constexpr char kAutomationFailVariable[] = "VELSOR_AUTOMATION_FAIL";

// Wine's class of "InternetExplorer.Application".
inline constexpr CLSID kBrowserApplicationClass = {
    0x0002DF01, 0x0000, 0x0000, { 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46 } };
// The double's own class for "OutLook.Application".
inline constexpr CLSID kOutlookDoubleClass = {
    0x6b0e5a3c, 0x91d2, 0x4f7e, { 0x8a, 0x41, 0x2c, 0x5d, 0x77, 0x10, 0xe3, 0x9b } };
