// The scripting type library, as VelsorBar.dll carries it and as it ships
// beside it in "VelsorBar.tlb": the names the bar's pages call and their
// dispatch ids; and the toolbar button's two icons.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleauto.h>

#include <string>

#include "com/BarIds.h"
#include "kit/ComPtr.h"
#include "kit/ComText.h"
#include "system/TestFiles.h"

namespace {

// Each scripting name with the dispatch id it must resolve to. The table's length is also checked
// against the interface's function count, so each method added to the interface needs a row here.
const struct {
    const wchar_t* name;
    DISPID id;
} kScriptingNames[] = {
    { L"VisualizeLinks", 501 }, { L"SetMode", 502 },         { L"ShowCategoryMenu", 503 },
    { L"Search", 504 },         { L"ShowEngineMenu", 505 },  { L"GetCount", 506 },
    { L"GetTitle", 507 },       { L"GetImage", 508 },        { L"GetDescription", 509 },
    { L"OpenItem", 510 },       { L"GetSearchTitle", 511 },  { L"HasSearchTitle", 512 },
    { L"HasNextPage", 513 },    { L"HasPrevPage", 514 },     { L"GetModeNumber", 515 },
    { L"GetModeLetter", 516 },  { L"IsSearchPending", 517 }, { L"GetCategoryName", 518 },
    { L"GetEngineName", 519 },  { L"ShowStatus", 520 },      { L"ShowButtonMenu", 521 },
    { L"GetToolbar", 522 },     { L"SendPage", 523 },        { L"PressButton", 524 },
    { L"IsButtonEnabled", 525 }, { L"SetSearchTitle", 526 }, { L"ShowItemMenu", 527 },
    { L"IsNew", 528 },          { L"IsMirrored", 529 },      { L"GetResultEngine", 530 },
    { L"Refresh", 532 },        { L"CheckForUpdates", 533 }, { L"SendItem", 535 },
};

// Both tests run this helper, so the library inside the DLL and the shipped .tlb are held to the
// same contents: the library id, version 1.0 and help string; then the scripting dispinterface
// with exactly these members.
void ExpectScriptingLibrary(ITypeLib* library)
{
    TLIBATTR* attributes = nullptr;
    // An ASSERT failure here returns from this helper only. The calling test goes on and reports
    // the failure.
    ASSERT_EQ(S_OK, library->GetLibAttr(&attributes));
    EXPECT_TRUE(IsEqualGUID(kTypeLibId, attributes->guid));
    EXPECT_EQ(1, attributes->wMajorVerNum);
    EXPECT_EQ(0, attributes->wMinorVerNum);
    // The library owns the attribute block, so it is handed back through ReleaseTLibAttr and not
    // freed here.
    library->ReleaseTLibAttr(attributes);
    Bstr help;
    // Index -1 asks for the documentation of the library itself rather than of one of its types.
    EXPECT_EQ(S_OK, library->GetDocumentation(-1, nullptr, help.Out(), nullptr, nullptr));
    EXPECT_STREQ(L"VelsorBar 1.0 Type Library", help.Get());

    ComPtr<ITypeInfo> scripting;
    ASSERT_EQ(S_OK, library->GetTypeInfoOfGuid(kScriptingIid, scripting.Out()));
    TYPEATTR* type = nullptr;
    ASSERT_EQ(S_OK, scripting->GetTypeAttr(&type));
    EXPECT_EQ(TKIND_DISPATCH, type->typekind);
    // cFuncs counts every member. An extra method fails this check even when every listed name
    // still resolves.
    EXPECT_EQ(sizeof kScriptingNames / sizeof kScriptingNames[0], type->cFuncs);
    scripting->ReleaseTypeAttr(type);

    for (const auto& entry : kScriptingNames) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(entry.name)));
        // GetIDsOfNames takes a non-const LPOLESTR array, hence the cast.
        LPOLESTR name = const_cast<LPOLESTR>(entry.name);
        MEMBERID id = 0;
        EXPECT_EQ(S_OK, scripting->GetIDsOfNames(&name, 1, &id));
        EXPECT_EQ(entry.id, id);
    }
    // "SetModes" is one letter longer than "SetMode". Its rejection shows that lookup matches
    // whole names, not prefixes.
    LPOLESTR unknown = const_cast<LPOLESTR>(L"SetModes");
    MEMBERID id = 0;
    EXPECT_EQ(DISP_E_UNKNOWNNAME, scripting->GetIDsOfNames(&unknown, 1, &id));
}

TEST(TypeLibrary, BuiltIntoTheModule)
{
    char module[MAX_PATH] = "";
    // LoadTypeLibEx given the DLL's own path reads the type library stored among its resources.
    // REGKIND_NONE loads it without registering it.
    GetModuleFileNameA(GetModuleHandleA("VelsorBar.dll"), module, sizeof module);
    ComPtr<ITypeLib> library;
    ASSERT_EQ(S_OK, LoadTypeLibEx(Bstr::FromAnsi(module).Get(), REGKIND_NONE, library.Out()));
    ExpectScriptingLibrary(library.Get());
}

TEST(TypeLibrary, ShippedBesideTheModule)
{
    ComPtr<ITypeLib> library;
    ASSERT_EQ(S_OK, LoadTypeLibEx(Bstr::FromAnsi(BinPath("VelsorBar.tlb").c_str()).Get(), REGKIND_NONE, library.Out()));
    ExpectScriptingLibrary(library.Get());
}

TEST(ButtonIcons, HotAndNormalInEverySize)
{
    HMODULE module = GetModuleHandleA("VelsorBar.dll");
    // Each of the two icon resources is loaded at every toolbar size.
    for (int id : { 156, 157 }) {
        for (int size : { 16, 20, 32 }) {
            SCOPED_TRACE(std::to_string(id) + " at " + std::to_string(size));
            HICON icon = static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0));
            ASSERT_NE(nullptr, icon);
            ICONINFO info = {};
            ASSERT_TRUE(GetIconInfo(icon, &info));
            BITMAP bitmap = {};
            // The width is read from the color bitmap that GetIconInfo returns for the loaded
            // icon.
            GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
            EXPECT_EQ(size, bitmap.bmWidth);
            // GetIconInfo hands back its own color and mask bitmaps, which the caller must delete,
            // apart from destroying the icon.
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            DestroyIcon(icon);
        }
    }
}

}  // namespace
