// Pixels a control painted, and whole-screen shots for a person to look at.
#include "ScreenCapture.h"

#include "HostTools.h"

Pixels CaptureClient(HWND hWnd)
{
    Pixels pixels;
    RECT client = {};
    GetClientRect(hWnd, &client);
    pixels.width = client.right;
    pixels.height = client.bottom;
    if (pixels.width <= 0 || pixels.height <= 0)
        return pixels;

    // A top-down 32-bit section, so that the bits read as rows from the top.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pixels.width;
    info.bmiHeader.biHeight = -pixels.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // Read from the window's own context: what the control painted, whether or not the display
    // server has been sent it yet (under load Wine hands painted areas to X a little later).
    UpdateWindow(hWnd);
    HDC window = GetDC(hWnd);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP section = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, section);
    BitBlt(memory, 0, 0, pixels.width, pixels.height, window, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* quads = static_cast<const RGBQUAD*>(bits);
    pixels.colours.reserve(static_cast<size_t>(pixels.width) * pixels.height);
    for (int i = 0; i < pixels.width * pixels.height; ++i)
        pixels.colours.push_back(RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
    SelectObject(memory, previous);
    DeleteObject(section);
    DeleteDC(memory);
    ReleaseDC(hWnd, window);
    return pixels;
}

std::string SaveScreenshot(const std::string& name)
{
    std::string path = std::string(CONTROLS_SCREENSHOT_DIR) + "/" + name + ".png";
    HostToolResult shot =
        RunHostTool("mkdir -p " + ShellQuote(CONTROLS_SCREENSHOT_DIR) + " && import -window root " + ShellQuote(path));
    return shot.exitCode == 0 ? "" : "import failed: " + shot.output;
}
