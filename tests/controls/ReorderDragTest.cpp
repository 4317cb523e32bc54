// The reorder list driven by real mouse input on the Xvfb screen: where the insertion mark follows
// the cursor, in both views, what a drop asks the owner for, the scrolling past the edges, and
// drags that end without a drop.
#include "ControlHost.h"
#include "MouseInput.h"
#include "ReorderListCtrl.h"
#include "ScreenCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives a reorder list with real cursor moves, presses and releases, and checks its insertion
// mark against the requests its owner records. The fixture attaches one list object to a new
// native list view for each case. A drag then runs as select, StartDrag, MoveTo and Drop, in that
// order. Input arrives later than it is sent, so the helpers pump messages until the list's record
// of moves and releases, or the host's count of drags, shows that it came. The mark is read
// between the move and the drop, the requests after the drop.
const int kListId = 1000;
const int kRowCount = 10;

// Sees the mouse messages that reach the list, before its own handlers do.
class ObservedList : public CReorderListCtrl {
public:
    // Far from any point the tests use, so no wait for the cursor is satisfied before the first
    // move arrives.
    POINT lastMove = {-10000, -10000};
    int releases = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // With the mouse captured, points above or left of the client area are negative. A y of
        // -25 arrives as the word 65511, and the cast to short turns it back into -25.
        if (message == WM_MOUSEMOVE)
            lastMove = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        LRESULT result = CReorderListCtrl::WindowProc(message, wParam, lParam);
        // Counted after the base class has handled the message, so a test that sees the count rise
        // finds whatever that handling did already done.
        if (message == WM_LBUTTONUP)
            ++releases;
        return result;
    }
};

enum Half { kUpper, kLower };

class ReorderList : public ::testing::Test {
protected:
    void SetUp() override { MakeList(LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER, {10, 10, 410, 290}, kRowCount); }
    void TearDown() override
    {
        mouse_input::MoveTo({1200, 1000});
        if (m_list && m_list->GetSafeHwnd())
            DestroyWindow(m_list->GetSafeHwnd());
    }

    void MakeList(DWORD style, RECT place, int rows)
    {
        // The old window goes before the object is attached to a new one. The recorded requests
        // are cleared last, because DroppedBefore returns the first drop it finds and would
        // otherwise report an earlier case's.
        if (m_list->GetSafeHwnd())
            DestroyWindow(m_list->GetSafeHwnd());
        HWND list = m_host.AddChild(WC_LISTVIEWA, kListId, style, place);
        ASSERT_TRUE(m_list->SubclassWindow(list));
        m_list->InsertColumn(0, "Path", LVCFMT_LEFT, 260);
        for (int row = 0; row < rows; ++row)
            ASSERT_EQ(m_list->InsertItem(row, ("page-" + std::to_string(row) + ".jpg").c_str()), row);
        m_list->UpdateWindow();
        m_host.Edits().clear();
    }

    void Select(const std::vector<int>& rows) { m_list->ShowRows(-1, rows); }

    // A point in the upper or lower half of the row (left or right half of an icon), in screen
    // coordinates.
    POINT RowPoint(int row, Half half = kLower)
    {
        RECT bounds = {}, icon = {};
        m_list->GetItemRect(row, &bounds, LVIR_BOUNDS);
        m_list->GetItemRect(row, &icon, LVIR_ICON);
        const bool icons = (m_list->GetStyle() & LVS_TYPEMASK) == LVS_ICON;
        // In icon view, bounds from 100 to 200 give a quarter of 25, so x is 125 for the upper
        // half and 175 for the lower. In report view, bounds from 60 to 78 give y 62 or 76, at an
        // x inside the only column.
        const int quarter = (bounds.right - bounds.left) / 4;
        POINT point = icons ? POINT{half == kUpper ? bounds.left + quarter : bounds.right - quarter,
                                    (icon.top + icon.bottom) / 2}
                            : POINT{150, half == kUpper ? bounds.top + 2 : bounds.bottom - 2};
        m_list->ClientToScreen(&point);
        return point;
    }

    // Moves the cursor and waits until the list has seen the move.
    void MoveTo(POINT screen)
    {
        ASSERT_TRUE(mouse_input::MoveTo(screen));
        // Reading the mark before this would give the one for an earlier position. A point outside
        // the list works only during a drag, when the capture still sends the moves here.
        ASSERT_TRUE(PumpUntil([&] { return ListSawCursorAt(screen); }))
            << "the list never saw the cursor at " << screen.x << "," << screen.y;
    }

    bool ListSawCursorAt(POINT screen)
    {
        POINT client = screen;
        m_list->ScreenToClient(&client);
        return m_list->lastMove.x == client.x && m_list->lastMove.y == client.y;
    }

    // Keeps the cursor at the point until done() holds, as a hand holds it there: a late move
    // from elsewhere (the display server reporting an earlier position) is followed by a new one.
    bool HoldCursorUntil(POINT screen, const std::function<bool()>& done)
    {
        DWORD lastSent = GetTickCount();
        return PumpUntil([&] {
            // At most one new move per 200 ms, and none while the list's last move is already at
            // the point.
            if (!ListSawCursorAt(screen) && GetTickCount() - lastSent > 200) {
                mouse_input::MoveTo(screen);
                lastSent = GetTickCount();
            }
            return done();
        });
    }

    void StartDrag(int pressedRow)
    {
        MoveTo(RowPoint(pressedRow, kUpper));
        // Counted before the press, so that only a drag begun by this press ends the wait. The
        // capture checked afterwards is what later brings moves and the release from outside the
        // window.
        int drags = m_host.BeginDrags();
        ASSERT_TRUE(mouse_input::PressAndNudge(12, 0));
        ASSERT_TRUE(PumpUntil([&] { return m_host.BeginDrags() > drags; })) << "no drag began";
        ASSERT_EQ(GetCapture(), m_list->GetSafeHwnd());
    }

    void Drop()
    {
        // The release comes where the list last saw the cursor, not where a late report put it.
        POINT cursor = {};
        GetCursorPos(&cursor);
        // The position is read before this pumping. If a late move handled here leaves the list
        // with another point, the cursor is sent back before the release.
        PumpFor(30);
        if (!ListSawCursorAt(cursor))
            MoveTo(cursor);
        int releases = m_list->releases;
        ASSERT_TRUE(mouse_input::Release());
        ASSERT_TRUE(PumpUntil([&] { return m_list->releases > releases; })) << "the list never saw the release";
    }

    // The drop's request: the index the rows go before, or -1 when nothing was asked.
    int DroppedBefore()
    {
        // Requests to step or remove rows are passed over. Nothing asked is -1 because 0 is a real
        // answer, before the first row.
        for (const NMROWEDIT& edit : m_host.Edits()) {
            if (edit.edit == RowEdit::MoveTo)
                return edit.insertBefore;
        }
        return -1;
    }

    ControlHost m_host;
    // One object serves every list a test makes, so its release count carries over from case to
    // case. Waits therefore compare with a count taken just before, not with zero.
    std::unique_ptr<ObservedList> m_list = std::make_unique<ObservedList>();
};

struct DropCase {
    const char* name;
    int pressed;  // the selected row the drag starts on
    int row;      // the row the cursor ends over
    Half half;
    bool releaseOutside;
    // Counted with the dragged row still in its place: row 3 dropped under row 7 gives 8, not 7.
    // Under the last of ten rows it is 10, the row count.
    int insertBefore;
};

TEST_F(ReorderList, TheMarkFollowsTheCursorBetweenRowsAndTheDropLandsExactlyThere)
{
    const DropCase cases[] = {
        {"lower half of a row below", 3, 7, kLower, false, 8},
        {"upper half of a row below", 3, 7, kUpper, false, 7},
        {"upper half of the first row", 5, 0, kUpper, false, 0},
        {"lower half of the last row", 2, 9, kLower, false, 10},
        {"released outside the window", 4, 6, kUpper, true, 6},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeList(LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER, {10, 10, 410, 290}, kRowCount);
        Select({c.pressed});
        StartDrag(c.pressed);
        MoveTo(RowPoint(c.row, c.half));
        EXPECT_EQ(m_list->GetInsertionMark(), c.insertBefore);
        if (c.releaseOutside) {
            // Sideways at the same height, out of the list and out of the window.
            RECT hostRect = {};
            GetWindowRect(m_host.Handle(), &hostRect);
            POINT outside = RowPoint(c.row, c.half);
            outside.x = hostRect.right + 150;
            MoveTo(outside);
        }
        Drop();
        EXPECT_NE(GetCapture(), m_list->GetSafeHwnd());
        EXPECT_EQ(DroppedBefore(), c.insertBefore);
        EXPECT_EQ(m_list->GetInsertionMark(), -1) << "the mark goes with the drop";
        EXPECT_EQ(m_list->GetItemCount(), kRowCount) << "the list moves nothing itself";
    }
}

TEST_F(ReorderList, BetweenIconsTheMarkStandsBetweenThemAndIsPainted)
{
    MakeList(LVS_ICON | LVS_SHOWSELALWAYS | WS_BORDER, {10, 10, 410, 290}, kRowCount);
    // Icons of the size thumbnails have, each a grey square.
    HIMAGELIST images = ImageList_Create(48, 48, ILC_COLOR24, 1, 0);
    HDC screenDC = GetDC(nullptr);
    // Made from the screen's context, since a bitmap compatible with a fresh memory context would
    // be monochrome.
    HBITMAP square = CreateCompatibleBitmap(screenDC, 48, 48);
    ReleaseDC(nullptr, screenDC);
    ImageList_Add(images, square, nullptr);
    DeleteObject(square);
    m_list->SendMessage(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    // The rows were inserted before the images were set, so they are laid out again for the larger
    // icons.
    m_list->SendMessage(LVM_ARRANGE, LVA_DEFAULT);
    m_list->UpdateWindow();
    Select({0});
    StartDrag(0);
    MoveTo(RowPoint(3, kUpper));
    EXPECT_EQ(m_list->GetInsertionMark(), 3);
    MoveTo(RowPoint(3, kLower));
    EXPECT_EQ(m_list->GetInsertionMark(), 4);

    // A bar of the selection's colour at the right edge of icon 3.
    RECT bounds = {};
    m_list->GetItemRect(3, &bounds, LVIR_BOUNDS);
    POINT edge = {bounds.right, (bounds.top + bounds.bottom) / 2};
    m_list->ClientToScreen(&edge);
    // Both the shot and the pixel are taken while the drag is still on, because the drop removes
    // the mark.
    std::string shot = SaveScreenshot("reorder-list-icon-mark");
    HDC screen = GetDC(nullptr);
    const COLORREF pixel = GetPixel(screen, edge.x, edge.y);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(pixel, GetSysColor(COLOR_HIGHLIGHT)) << shot;
    Drop();
    EXPECT_EQ(DroppedBefore(), 4);
    DestroyWindow(m_list->GetSafeHwnd());
    ImageList_Destroy(images);
}

TEST_F(ReorderList, PastTheTopOrBottomTheListScrollsAndTheMarkReachesTheEnds)
{
    const int kLongList = 20;
    for (bool down : {false, true}) {
        SCOPED_TRACE(down ? "below" : "above");
        // About eight rows show at a time.
        MakeList(LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER, {10, 10, 410, 170}, kLongList);
        // Going up, the list starts at its end, so that there are rows above to scroll to.
        if (!down)
            m_list->EnsureVisible(kLongList - 1, FALSE);
        const int top = static_cast<int>(m_list->SendMessage(LVM_GETTOPINDEX));
        Select({top + 1});
        StartDrag(top + 1);
        MoveTo(RowPoint(top + 3));
        RECT window = {};
        m_list->GetWindowRect(&window);
        const POINT past = {window.left + 150, down ? window.bottom + 40 : window.top - 25};
        MoveTo(past);
        const int end = down ? kLongList : 0;
        // Once the list has seen this point no more moves are sent, so the mark gets to 20 or 0
        // only if the list keeps scrolling under a still cursor.
        ASSERT_TRUE(HoldCursorUntil(past, [&] { return m_list->GetInsertionMark() == end; }))
            << "mark at " << m_list->GetInsertionMark();
        Drop();
        EXPECT_EQ(DroppedBefore(), end);
    }
}

TEST_F(ReorderList, ADragThatLosesTheMouseEndsWithoutAskingForAnything)
{
    const struct {
        const char* what;
        std::function<void(ObservedList& list)> interrupt;
    } interruptions[] = {
        {"Escape", [](ObservedList& list) { list.SendMessage(WM_KEYDOWN, VK_ESCAPE, 1); }},
        {"another window takes the capture, as a box does",
         [this](ObservedList&) { ::SetCapture(m_host.Handle()); }},
        {"the system cancels the mode, as Alt+Tab does", [](ObservedList& list) { list.SendMessage(WM_CANCELMODE); }},
    };
    for (const auto& interruption : interruptions) {
        SCOPED_TRACE(interruption.what);
        MakeList(LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER, {10, 10, 410, 290}, kRowCount);
        Select({3});
        StartDrag(3);
        MoveTo(RowPoint(7));
        EXPECT_TRUE(m_list->IsDragging());
        EXPECT_EQ(m_list->SendMessage(WM_GETDLGCODE, VK_ESCAPE) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS)
            << "Escape reaches the list, not the dialog's Cancel";

        interruption.interrupt(*m_list);
        PumpFor(30);
        EXPECT_FALSE(m_list->IsDragging());
        EXPECT_EQ(m_list->GetInsertionMark(), -1);
        EXPECT_NE(GetCapture(), m_list->GetSafeHwnd());
        // In the second case the host still holds the capture and would get the button's release
        // in place of the list, leaving the wait below unanswered.
        ReleaseCapture();

        // The button is still down after the interruption. Letting it go over row 7 must not count
        // as a drop.
        int releases = m_list->releases;
        ASSERT_TRUE(mouse_input::Release());
        ASSERT_TRUE(PumpUntil([&] { return m_list->releases > releases; }));
        EXPECT_TRUE(m_host.Edits().empty());
    }
}

TEST_F(ReorderList, ADropBeforeTheCursorMovedAsksForNothing)
{
    Select({0});
    MoveTo(RowPoint(0, kUpper));
    int drags = m_host.BeginDrags();
    int releases = m_list->releases;
    ASSERT_TRUE(mouse_input::PressNudgeAndRelease(12, 0));
    ASSERT_TRUE(PumpUntil([&] { return m_list->releases > releases; }));
    // Shows that a drag did begin, so the missing request below is not just a press that never
    // became one.
    ASSERT_EQ(m_host.BeginDrags(), drags + 1);
    EXPECT_EQ(DroppedBefore(), -1);
}

TEST_F(ReorderList, KeysAskForMovesAndRemovalsOfTheSelectionOnlyWhenEditable)
{
    const struct {
        UINT key;
        bool control, shift;
        RowEdit edit;
        RowMove move;
    } keys[] = {
        {VK_UP, true, false, RowEdit::Move, RowMove::Up},
        {VK_DOWN, true, false, RowEdit::Move, RowMove::Down},
        {VK_UP, true, true, RowEdit::Move, RowMove::ToTop},
        {VK_DOWN, true, true, RowEdit::Move, RowMove::ToBottom},
        {VK_DELETE, false, false, RowEdit::Remove, RowMove::Up},
    };
    auto press = [&](UINT key, bool control, bool shift) {
        BYTE state[256] = {};
        GetKeyboardState(state);
        // A key message sent directly does not change the keyboard state, so the modifiers are set
        // by hand; 0x80 is the bit for a key held down. Both are cleared afterwards so that the
        // next press starts without them.
        state[VK_CONTROL] = control ? 0x80 : 0;
        state[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(state);
        m_list->SendMessage(WM_KEYDOWN, key, 1);
        state[VK_CONTROL] = state[VK_SHIFT] = 0;
        SetKeyboardState(state);
    };
    Select({4});
    for (const auto& k : keys) {
        m_host.Edits().clear();
        press(k.key, k.control, k.shift);
        ASSERT_EQ(m_host.Edits().size(), 1u) << k.key;
        EXPECT_EQ(m_host.Edits()[0].edit, k.edit);
        if (k.edit == RowEdit::Move)
            EXPECT_EQ(m_host.Edits()[0].move, k.move);
    }
    m_host.Edits().clear();
    m_list->SetEditable(FALSE);
    // Requests from both parts gather in one list, checked once at the end: first every key on a
    // read-only list with row 4 selected, then Delete on an editable list with no selection.
    for (const auto& k : keys)
        press(k.key, k.control, k.shift);
    Select({});
    m_list->SetEditable(TRUE);
    press(VK_DELETE, false, false);
    EXPECT_TRUE(m_host.Edits().empty()) << "read-only, or nothing selected";
}

}  // namespace
