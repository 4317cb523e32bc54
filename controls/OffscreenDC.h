// A memory context over the area a paint context repaints: drawing goes into a bitmap in the window's
// own client coordinates and reaches the screen in one block when the object goes.
#pragma once
#include "CDC.h"

#include <memory>

class ScopedBitmap;

class COffscreenDC : public CDC {
public:
    explicit COffscreenDC(CDC* pDC);
    ~COffscreenDC() override;  // copies the area to the paint context, then lets everything go

    // FALSE when the memory context or its bitmap could not be made; drawing then goes nowhere.
    BOOL IsReady() const { return m_hOldBitmap != nullptr; }

private:
    void ClearArea();

    CDC* m_pDC;       // the paint context drawn for
    RECT m_rcArea;    // its clip box, in its logical coordinates
    std::unique_ptr<ScopedBitmap> m_bitmap;  // the area's pixels
    HGDIOBJ m_hOldBitmap;
};
