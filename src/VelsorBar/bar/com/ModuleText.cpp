/*
 * Both read the catalogue through CMessages::Instance(NULL) and fall back when it is missing: a
 * NULL module, or "" as text.
 */
#include "com/ModuleText.h"

#include "Messages.h"

HINSTANCE BarModule()
{
    CMessages* catalogue = CMessages::Instance(NULL);
    return catalogue ? catalogue->GetDLLInstance() : NULL;
}

const char* BarMessage(int id)
{
    CMessages* catalogue = CMessages::Instance(NULL);
    const char* text = catalogue ? catalogue->GetMessageA(id) : NULL;
    return text ? text : "";
}
