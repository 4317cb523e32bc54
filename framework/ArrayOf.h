// The growable array behind CStringArray and CDWordArray: indexes from 0, sizes as INT_PTR.
#pragma once
#include <windows.h>

#include <vector>

// Indexes must lie in [0, GetSize()); SetSize fills new places with default values.
template <class T>
class ArrayOf {
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    void SetSize(INT_PTR nNewSize) { m_items.resize(nNewSize > 0 ? static_cast<size_t>(nNewSize) : 0); }
    void RemoveAll() { m_items.clear(); }
    INT_PTR Add(const T& item)
    {
        m_items.push_back(item);
        return GetSize() - 1;
    }
    const T& GetAt(INT_PTR nIndex) const { return m_items[static_cast<size_t>(nIndex)]; }
    void SetAt(INT_PTR nIndex, const T& item) { m_items[static_cast<size_t>(nIndex)] = item; }
    T& operator[](INT_PTR nIndex) { return m_items[static_cast<size_t>(nIndex)]; }
    const T& operator[](INT_PTR nIndex) const { return m_items[static_cast<size_t>(nIndex)]; }

private:
    std::vector<T> m_items;
};
