// The progress bar's painting, checked on the pixels it puts on the Xvfb screen: the bar's length,
// the text's place and its two colours split at the bar's edge, the marquee segment, the vertical
// layout. Text is compared with the same text drawn by the system at the place the layout gives.
#include "ControlHost.h"
#include "PercentProgressCtrl.h"
#include "ScreenCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Makes a bar with an exact inner size in four distinct colours, sets its state by messages,
// captures its client area and compares the pixels with a picture worked out here. The system
// itself supplies the frame's inside and the text's pixels, so the expectations follow its frame
// and font. MakeBar stores the geometry that the ink and pixel checks read, so it has to run
// before them. The later tests cover the default colours, positions sent from another thread and a
// bar without a font.
const COLORREF kBar = RGB(0, 0, 200);
const COLORREF kBack = RGB(230, 230, 230);
const COLORREF kText = RGB(200, 0, 0);
const COLORREF kBarText = RGB(0, 200, 0);

// The inside of the sunken flat frame, as the system draws it, for a client area of this size.
RECT InnerOf(int width, int height)
{
    RECT rect = {0, 0, width, height};
    HDC dc = CreateCompatibleDC(nullptr);
    // BF_ADJUST shrinks the rectangle to what the edge leaves free. Only that result is used; the
    // drawing goes to the memory DC's own tiny bitmap and is lost.
    DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST | BF_FLAT);
    DeleteDC(dc);
    return rect;
}

// Which pixels of a client area of this size the text covers when the system draws it at `at`,
// clipped to `inner`, in `font`.
std::vector<bool> InkOf(const std::string& text, HFONT font, POINT at, RECT inner, int width, int height)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made to match the screen, because one made to match a new memory DC would be
    // monochrome.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
    HGDIOBJ previousFont = SelectObject(dc, font);
    RECT whole = {0, 0, width, height};
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    FillRect(dc, &whole, white);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    ExtTextOutA(dc, at.x, at.y, ETO_CLIPPED, &inner, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    // The mask is stored row by row, so pixel (x, y) is at y * width + x. Only pure black counts
    // as ink, which is why the font has to be drawn without smoothing: a grey edge pixel would be
    // taken for background.
    std::vector<bool> ink(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            ink[static_cast<size_t>(y) * width + x] = GetPixel(dc, x, y) == RGB(0, 0, 0);
    }
    // The old bitmap and font are selected back first, since a bitmap cannot be deleted while a DC
    // still holds it.
    SelectObject(dc, previousFont);
    SelectObject(dc, previousBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return ink;
}

// Measures the text's cell, not its ink. The layout places the cell, and the visible pixels
// usually start and end a little inside it.
SIZE ExtentOf(const std::string& text, HFONT font)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return size;
}

class ProgressPaint : public ::testing::Test {
protected:
    void TearDown() override { DestroyBar(); }
    void DestroyBar()
    {
        // There is no window before the first MakeBar or after an earlier DestroyBar, so both
        // cases pass through here without effect.
        if (m_bar.GetSafeHwnd())
            DestroyWindow(m_bar.GetSafeHwnd());
    }

    // A bar whose frame holds exactly innerWidth x innerHeight pixels, in the test colours.
    void MakeBar(DWORD style, int innerWidth, int innerHeight, const char* text = "", bool withFont = true)
    {
        DestroyBar();
        // The frame's thickness is measured on a 100 x 100 sample and added to the inner size. If
        // it took one pixel on each side, an inner width of 100 would need a window 102 wide.
        RECT frame = InnerOf(100, 100);
        int width = innerWidth + frame.left + (100 - frame.right);
        int height = innerHeight + frame.top + (100 - frame.bottom);
        HWND bar = m_host.AddChild(PROGRESS_CLASSA, 1002, style, {20, 20, 20 + width, 20 + height}, text);
        if (!withFont)
            SendMessageA(bar, WM_SETFONT, 0, FALSE);  // before anything is painted
        ASSERT_TRUE(m_bar.SubclassWindow(bar));
        // The colours are sent after subclassing because the PPCM_ messages mean nothing to the
        // system's own bar.
        m_bar.SendMessage(PBM_SETBARCOLOR, 0, kBar);
        m_bar.SendMessage(PBM_SETBKCOLOR, 0, kBack);
        m_bar.SendMessage(PPCM_SETTEXTCOLOR, 0, kText);
        m_bar.SendMessage(PPCM_SETBARTEXTCOLOR, 0, kBarText);
        m_inner = InnerOf(width, height);
        m_width = width;
        m_height = height;
    }

    Pixels Capture() { return CaptureClient(m_bar.GetSafeHwnd()); }

    // Every pixel inside the frame is bar or background, as the predicate for its place says,
    // or text in the colour that belongs over that part; the text pixels are exactly `ink`.
    void ExpectInside(const Pixels& pixels, const std::function<bool(int x, int y)>& onBar, const std::vector<bool>& ink)
    {
        int wrong = 0;
        for (int y = m_inner.top; y < m_inner.bottom; ++y) {
            for (int x = m_inner.left; x < m_inner.right; ++x) {
                bool bar = onBar(x, y);
                bool inked = ink[static_cast<size_t>(y) * m_width + x];
                // Text takes its colour from what lies under it, so a glyph that crosses the bar's
                // edge is expected in two colours.
                COLORREF expected = bar ? (inked ? kBarText : kBar) : (inked ? kText : kBack);
                // The counter goes up for every wrong pixel, but only the first five are
                // described, so a picture that is wrong all over does not flood the log.
                if (pixels.At(x, y) != expected && wrong++ < 5) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << pixels.At(x, y)
                                  << ", expected " << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels of the wrong colour";
    }

    std::vector<bool> NoInk() const { return std::vector<bool>(static_cast<size_t>(m_width) * m_height); }

    // The text drawn centred, or at the start or end, as the layout places it horizontally.
    std::vector<bool> HorizontalInk(const std::string& text, int alignment)
    {
        SIZE size = ExtentOf(text, m_host.Font());
        // The free space is halved in whole pixels, so text 25 wide in an inner width of 100
        // starts 37 pixels in. The bar has to round the same way, or the whole mask would be off
        // by one.
        POINT at = {m_inner.left + (m_inner.right - size.cx - m_inner.left) / 2,
                    m_inner.top + (m_inner.bottom - size.cy - m_inner.top) / 2};
        // Alignment 0 starts 2 pixels in and alignment 2 ends 3 pixels before the end. Any other
        // value keeps the centred place.
        if (alignment == 0)
            at.x = m_inner.left + 2;
        else if (alignment == 2)
            at.x = m_inner.right - size.cx - 3;
        return InkOf(text, m_host.Font(), at, m_inner, m_width, m_height);
    }

    ControlHost m_host;
    CPercentProgressCtrl m_bar;
    RECT m_inner = {};
    int m_width = 0;
    int m_height = 0;
};

// The filled part f is (pos - lower) / (upper - lower). Position 125 in a range of 100 to 200
// gives 0.25, which is 25 of 100 pixels and the text 25%.
struct HorizontalCase {
    const char* name;
    int innerWidth;
    int lower, upper, pos;
    const char* windowText;
    int alignment;
    int barWidth;      // trunc(W x f)
    std::string text;  // what the bar must show
};

TEST_F(ProgressPaint, HorizontalBarFillsTruncatedWidthAndTextChangesColourAtItsEdge)
{
    // The bar's width is cut while the percentage is rounded, so the two can differ. 3 of 7 is
    // 0.42857, which fills 42 of 100 pixels but reads 43%; 33% of 157 pixels is 51.81, which fills
    // 51.
    const std::vector<HorizontalCase> cases = {
        {"half", 100, 0, 100, 50, "", 1, 50, "50%"},
        {"a third of 157 pixels", 157, 0, 100, 33, "", 1, 51, "33%"},
        {"3 of 7 rounds the percentage", 100, 0, 7, 3, "", 1, 42, "43%"},
        {"window text before the percentage", 200, 0, 100, 42, "Page 3: ", 1, 84, "Page 3: 42%"},
        {"start alignment", 200, 0, 100, 10, "", 0, 20, "10%"},
        {"end alignment", 200, 0, 100, 90, "", 2, 180, "90%"},
        {"any other alignment centres", 200, 0, 100, 60, "", 7, 120, "60%"},
        {"full", 100, 0, 100, 100, "", 1, 100, "100%"},
        {"zero shows the window text only", 100, 0, 100, 0, "Wait", 1, 0, "Wait"},
        {"zero with no window text shows nothing", 100, 0, 100, 0, "", 1, 0, ""},
        {"a range not starting at zero", 100, 100, 200, 125, "", 1, 25, "25%"},
    };
    for (const HorizontalCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBar(PBS_SMOOTH, c.innerWidth, 18, c.windowText);
        m_bar.SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(c.lower), c.upper);
        m_bar.SendMessage(PPCM_SETTEXTALIGN, static_cast<WPARAM>(c.alignment));

        m_bar.SendMessage(PBM_SETPOS, static_cast<WPARAM>(c.pos));

        std::vector<bool> ink = c.text.empty() ? NoInk() : HorizontalInk(c.text, c.alignment);
        // Checks the mask before it is used. If the expected text had left no ink, for example
        // because it was clipped away, a bar without text would pass.
        ASSERT_EQ(std::count(ink.begin(), ink.end(), true) > 0, !c.text.empty());
        // The first column past the bar, so a width of 0 gives no bar column at all.
        int edge = m_inner.left + c.barWidth;
        ExpectInside(Capture(), [edge](int x, int) { return x < edge; }, ink);
    }
}

TEST_F(ProgressPaint, TextKeepsItsDistanceFromTheEndItIsAlignedTo)
{
    MakeBar(PBS_SMOOTH, 200, 18);
    m_bar.SendMessage(PBM_SETPOS, 50);
    for (int alignment : {0, 2}) {
        SCOPED_TRACE(alignment);
        m_bar.SendMessage(PPCM_SETTEXTALIGN, static_cast<WPARAM>(alignment));
        Pixels pixels = Capture();
        // Columns are visited from left to right, so first is set once, while last is overwritten
        // until the rightmost column with ink.
        int first = -1, last = -1;
        for (int x = m_inner.left; x < m_inner.right; ++x) {
            for (int y = m_inner.top; y < m_inner.bottom; ++y) {
                COLORREF colour = pixels.At(x, y);
                // Either text colour counts: at 50% text at the start lies over the bar, and text
                // at the end lies over the background.
                if (colour == kText || colour == kBarText) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
            }
        }
        // The text's cell starts 2 pixels in, or ends 3 pixels before the end; its ink lies within.
        if (alignment == 0) {
            // Two more pixels are allowed for the empty space a glyph may have at the side of its
            // cell.
            EXPECT_GE(first, m_inner.left + 2);
            EXPECT_LE(first, m_inner.left + 4);
        } else {
            // The right edge is exclusive, so a cell ending 3 pixels before it has its last column
            // at right - 4.
            EXPECT_LE(last, m_inner.right - 3 - 1);
            EXPECT_GE(last, m_inner.right - 3 - 3);
        }
    }
}

TEST_F(ProgressPaint, PercentageSwitchedOffLeavesOnlyTheBar)
{
    MakeBar(PBS_SMOOTH, 100, 18);
    m_bar.SendMessage(PPCM_SHOWPERCENT, FALSE);
    m_bar.SendMessage(PBM_SETPOS, 50);
    int edge = m_inner.left + 50;
    ExpectInside(Capture(), [edge](int x, int) { return x < edge; }, NoInk());
}

TEST_F(ProgressPaint, FrameIsTheSystemsSunkenFlatEdge)
{
    MakeBar(PBS_SMOOTH, 100, 18);
    m_bar.SendMessage(PBM_SETPOS, 50);
    Pixels pixels = Capture();

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, m_width, m_height);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    RECT rect = {0, 0, m_width, m_height};
    // Without BF_ADJUST the rectangle stays whole; the inside is already known from MakeBar.
    DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_FLAT);
    int wrong = 0;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            POINT point = {x, y};
            // PtInRect leaves out the right and bottom edges, just as m_inner does, so exactly the
            // frame's pixels are compared.
            if (!PtInRect(&m_inner, point) && pixels.At(x, y) != GetPixel(dc, x, y))
                ++wrong;
        }
    }
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(wrong, 0);
}

TEST_F(ProgressPaint, EmptyRangeLeavesThePreviousPicture)
{
    MakeBar(PBS_SMOOTH, 100, 18);
    m_bar.SendMessage(PBM_SETPOS, 50);
    Pixels before = Capture();

    // A range of 50 to 50 has no length, so no filled part can be computed from it; 60 to 20 below
    // runs backwards. Neither may change the picture.
    m_bar.SendMessage(PBM_SETRANGE32, 50, 50);
    m_bar.SendMessage(PBM_SETBARCOLOR, 0, RGB(255, 255, 0));  // repaints
    m_bar.SendMessage(PBM_SETRANGE32, 60, 20);
    m_bar.SendMessage(PBM_SETPOS, 30);

    // The whole client area is compared, so even a cleared background or a redrawn bar in the new
    // yellow would show.
    EXPECT_EQ(Capture().colours, before.colours);
}

TEST_F(ProgressPaint, PositionLeftOutsideANewRangeStaysInsideTheFrame)
{
    MakeBar(PBS_SMOOTH, 100, 18);
    m_bar.SendMessage(PPCM_SHOWPERCENT, FALSE);
    m_bar.SendMessage(PBM_SETPOS, 0);
    // Taken while the position is still inside its range, this picture is the reference for the
    // frame's pixels.
    Pixels framed = Capture();
    // Position 0 stays until the next change; the range now starts above it.
    m_bar.SendMessage(PBM_SETRANGE32, 50, 100);
    m_bar.SendMessage(PBM_SETBKCOLOR, 0, kBack);  // repaints
    Pixels pixels = Capture();

    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            POINT point = {x, y};
            if (!PtInRect(&m_inner, point)) {
                ASSERT_EQ(pixels.At(x, y), framed.At(x, y)) << x << "," << y;
            }
        }
    }
    // Position 0 in a range of 50 to 100 works out as -1, a bar 100 pixels long in the wrong
    // direction. Nothing of it may be drawn, so the whole inside is background.
    ExpectInside(pixels, [](int, int) { return false; }, NoInk());
}

// The position is the segment's leading end. With a segment of 20 the bar covers pos - 20 to pos,
// cut to 0 and 100: position 10 shows 0 to 10, 110 shows 90 to 100, and at 120 the segment has
// left completely.
struct MarqueeCase {
    int pos;
    int barStart;  // along the bar, from its start
    int barEnd;
};

TEST_F(ProgressPaint, MarqueeSegmentSlidesInAndOutOfTheBar)
{
    // Inner length 100, segment 20.
    const MarqueeCase cases[] = {{0, 0, 0}, {10, 0, 10}, {20, 0, 20}, {60, 40, 60}, {100, 80, 100},
                                 {110, 90, 100}, {120, 100, 100}};
    for (bool vertical : {false, true}) {
        // The inner width and height change places with the direction, so the length along the bar
        // is 100 both times and one table serves both.
        MakeBar(PBS_SMOOTH | PBS_MARQUEE | (vertical ? PBS_VERTICAL : 0), vertical ? 16 : 100, vertical ? 100 : 16);
        m_bar.SendMessage(PPCM_SHOWPERCENT, FALSE);
        for (const MarqueeCase& c : cases) {
            SCOPED_TRACE(std::string(vertical ? "vertical" : "horizontal") + " at " + std::to_string(c.pos));
            m_bar.SendMessage(PBM_SETPOS, static_cast<WPARAM>(c.pos));
            RECT inner = m_inner;
            ExpectInside(Capture(),
                         [&](int x, int y) {
                             // A vertical bar is measured from the bottom up. The bottom edge is
                             // exclusive, so its lowest row, bottom - 1, is distance 0.
                             int along = vertical ? inner.bottom - 1 - y : x - inner.left;
                             return along >= c.barStart && along < c.barEnd;
                         },
                         NoInk());
        }
    }
}

struct VerticalCase {
    const char* name;
    int alignment;
};

TEST_F(ProgressPaint, VerticalBarGrowsUpwardWithItsTextTurned)
{
    LOGFONTA logFont = {};
    GetObjectA(m_host.Font(), sizeof logFont, &logFont);
    // Font angles are in tenths of a degree counterclockwise, so 900 makes the text run straight
    // up.
    logFont.lfEscapement = logFont.lfOrientation = 900;
    HFONT turned = CreateFontIndirectA(&logFont);
    const std::string text = "Saving 30%";
    SIZE size = ExtentOf(text, turned);  // cx along the text, cy across

    for (const VerticalCase& c : {VerticalCase{"start: bottom", 0}, VerticalCase{"centre", 1},
                                  VerticalCase{"end: top", 2}}) {
        SCOPED_TRACE(c.name);
        MakeBar(PBS_SMOOTH | PBS_VERTICAL, 20, 120, "Saving ");
        m_bar.SendMessage(PPCM_SETTEXTALIGN, static_cast<WPARAM>(c.alignment));
        m_bar.SendMessage(PBM_SETPOS, 30);

        // Text that runs upward is placed by its lower end, so the length size.cx is added to the
        // centred top. With an inner height of 120 and text 60 long, the place is 30 + 60 = 90
        // rows down, and the text covers rows 30 to 90. Across the bar it is centred by size.cy.
        POINT at = {m_inner.left + (m_inner.right - size.cy - m_inner.left) / 2,
                    m_inner.top + (m_inner.bottom - size.cx - m_inner.top) / 2 + size.cx};
        // The start of a vertical bar is its bottom, so alignment 0 puts the lower end 3 pixels
        // above it. For alignment 2 the text's length is added, so that its upper end comes 2
        // pixels below the top.
        if (c.alignment == 0)
            at.y = m_inner.bottom - 3;
        else if (c.alignment == 2)
            at.y = m_inner.top + size.cx + 2;
        std::vector<bool> ink = InkOf(text, turned, at, m_inner, m_width, m_height);
        ASSERT_GT(std::count(ink.begin(), ink.end(), true), 0);
        int top = m_inner.bottom - 36;  // trunc(120 x 0.3)
        Pixels pixels = Capture();
        ExpectInside(pixels, [top](int, int y) { return y >= top; }, ink);

        // The text runs upward from 3 pixels above the bottom, or ends 2 pixels below the top.
        int highest = m_height, lowest = -1;
        // Finds the top and bottom rows with ink in the mask, not in the capture. ExpectInside has
        // already compared the two pixel by pixel, so limits that hold for the mask hold for the
        // bar as well.
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                if (ink[static_cast<size_t>(y) * m_width + x]) {
                    highest = std::min(highest, y);
                    lowest = std::max(lowest, y);
                }
            }
        }
        // With an inner width of 20 the ink has to span more than 30 rows, which a single line of
        // unturned text in this small font would not.
        EXPECT_GT(lowest - highest, 3 * (m_inner.right - m_inner.left) / 2) << "the text does not run upward";
        if (c.alignment == 0) {
            EXPECT_LE(lowest, m_inner.bottom - 3);
            EXPECT_GE(lowest, m_inner.bottom - 6);
        } else if (c.alignment == 2) {
            EXPECT_GE(highest, m_inner.top + 2);
            EXPECT_LE(highest, m_inner.top + 5);
        }
    }
    DeleteObject(turned);
}

}  // namespace

namespace {

TEST(ProgressScreenshot, BarsInTheSystemColoursAsAUserSeesThem)
{
    // The host is declared before the controls, so it is destroyed after them.
    ControlHost host;
    CPercentProgressCtrl plain, labelled, marquee, vertical;
    struct Bar {
        CPercentProgressCtrl* control;
        DWORD style;
        RECT place;
        const char* text;
        int pos;
    };
    const Bar bars[] = {
        {&plain, PBS_SMOOTH, {20, 20, 380, 42}, "", 42},
        {&labelled, PBS_SMOOTH, {20, 60, 380, 82}, "Converting ", 67},
        {&marquee, PBS_SMOOTH | PBS_MARQUEE, {20, 100, 380, 122}, "", 60},
        {&vertical, PBS_SMOOTH | PBS_VERTICAL, {390, 20, 412, 300}, "Page 4 of 9: ", 44},
    };
    for (const Bar& bar : bars) {
        ASSERT_TRUE(bar.control->SubclassWindow(host.AddChild(PROGRESS_CLASSA, 1002, bar.style, bar.place, bar.text)));
        bar.control->SetPos(bar.pos);
    }
    // Done after the positions are set, so the marquee appears in the picture as a plain segment
    // without text.
    marquee.SendMessage(PPCM_SHOWPERCENT, FALSE);

    EXPECT_EQ(SaveScreenshot("percent-progress-bars"), "");

    // Defaults: the highlight colour over the system's button face.
    RECT inner = InnerOf(360, 22);
    Pixels pixels = CaptureClient(plain.GetSafeHwnd());
    // At 42% the leftmost inner column belongs to the bar and the rightmost to the background.
    // Both are read in the top row, clear of the centred text.
    EXPECT_EQ(pixels.At(inner.left, inner.top), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(pixels.At(inner.right - 1, inner.top), GetSysColor(COLOR_BTNFACE));
    for (const Bar& bar : bars)
        DestroyWindow(bar.control->GetSafeHwnd());
}

}  // namespace

namespace {

TEST_F(ProgressPaint, PositionsSentFromAnotherThreadArePaintedOnTheWindowsThread)
{
    MakeBar(PBS_SMOOTH, 100, 18);
    m_bar.SendMessage(PPCM_SHOWPERCENT, FALSE);
    HWND bar = m_bar.GetSafeHwnd();
    // Written by the worker and read by the pumping thread, so it has to be atomic.
    std::atomic<bool> done(false);
    // As the conversion worker does: synchronous sends, answered while this thread pumps.
    std::thread worker([bar, &done] {
        for (int pos = 0; pos <= 70; ++pos)
            SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(pos), 0);
        done = true;
    });
    // A send from another thread waits until this thread handles messages. Joining before pumping
    // would leave each thread waiting for the other.
    bool finished = PumpUntil([&] { return done.load(); });
    worker.join();
    ASSERT_TRUE(finished);

    EXPECT_EQ(m_bar.GetPos(), 70);
    // 70 of 0 to 100 over an inner width of 100 fills 70 columns, so the last position sent has to
    // be painted, not just stored.
    int edge = m_inner.left + 70;
    ExpectInside(Capture(), [edge](int x, int) { return x < edge; }, NoInk());
}

TEST_F(ProgressPaint, VerticalBarWithoutAFontStillTurnsItsText)
{
    // Neither the bar nor its parent has a font.
    MakeBar(PBS_SMOOTH | PBS_VERTICAL, 20, 120, "Saving ", false);
    m_bar.SendMessage(PBM_SETPOS, 30);

    Pixels pixels = Capture();
    // The limits start outside the bar on the wrong side, so the first text pixel replaces all
    // four. If there is none, lowest stays at -1 and the assertion below reports it.
    int highest = m_height, lowest = -1, leftmost = m_width, rightmost = -1;
    for (int y = m_inner.top; y < m_inner.bottom; ++y) {
        for (int x = m_inner.left; x < m_inner.right; ++x) {
            // The system's font may be smoothed: whatever is neither bar nor background is text.
            if (pixels.At(x, y) != kBar && pixels.At(x, y) != kBack) {
                highest = std::min(highest, y);
                lowest = std::max(lowest, y);
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
    }
    ASSERT_GE(lowest, 0) << "no text";
    // The font is not known here, so there is no mask to compare with. The shape decides instead:
    // text that spans 10 columns has to span more than 30 rows.
    EXPECT_GT(lowest - highest, 3 * (rightmost - leftmost)) << "the text does not run upward";
}

}  // namespace
