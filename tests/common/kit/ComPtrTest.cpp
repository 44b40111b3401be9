// ComPtr: one reference, released exactly once, whichever way the holder
// gets and gives it.
#include <gtest/gtest.h>

#include <utility>

#include "KitDoubles.h"
#include "kit/ComPtr.h"

namespace {

// Each case receives an object with exactly one reference that it owns. It must end with zero
// references and no release beyond zero.
class ComPtrTest : public ::testing::Test {
protected:
    // An object holding one reference that the test hands to a holder.
    TwoFaced* Referenced()
    {
        TwoFaced* object = pool.Make<TwoFaced>();
        object->Ref();
        return object;
    }

    ObjectPool pool;
};

}  // namespace

TEST_F(ComPtrTest, EveryWayOfTakingAReferenceReleasesItOnce)
{
    static const struct {
        const char* name;
        void (*use)(TwoFaced* object);  // the object comes with one reference the use owns
    } cases[] = {
        { "attach, then go", [](TwoFaced* o) { ComPtr<IPersist> p; p.Attach(o); } },
        { "retain, then go", [](TwoFaced* o) { { ComPtr<IPersist> p; p.Retain(o); } o->Unref(); } },
        { "reset", [](TwoFaced* o) { ComPtr<IPersist> p; p.Attach(o); p.Reset(); EXPECT_FALSE(p); } },
        { "attach over", [](TwoFaced* o) { ComPtr<IPersist> p; p.Attach(o); p.Attach(nullptr); } },
        { "out over", [](TwoFaced* o) { ComPtr<IPersist> p; p.Attach(o); EXPECT_EQ(nullptr, *p.Out()); } },
        { "move construct", [](TwoFaced* o) {
              ComPtr<IPersist> p; p.Attach(o);
              ComPtr<IPersist> q(std::move(p));
              EXPECT_FALSE(p);
              EXPECT_EQ(o->Persist(), q.Get());
          } },
        { "move assign", [](TwoFaced* o) {
              ComPtr<IPersist> p; p.Attach(o);
              ComPtr<IPersist> q;
              q = std::move(p);
              EXPECT_FALSE(p);
          } },
        { "self move", [](TwoFaced* o) {
              ComPtr<IPersist> p; p.Attach(o);
              ComPtr<IPersist>& same = p;
              p = std::move(same);
              EXPECT_EQ(o->Persist(), p.Get());
          } },
    };
    // Zero references proves the reference was released, and zero over-releases proves it was
    // released only once, for every way of taking it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TwoFaced* object = Referenced();
        c.use(object);
        EXPECT_EQ(0, object->References());
        EXPECT_EQ(0, object->OverReleases());
    }
}

// Detach returns the pointer without releasing it, so the holder going out of scope leaves one
// reference. The caller's own Release then brings it to zero.
TEST_F(ComPtrTest, DetachHandsTheReferenceOver)
{
    TwoFaced* object = Referenced();
    IPersist* handed = nullptr;
    {
        ComPtr<IPersist> p;
        p.Attach(object);
        handed = p.Detach();
        EXPECT_FALSE(p);
        EXPECT_EQ(nullptr, p.Get());
    }
    EXPECT_EQ(object->Persist(), handed);
    EXPECT_EQ(1, object->References());
    handed->Release();
    EXPECT_TRUE(pool.AllReleased());
}

TEST_F(ComPtrTest, CopyToHandsOutANewReference)
{
    TwoFaced* object = Referenced();
    ComPtr<IPersist> p;
    p.Attach(object);
    // The out pointer starts non-null, so a CopyTo that did not write to it would be noticed.
    IPersist* out = reinterpret_cast<IPersist*>(0xdeadbeef);
    EXPECT_EQ(S_OK, p.CopyTo(&out));
    EXPECT_EQ(object->Persist(), out);
    // CopyTo adds a reference for the caller while the holder keeps its own, so the count is 2
    // until the caller releases one.
    EXPECT_EQ(2, object->References());
    out->Release();
    EXPECT_EQ(E_POINTER, p.CopyTo(nullptr));

    ComPtr<IPersist> empty;
    out = reinterpret_cast<IPersist*>(0xdeadbeef);
    // An empty holder reports success and writes null, not a dangling value.
    EXPECT_EQ(S_OK, empty.CopyTo(&out));
    EXPECT_EQ(nullptr, out);
}

// A successful query adds the holder's reference to the test's one, giving 2. A failed query
// leaves the holder empty.
TEST_F(ComPtrTest, QueryFromGivesAReferenceOnlyOnSuccess)
{
    TwoFaced* object = Referenced();
    ComPtr<IOleWindow> window;
    EXPECT_EQ(S_OK, window.QueryFrom(object->Persist(), IID_IOleWindow));
    EXPECT_EQ(object->Window(), window.Get());
    EXPECT_EQ(2, object->References());

    ComPtr<IDataObject> none;
    EXPECT_EQ(E_NOINTERFACE, none.QueryFrom(object->Persist(), IID_IDataObject));
    EXPECT_FALSE(none);
    EXPECT_EQ(E_POINTER, none.QueryFrom(nullptr, IID_IDataObject));
    // A query into a holder that holds something releases that first.
    EXPECT_EQ(E_NOINTERFACE, window.QueryFrom(object->Persist(), IID_IDataObject));
    EXPECT_FALSE(window);
    // The failed query released the window reference it held, leaving only the test's reference,
    // which the next line gives back.
    EXPECT_EQ(1, object->References());
    object->Persist()->Release();
    EXPECT_TRUE(pool.AllReleased());
}

namespace {

// An object whose QueryInterface breaks the rules in the two ways a holder
// must survive: a failure that writes a pointer, and a success that writes
// none.
class RuleBreaker : public IUnknown {
public:
    // The result that QueryInterface returns, whatever it writes.
    HRESULT answer = S_OK;
    void* written = nullptr;
    // AddRef and Release count nothing, so any wrong release by the holder can show only in the
    // TwoFaced object's own counts.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        *out = written;
        return answer;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

}  // namespace

TEST_F(ComPtrTest, QueryFromTrustsNoPointerOfAFailedOrEmptyAnswer)
{
    TwoFaced* object = Referenced();
    RuleBreaker breaker;
    ComPtr<IPersist> p;

    breaker.answer = E_NOINTERFACE;
    breaker.written = object->Persist();  // no reference comes with it
    EXPECT_EQ(E_NOINTERFACE, p.QueryFrom(&breaker, IID_IPersist));
    EXPECT_FALSE(p);

    breaker.answer = S_OK;
    breaker.written = nullptr;
    // Success with a null pointer is still reported as E_NOINTERFACE, and the holder stays empty.
    EXPECT_EQ(E_NOINTERFACE, p.QueryFrom(&breaker, IID_IPersist));
    EXPECT_FALSE(p);

    // The holder released nothing it was not given.
    EXPECT_EQ(1, object->References());
    // No over-release means the holder never released the pointer written alongside the failure.
    EXPECT_EQ(0, object->OverReleases());
    object->Unref();
}
