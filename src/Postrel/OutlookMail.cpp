// The Outlook export: a new mail item whose HTML body is a page file, shown
// in Outlook's own (modeless) compose window, through late-bound automation.

#include <windows.h>
#include <oleauto.h>

#include <stdio.h>

#include <string>

#include "kit/ComApartment.h"
#include "kit/ComBoundary.h"
#include "kit/ComPtr.h"
#include "kit/ComText.h"
#include "kit/LateBinding.h"
#include "kit/UniqueHandle.h"

namespace {

const wchar_t kOutlookProgId[] = L"OutLook.Application";
constexpr LCID kLocale = LOCALE_USER_DEFAULT;
constexpr LONG kMailItem = 0;

// The whole file as text; false when it cannot be opened or is empty.
bool ReadPage(const char* path, std::string* text)
{
    StdFile file(fopen(path, "rt"));
    if (!file || fseek(file.Get(), 0, SEEK_END) != 0)
        return false;
    const long length = ftell(file.Get());
    if (length < 1 || fseek(file.Get(), 0, SEEK_SET) != 0)
        return false;
    text->assign(static_cast<size_t>(length), '\0');
    // Text mode reads fewer bytes than the file holds where lines end in CR LF.
    text->resize(fread(&(*text)[0], 1, text->size(), file.Get()));
    return true;
}

HRESULT CallByName(IDispatch* object, const wchar_t* name, VARIANT* args, UINT count, VARIANT* result)
{
    DISPID id;
    VELSOR_RETURN_IF_FAILED(DispatchIdOf(object, name, kLocale, &id));
    return DispatchCall(object, id, kLocale, args, count, result);
}

HRESULT PutText(IDispatch* object, DISPID id, const char* text)
{
    Bstr value = Bstr::FromAnsi(text);
    if (!value.Get())
        return E_OUTOFMEMORY;
    VARIANT arg = TextArgument(value.Get());
    return DispatchPut(object, id, kLocale, &arg);
}

// The object a call handed back; E_FAIL when it gave none.
HRESULT ObjectOf(const Variant& result, ComPtr<IDispatch>* object)
{
    if (result.Type() != VT_DISPATCH || !V_DISPATCH(result.Get()))
        return E_FAIL;
    object->Retain(V_DISPATCH(result.Get()));
    return S_OK;
}

HRESULT CreateMailItem(IDispatch* application, ComPtr<IDispatch>* item)
{
    VARIANT kind;
    V_VT(&kind) = VT_I4;
    V_I4(&kind) = kMailItem;
    Variant result;
    VELSOR_RETURN_IF_FAILED(CallByName(application, L"CreateItem", &kind, 1, result.Out()));
    return ObjectOf(result, item);
}

// A subject the item does not take is no reason to give up the mail.
void SetSubject(IDispatch* item, const char* subject)
{
    DISPID id;
    if (SUCCEEDED(DispatchIdOf(item, L"Subject", kLocale, &id)))
        PutText(item, id, subject);
}

// The page as the HTML body; items without HTML bodies take it as an
// attachment instead.
HRESULT SetBody(IDispatch* item, const char* pagePath, const std::string& page)
{
    DISPID id;
    if (SUCCEEDED(DispatchIdOf(item, L"HTMLBody", kLocale, &id)))
        return PutText(item, id, page.c_str());
    Variant result;
    VELSOR_RETURN_IF_FAILED(CallByName(item, L"Attachments", nullptr, 0, result.Out()));
    ComPtr<IDispatch> attachments;
    VELSOR_RETURN_IF_FAILED(ObjectOf(result, &attachments));
    Bstr path = Bstr::FromAnsi(pagePath);
    if (!path.Get())
        return E_OUTOFMEMORY;
    VARIANT arg = TextArgument(path.Get());
    return CallByName(attachments.Get(), L"Add", &arg, 1, nullptr);
}

int SendThroughOutlook(const char* pagePath, const char* subject)
{
    std::string page;
    if (!pagePath || !ReadPage(pagePath, &page))
        return 0;
    ComApartment apartment;
    ComPtr<IDispatch> application;
    ComPtr<IDispatch> item;
    if (FAILED(CreateAutomationObject(kOutlookProgId, &application)) ||
        FAILED(CreateMailItem(application.Get(), &item)))
        return 0;
    SetSubject(item.Get(), subject);
    if (FAILED(SetBody(item.Get(), pagePath, page)))
        return 0;
    return SUCCEEDED(CallByName(item.Get(), L"Display", nullptr, 0, nullptr)) ? 1 : 0;
}

}  // namespace

extern "C" int OutlookSendMail(const char* htmlPath, const char* /*name*/, const char* subject)
{
    return GuardedCall(0, [&] { return SendThroughOutlook(htmlPath, subject); });
}
