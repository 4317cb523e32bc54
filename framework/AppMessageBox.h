// The application's message box: owned by the main window, centred on it, captioned with the
// application's title.
#pragma once
#include <windows.h>

// A box asked for without an icon gets the exclamation icon when its buttons are OK, OK/Cancel,
// Yes/No or Yes/No/Cancel. Returns the button pressed (IDOK...), or 0 when no box could be shown.
// There is no help content, so nIDHelp is not used.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The same for a text that may hold names this Windows' code page cannot (see SystemPath.h).
int AfxMessageBox(const wchar_t* lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
