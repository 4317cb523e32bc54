// The context of one WM_PAINT: BeginPaint when made, EndPaint when it goes.
#pragma once
#include "CDC.h"

class CWnd;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);  // null, or a window object without a window: no context
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
};
