// A context for a window's client area outside WM_PAINT: GetDC when made, ReleaseDC when it goes.
#pragma once
#include "CDC.h"

class CWnd;

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);  // null: the screen's context, as GetDC gives it
    ~CClientDC() override;

private:
    HWND m_hWnd;
};
