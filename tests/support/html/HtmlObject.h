// Reference counting of the document double's COM objects. Every object
// belongs to a pool (the HtmlDocument that made it) and lives as long as the
// pool, whatever its count: a release too many is recorded instead of freeing
// memory twice, and a test can ask whether every reference handed out was
// given back exactly once.
#pragma once

#include <windows.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class HtmlObjectPool;

class HtmlObject {
public:
    HtmlObject(HtmlObjectPool& pool, std::string label) : m_pool(pool), m_label(std::move(label)) {}
    virtual ~HtmlObject() = default;
    HtmlObject(const HtmlObject&) = delete;
    HtmlObject& operator=(const HtmlObject&) = delete;

    // The bodies of AddRef and Release.
    ULONG Ref() { return static_cast<ULONG>(++m_references); }
    ULONG Unref();
    // The body of QueryInterface: self, with a reference, when the object
    // implements the interface asked for; E_NOINTERFACE otherwise.
    HRESULT Answer(bool implemented, void* self, void** object)
    {
        if (!object)
            return E_POINTER;
        *object = implemented ? self : nullptr;
        if (!implemented)
            return E_NOINTERFACE;
        Ref();
        return S_OK;
    }

    LONG References() const { return m_references; }
    int OverReleases() const { return m_overReleases; }
    const std::string& Label() const { return m_label; }
    HtmlObjectPool& Pool() const { return m_pool; }

private:
    HtmlObjectPool& m_pool;
    std::string m_label;
    LONG m_references = 0;
    int m_overReleases = 0;
};

class HtmlObjectPool {
public:
    HtmlObjectPool() = default;
    HtmlObjectPool(const HtmlObjectPool&) = delete;
    HtmlObjectPool& operator=(const HtmlObjectPool&) = delete;

    // A new object of the pool, with no reference yet: T's constructor takes
    // the pool first, then args. The pointer stays valid as long as the pool.
    template <class T, class... Args>
    T* Make(Args&&... args)
    {
        auto object = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T* raw = object.get();
        m_objects.push_back(std::move(object));
        return raw;
    }

    // Objects that still hold at least one reference.
    int LiveObjects() const;
    // Releases beyond the references taken, summed over all objects.
    int OverReleases() const;
    // Success when no object holds a reference and none was released too
    // often; otherwise a failure naming each such object.
    ::testing::AssertionResult AllReleased() const;

private:
    std::vector<std::unique_ptr<HtmlObject>> m_objects;
};
