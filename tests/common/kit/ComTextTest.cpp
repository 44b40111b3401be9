// Bstr and Variant: each value freed or cleared exactly once, and handed over
// untouched by Detach.
#include <gtest/gtest.h>
#include <oleauto.h>

#include <utility>

#include "KitDoubles.h"
#include "kit/ComText.h"

TEST(Bstr, EveryWayOfTakingATextFreesItOnce)
{
    // Each case owns the text passed in and must leave exactly one free and nothing live. "attach
    // again" checks that attaching the held text does not free it first.
    static const struct {
        const char* name;
        void (*use)(BSTR text);  // the use owns text
    } cases[] = {
        { "attach, then go", [](BSTR t) { Bstr b; b.Attach(t); } },
        { "reset", [](BSTR t) { Bstr b; b.Attach(t); b.Reset(); EXPECT_EQ(nullptr, b.Get()); } },
        { "attach over", [](BSTR t) { Bstr b; b.Attach(t); b.Attach(nullptr); } },
        { "attach again", [](BSTR t) { Bstr b; b.Attach(t); b.Attach(t); EXPECT_EQ(t, b.Get()); } },
        { "out over", [](BSTR t) { Bstr b; b.Attach(t); EXPECT_EQ(nullptr, *b.Out()); } },
        { "move", [](BSTR t) {
              Bstr b; b.Attach(t);
              Bstr c(std::move(b));
              EXPECT_EQ(nullptr, b.Get());
              Bstr d;
              d = std::move(c);
              EXPECT_EQ(t, d.Get());
          } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new spy for each case makes the counts start from zero. Without a registered spy the
        // counts mean nothing, so the case stops.
        AllocationSpy spy;
        ASSERT_TRUE(spy.Registered());
        BSTR text = SysAllocString(L"garden");
        ASSERT_NE(nullptr, text);
        // The string's own allocation must be the only live one before the use runs.
        ASSERT_EQ(1u, spy.Live());
        c.use(text);
        EXPECT_EQ(1, spy.Frees());
        EXPECT_EQ(0u, spy.Live());
    }
}

// Detach hands over the text without freeing it, so nothing is freed when the holder goes. The
// single free comes from the caller's SysFreeString.
TEST(Bstr, DetachHandsTheTextOver)
{
    AllocationSpy spy;
    ASSERT_TRUE(spy.Registered());
    BSTR handed = nullptr;
    {
        Bstr b(L"garden");
        ASSERT_NE(nullptr, b.Get());
        // "garden" has six characters, and Length counts characters, not bytes.
        EXPECT_EQ(6u, b.Length());
        handed = b.Detach();
        EXPECT_EQ(nullptr, b.Get());
    }
    EXPECT_EQ(0, spy.Frees());
    EXPECT_STREQ(L"garden", handed);
    SysFreeString(handed);
    EXPECT_EQ(1, spy.Frees());
}

// In UTF-8 the last two bytes become one wide character, so the expected length is 4. A null input
// gives no text at all, while an empty one gives a non-null empty text.
TEST(Bstr, FromAnsiConvertsInTheCodePageGiven)
{
    static const struct {
        const char* name;
        const char* text;
        UINT codePage;
        const wchar_t* expected;  // NULL: no text
    } cases[] = {
        { "plain", "red car", CP_ACP, L"red car" },
        { "empty", "", CP_ACP, L"" },
        { "UTF-8", "caf\xc3\xa9", CP_UTF8, L"caf\x00e9" },
        { "no text", nullptr, CP_ACP, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bstr b = Bstr::FromAnsi(c.text, c.codePage);
        // A null expectation means FromAnsi must return a null BSTR, so there is nothing to
        // compare.
        if (!c.expected) {
            EXPECT_EQ(nullptr, b.Get());
            continue;
        }
        ASSERT_NE(nullptr, b.Get());
        EXPECT_STREQ(c.expected, b.Get());
        EXPECT_EQ(wcslen(c.expected), b.Length());
    }
}

TEST(Variant, ClearsWhatItHoldsOnce)
{
    ObjectPool pool;
    TwoFaced* object = pool.Make<TwoFaced>();
    {
        Variant v;
        EXPECT_EQ(VT_EMPTY, v.Type());
        // The value is written through Out and Get, and the test adds the reference itself because
        // the variant owns what it holds.
        V_VT(v.Out()) = VT_UNKNOWN;
        V_UNKNOWN(v.Get()) = object->Identity();
        object->Ref();
        // Out clears what is held before it hands the value out.
        V_VT(v.Out()) = VT_UNKNOWN;
        // Out cleared the variant and so released the first reference before handing the value
        // back.
        EXPECT_EQ(0, object->References());
        V_UNKNOWN(v.Get()) = object->Identity();
        object->Ref();
    }
    // The destructor released the second reference.
    EXPECT_TRUE(pool.AllReleased());

    AllocationSpy spy;
    ASSERT_TRUE(spy.Registered());
    {
        Variant v;
        V_VT(v.Out()) = VT_BSTR;
        V_BSTR(v.Get()) = SysAllocString(L"garden");
        // Reset frees the string once and leaves the variant empty.
        EXPECT_EQ(S_OK, v.Reset());
        EXPECT_EQ(VT_EMPTY, v.Type());
        EXPECT_EQ(1, spy.Frees());
    }
    // Destroying a variant that is already empty frees nothing more.
    EXPECT_EQ(1, spy.Frees());
}

TEST(Variant, DetachHandsTheValueOverAndConversionsKeepOwnership)
{
    ObjectPool pool;
    TwoFaced* object = pool.Make<TwoFaced>();
    VARIANT handed;
    {
        Variant v;
        V_VT(v.Out()) = VT_UNKNOWN;
        V_UNKNOWN(v.Get()) = object->Identity();
        object->Ref();
        // Detach moves the value, with its reference, into handed and leaves the variant empty.
        // The reference stays at 1 until VariantClear releases it.
        v.Detach(&handed);
        EXPECT_EQ(VT_EMPTY, v.Type());
    }
    EXPECT_EQ(1, object->References());
    EXPECT_EQ(VT_UNKNOWN, V_VT(&handed));
    VariantClear(&handed);
    EXPECT_TRUE(pool.AllReleased());

    Variant number;
    V_VT(number.Out()) = VT_I4;
    V_I4(number.Get()) = 42;
    // ChangeType converts the integer 42 in place into the string "42".
    EXPECT_EQ(S_OK, number.ChangeType(VT_BSTR));
    EXPECT_EQ(VT_BSTR, number.Type());
    EXPECT_STREQ(L"42", V_BSTR(number.Get()));

    Variant copy;
    // CopyAs copies the value and converts it to the type asked, here keeping VT_I4 and 42.
    EXPECT_EQ(S_OK, copy.CopyAs(*number.Get(), VT_I4));
    EXPECT_EQ(VT_I4, copy.Type());
    EXPECT_EQ(42, V_I4(copy.Get()));
    // A copy of its own value converts in place.
    EXPECT_EQ(S_OK, copy.CopyAs(*copy.Get(), VT_BSTR));
    EXPECT_STREQ(L"42", V_BSTR(copy.Get()));
    // A failed conversion leaves the value as it was.
    V_VT(number.Out()) = VT_BSTR;
    V_BSTR(number.Get()) = SysAllocString(L"not a number");
    // "not a number" cannot convert to VT_I4, so the call fails and the variant keeps its string.
    EXPECT_NE(S_OK, number.ChangeType(VT_I4));
    EXPECT_EQ(VT_BSTR, number.Type());
}
