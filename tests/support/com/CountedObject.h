// Reference counting shared by the COM doubles. Every object belongs to a
// pool (the page, browser or fixture that made it) and lives as long as the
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

class ObjectPool;

class CountedObject {
public:
    CountedObject(ObjectPool& pool, std::string label) : m_pool(pool), m_label(std::move(label)) {}
    virtual ~CountedObject() = default;
    CountedObject(const CountedObject&) = delete;
    CountedObject& operator=(const CountedObject&) = delete;

    // The bodies of AddRef and Release; safe from any thread.
    ULONG Ref() { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
    ULONG Unref();

    LONG References() const { return m_references; }
    int OverReleases() const { return m_overReleases; }
    const std::string& Label() const { return m_label; }
    ObjectPool& Pool() const { return m_pool; }

private:
    ObjectPool& m_pool;
    std::string m_label;
    volatile LONG m_references = 0;
    volatile LONG m_overReleases = 0;
};

class ObjectPool {
public:
    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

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
    std::vector<std::unique_ptr<CountedObject>> m_objects;
};
