// The one owner of an object made with new: the object is deleted when the
// owner goes and when another object (or null) takes its place, so a field
// that owns an object has one release point whatever path the code takes.
// Not copyable: two owners would delete the object twice.
#pragma once

template <class T>
class COwned
{
public:
    COwned() : p(nullptr) {}
    ~COwned() { delete p; }
    COwned(const COwned&) = delete;
    COwned& operator=(const COwned&) = delete;

    // Takes pNew, which may be null, and deletes the object held before.
    COwned& operator=(T* pNew)
    {
        Reset(pNew);
        return *this;
    }
    void Reset(T* pNew)
    {
        // The old object is let go first: its destructor finds the owner
        // holding the new one (or nothing), never itself.
        T* pOld = p;
        p = pNew;
        delete pOld;
    }

    T* Get() const { return p; }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
    bool operator==(decltype(nullptr)) const { return p == nullptr; }
    bool operator!=(decltype(nullptr)) const { return p != nullptr; }

private:
    T* p;
};

template <class T>
bool operator==(decltype(nullptr), const COwned<T>& owned)
{
    return owned == nullptr;
}

template <class T>
bool operator!=(decltype(nullptr), const COwned<T>& owned)
{
    return owned != nullptr;
}
