// QueryFromTable: every interface of the table with a reference taken, one
// IUnknown whichever interface is asked, E_NOINTERFACE with the output cleared
// for anything else.
#include <gtest/gtest.h>

#include "KitDoubles.h"
#include "kit/InterfaceTable.h"

namespace {

// A non-null value placed in out before each query, so a query that does not write its output is
// caught.
void* const kPoison = reinterpret_cast<void*>(0xdeadbeef);

// An object that holds one of its interfaces in a member.
struct WithMember : IPersist {
    struct Window : IOleWindow {
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOTIMPL; }
        ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
        ULONG STDMETHODCALLTYPE Release() override { return --references; }
        HRESULT STDMETHODCALLTYPE GetWindow(HWND*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
        ULONG references = 0;
    } window;
    ULONG references = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOTIMPL; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID*) override { return E_NOTIMPL; }
};

}  // namespace

// Each query must return the pointer of the interface asked. IUnknown must give the same identity
// pointer whichever interface it is asked through. Each query adds exactly one reference, which
// the case gives back.
TEST(InterfaceTable, AnswersEachInterfaceAndOneIdentity)
{
    ObjectPool pool;
    TwoFaced* object = pool.Make<TwoFaced>();
    static const struct {
        const char* name;
        const IID* asked;
        bool viaWindow;  // asked through the IOleWindow pointer
    } cases[] = {
        { "IPersist", &IID_IPersist, false },
        { "IOleWindow", &IID_IOleWindow, false },
        { "IUnknown", &IID_IUnknown, false },
        { "IUnknown through the second interface", &IID_IUnknown, true },
        { "IPersist through the second interface", &IID_IPersist, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IUnknown* through = c.viaWindow ? static_cast<IUnknown*>(object->Window()) : object->Persist();
        void* out = kPoison;
        ASSERT_EQ(S_OK, through->QueryInterface(*c.asked, &out));
        // The expected pointer depends only on the interface asked, not on the pointer the query
        // went through.
        void* expected = *c.asked == IID_IOleWindow ? static_cast<void*>(object->Window())
                         : *c.asked == IID_IPersist ? static_cast<void*>(object->Persist())
                                                    : static_cast<void*>(object->Identity());
        EXPECT_EQ(expected, out);
        EXPECT_EQ(1, object->References());
        static_cast<IUnknown*>(out)->Release();
    }
    EXPECT_TRUE(pool.AllReleased());
}

// An unknown interface gives E_NOINTERFACE with out set to null. A null out gives E_POINTER.
// Neither takes a reference.
TEST(InterfaceTable, RefusesWhatTheTableDoesNotHold)
{
    ObjectPool pool;
    TwoFaced* object = pool.Make<TwoFaced>();
    void* out = kPoison;
    EXPECT_EQ(E_NOINTERFACE, object->Persist()->QueryInterface(IID_IDataObject, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(E_POINTER, object->Persist()->QueryInterface(IID_IPersist, nullptr));
    EXPECT_EQ(0, object->References());
}

// The member row answers with the member's own address and calls AddRef on the member, not on the
// object.
TEST(InterfaceTable, AMemberRowAnswersTheMembersInterface)
{
    static const InterfaceRow<WithMember> rows[] = {
        InterfaceOf<WithMember, IPersist>(IID_IPersist),
        InterfaceOfMember<WithMember, WithMember::Window, &WithMember::window>(IID_IOleWindow),
    };
    WithMember object;
    void* out = kPoison;
    ASSERT_EQ(S_OK, QueryFromTable(&object, rows, IID_IOleWindow, &out));
    EXPECT_EQ(static_cast<IOleWindow*>(&object.window), out);
    EXPECT_EQ(1u, object.window.references);
    EXPECT_EQ(0u, object.references);
    out = kPoison;
    // IUnknown is answered through the IPersist base, and the reference goes to the object, not
    // the member.
    ASSERT_EQ(S_OK, QueryFromTable(&object, rows, IID_IUnknown, &out));
    EXPECT_EQ(static_cast<IUnknown*>(static_cast<IPersist*>(&object)), out);
    EXPECT_EQ(1u, object.references);
}
