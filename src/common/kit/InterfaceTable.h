// QueryInterface answered from a table of rows: each row pairs an interface
// id with the way to reach that interface of the object. IUnknown is always
// answered with the first row's interface, so every path to IUnknown gives
// the same pointer (COM identity).
//
//   static const InterfaceRow<CBar> rows[] = {
//       InterfaceOf<CBar, IDeskBand>(IID_IDeskBand),
//       InterfaceVia<CBar, IDispatch, IDeskBand>(IID_IDispatch), ...
//   };
//   return QueryFromTable(this, rows, iid, out);
#pragma once

#include <windows.h>
#include <objbase.h>

#include <stddef.h>

template <class Object>
struct InterfaceRow {
    const IID* iid;
    IUnknown* (*reach)(Object* self);
};

// A row for an interface that Object derives from.
template <class Object, class Interface>
constexpr InterfaceRow<Object> InterfaceOf(const IID& iid)
{
    return { &iid, [](Object* self) -> IUnknown* { return static_cast<Interface*>(self); } };
}

// A row for an interface that Object reaches through one of its bases
// (IDispatch inherited by more than one base, say).
template <class Object, class Interface, class Via>
constexpr InterfaceRow<Object> InterfaceVia(const IID& iid)
{
    return { &iid,
             [](Object* self) -> IUnknown* { return static_cast<Interface*>(static_cast<Via*>(self)); } };
}

// A row for an interface held by a member sub-object.
template <class Object, class Member, Member Object::*member>
constexpr InterfaceRow<Object> InterfaceOfMember(const IID& iid)
{
    return { &iid, [](Object* self) -> IUnknown* { return &(self->*member); } };
}

// The body of QueryInterface: the interface with a reference taken through
// it, or E_NOINTERFACE with *out cleared.
template <class Object, size_t N>
HRESULT QueryFromTable(Object* self, const InterfaceRow<Object> (&rows)[N], REFIID iid, void** out) noexcept
{
    static_assert(N > 0, "a table needs at least one interface");
    if (!out)
        return E_POINTER;
    *out = nullptr;
    IUnknown* found = nullptr;
    if (IsEqualIID(iid, IID_IUnknown))
        found = rows[0].reach(self);
    for (size_t i = 0; !found && i < N; ++i) {
        if (IsEqualIID(iid, *rows[i].iid))
            found = rows[i].reach(self);
    }
    if (!found)
        return E_NOINTERFACE;
    found->AddRef();
    *out = found;
    return S_OK;
}
