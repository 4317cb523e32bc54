// Owns one bitmap handle; deleted with the object. The bitmap must not be selected anywhere by then.
#pragma once
#include <windows.h>

class ScopedBitmap {
public:
    explicit ScopedBitmap(HBITMAP hBitmap = nullptr) : m_hBitmap(hBitmap) {}
    ~ScopedBitmap()
    {
        if (m_hBitmap)
            ::DeleteObject(m_hBitmap);
    }
    ScopedBitmap(const ScopedBitmap&) = delete;
    ScopedBitmap& operator=(const ScopedBitmap&) = delete;

    HBITMAP Get() const { return m_hBitmap; }
    explicit operator bool() const { return m_hBitmap != nullptr; }

private:
    HBITMAP m_hBitmap;
};
