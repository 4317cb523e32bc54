// Painting through the map on the real screen: a template control attached with DDX_Control paints
// itself with a CPaintDC, and the screenshot of the dialog shows it. The screenshot is kept.
#include "CPaintDC.h"
#include "CProgressCtrl.h"
#include "HostTools.h"
#include "TestControls.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Three different components, so swapped colour channels would show up in the comparison.
const COLORREF kPaintColour = RGB(200, 30, 40);
const UINT WM_TAKE_SCREENSHOT = WM_APP + 5;

class PaintedBox : public CWnd {
protected:
    void OnPaint()
    {
        CPaintDC dc(this);
        RECT client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, kPaintColour);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 255, 255));
        // Drawn from the upper left corner, away from the probed point near the bottom edge; 7 is
        // the length of "Painted".
        dc.ExtTextOut(4, 4, 0, nullptr, "Painted", 7);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintedBox, CWnd)
    ON_MESSAGE(WM_PAINT, OnPaint)
END_MESSAGE_MAP()

// Takes the screenshot once the dialog is on screen, then ends.
class ScreenshotDialog : public TestDialog {
public:
    std::string screenshotPath;
    // The exit code starts at -1, so a dialog that ends without taking its picture cannot pass for
    // a successful one.
    HostToolResult screenshot{-1, ""};
    POINT probe = {};  // a screen point inside the painted control

protected:
    LRESULT OnTakeScreenshot(WPARAM, LPARAM)
    {
        // RDW_UPDATENOW has the dialog and its children painted before the call returns; without
        // it the picture could show controls not yet drawn.
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        HWND painted = GetDlgItem(IDC_TEST_PAINTED)->GetSafeHwnd();
        RECT client;
        ::GetClientRect(painted, &client);
        // Half way across and 3 pixels above the bottom edge: a client area of 200 by 50 gives
        // (100, 47), which ClientToScreen then turns into screen coordinates.
        probe = {client.right / 2, client.bottom - 3};
        ::ClientToScreen(painted, &probe);
        screenshot = RunHostTool("mkdir -p " + ShellQuote(FRAMEWORK_SCREENSHOT_DIR) + " && import -window root " +
                                 ShellQuote(screenshotPath));
        // Ends the dialog even when the tool failed; the test checks the exit code after DoModal
        // returns.
        EndDialog(IDOK);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ScreenshotDialog, TestDialog)
    ON_MESSAGE(WM_TAKE_SCREENSHOT, OnTakeScreenshot)
END_MESSAGE_MAP()

std::string PixelAt(const std::string& png, POINT point)
{
    // For the point (310, 205) the crop is 1x1+310+205. Channels are fractions from 0 to 1, so
    // each is scaled by 255 and rounded, giving text such as "200,30,40".
    HostToolResult pixel = RunHostTool("convert " + ShellQuote(png) + " -crop 1x1+" + std::to_string(point.x) + "+" +
                                       std::to_string(point.y) +
                                       " -format '%[fx:int(255*r+.5)],%[fx:int(255*g+.5)],%[fx:int(255*b+.5)]' info:");
    // A failure comes back as text that matches no colour, so the failed comparison prints the
    // tool's own message.
    return pixel.exitCode == 0 ? pixel.output : "convert failed: " + pixel.output;
}

TEST(Painting, AttachedControlPaintsThroughItsMapOntoTheScreen)
{
    ScreenshotDialog dialog;
    dialog.screenshotPath = FRAMEWORK_SCREENSHOT_DIR "/painted-dialog.png";
    PaintedBox painted;
    RecordingList list;
    CProgressCtrl progress;
    dialog.exchanges = {{IDC_TEST_PAINTED, &painted}, {IDC_TEST_LIST, &list}, {IDC_TEST_PROGRESS, &progress}};
    // Runs once the controls are attached, so the list and the progress bar can already be filled
    // here.
    dialog.onInit = [&](TestDialog& d) {
        list.InsertColumn(0, "Path", LVCFMT_LEFT, 300);
        list.InsertItem(0, "C:\\pictures\\first.jpg");
        list.InsertItem(1, "C:\\pictures\\second.jpg");
        progress.SetPos(60);
        // Posted, not sent: the message waits for the modal loop, whereas a send would take the
        // picture while the dialog is still being initialised.
        d.PostMessage(WM_TAKE_SCREENSHOT);
    };

    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(dialog.screenshot.exitCode, 0) << dialog.screenshot.output;
    EXPECT_EQ(PixelAt(dialog.screenshotPath, dialog.probe), "200,30,40");
}

}  // namespace
