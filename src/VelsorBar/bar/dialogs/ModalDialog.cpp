/*
 * Supplies ShowModal's defaults: the template module comes from the message catalogue, and common
 * controls are registered before each dialog.
 */
#include "dialogs/ModalDialog.h"

#include <commctrl.h>

#include "Messages.h"

HINSTANCE DialogModule()
{
    CMessages* messages = CMessages::Instance(NULL);
    return messages ? messages->GetDLLInstance() : NULL;
}

void LoadCommonControls()
{
    INITCOMMONCONTROLSEX controls = { sizeof controls, ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES };
    InitCommonControlsEx(&controls);
}
