// Pixels as they reached the Xvfb screen: a control's client area read back from the screen, and
// whole-screen shots kept beside the test output for a person to look at.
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

// The window's client area as it is on the screen now.
Pixels CaptureClient(HWND hWnd);

// Saves the whole screen as CONTROLS_SCREENSHOT_DIR/<name>.png; an empty string, or what went wrong.
std::string SaveScreenshot(const std::string& name);
