// Pixels a control painted, read back from its own device context, and whole-screen shots kept
// beside the test output for a person to look at.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> colours;  // row by row from the top

    COLORREF At(int x, int y) const { return colours[static_cast<size_t>(y) * width + x]; }
};

// The window's client area as it has painted it, pending paints done first.
Pixels CaptureClient(HWND hWnd);

// Saves the whole screen as CONTROLS_SCREENSHOT_DIR/<name>.png; an empty string, or what went wrong.
std::string SaveScreenshot(const std::string& name);
