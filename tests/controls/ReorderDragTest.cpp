// The reorder list driven by real mouse input on the Xvfb screen: the rows a drag carries, where
// they land, and everything that travels with a row.
#include "ControlHost.h"
#include "MouseInput.h"
#include "ReorderListCtrl.h"
#include "ScreenCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const int kListId = 1000;
const int kRowCount = 10;
const int kLongRow = 4;      // its path is longer than any fixed buffer would carry
const int kLongSubRow = 3;   // its second column is too

// Sees the mouse messages that reach the list, before its own handlers do.
class ObservedList : public CReorderListCtrl {
public:
    POINT lastMove = {-10000, -10000};
    int releases = 0;
    int timerTicks = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER)
            ++timerTicks;
        if (message == WM_MOUSEMOVE)
            lastMove = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        LRESULT result = CReorderListCtrl::WindowProc(message, wParam, lParam);
        if (message == WM_LBUTTONUP)
            ++releases;
        return result;
    }
};

std::string PathOf(int row)
{
    std::string path = "C:\\pictures\\page-" + std::to_string(row) + ".jpg";
    if (row == kLongRow) {
        // 259 characters: the longest path the system's file functions take.
        std::string folder = "C:\\" + std::string(259 - 3 - 1 - 12, 'p') + "\\";
        path = folder + "page-4-a.jpg";
    }
    return path;
}

std::string SizeOf(int row)
{
    if (row == kLongSubRow)
        return std::string(300, 's') + " KB";
    return std::to_string(100 + row * 7) + " KB";
}

// What must travel with a row, read back from the list.
struct RowData {
    std::string path;
    std::string size;
    int image;
    LPARAM param;
    UINT checkState;  // state-image index
    bool selected;
};

class ReorderList : public ::testing::Test {
protected:
    void SetUp() override { MakeList(LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER, {10, 10, 410, 290}, kRowCount); }
    void TearDown() override
    {
        mouse_input::MoveTo({1200, 1000});
        if (m_list && m_list->GetSafeHwnd())
            DestroyWindow(m_list->GetSafeHwnd());
        if (m_images)
            ImageList_Destroy(m_images);
    }

    void MakeList(DWORD style, RECT place, int rows)
    {
        if (!m_list)
            m_list = std::make_unique<ObservedList>();
        if (m_list->GetSafeHwnd())
            DestroyWindow(m_list->GetSafeHwnd());
        HWND list = m_host.AddChild(WC_LISTVIEWA, kListId, style, place);
        ASSERT_TRUE(m_list->SubclassWindow(list));
        m_list->SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
        if (!m_images)
            m_images = MakeImages();
        m_list->SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_images));
        m_list->InsertColumn(0, "Path", LVCFMT_LEFT, 260);
        m_list->InsertColumn(1, "Size", LVCFMT_LEFT, 100);
        for (int row = 0; row < rows; ++row) {
            std::string path = PathOf(row);
            LVITEMA item = {};
            item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
            item.iItem = row;
            item.pszText = const_cast<char*>(path.c_str());
            item.iImage = row % 3;
            item.lParam = 1000 + row;
            ASSERT_EQ(m_list->InsertItem(&item), row);
            m_list->SetItemText(row, 1, SizeOf(row).c_str());
            m_list->SetItemState(row, INDEXTOSTATEIMAGEMASK(row % 2 == 0 ? 2 : 1), LVIS_STATEIMAGEMASK);
        }
        m_list->UpdateWindow();
    }

    static HIMAGELIST MakeImages()
    {
        HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24, 3, 0);
        const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200)};
        HDC screen = GetDC(nullptr);
        for (COLORREF colour : colours) {
            HDC dc = CreateCompatibleDC(screen);
            HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
            HGDIOBJ previous = SelectObject(dc, bitmap);
            RECT whole = {0, 0, 16, 16};
            HBRUSH brush = CreateSolidBrush(colour);
            FillRect(dc, &whole, brush);
            DeleteObject(brush);
            SelectObject(dc, previous);
            DeleteDC(dc);
            ImageList_Add(images, bitmap, nullptr);
            DeleteObject(bitmap);
        }
        ReleaseDC(nullptr, screen);
        return images;
    }

    void Select(const std::vector<int>& rows)
    {
        m_list->SetItemState(-1, 0, LVIS_SELECTED);
        for (int row : rows)
            m_list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }

    // A point inside the row, in screen coordinates.
    POINT RowPoint(int row, int x = 150)
    {
        RECT bounds = {};
        m_list->GetItemRect(row, &bounds, LVIR_BOUNDS);
        POINT point = {x, (bounds.top + bounds.bottom) / 2};
        m_list->ClientToScreen(&point);
        return point;
    }

    // Moves the cursor and waits until the list has seen the move.
    void MoveTo(POINT screen)
    {
        ASSERT_TRUE(mouse_input::MoveTo(screen));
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
            if (!ListSawCursorAt(screen) && GetTickCount() - lastSent > 200) {
                mouse_input::MoveTo(screen);
                lastSent = GetTickCount();
            }
            return done();
        });
    }

    void StartDrag(int pressedRow)
    {
        MoveTo(RowPoint(pressedRow));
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
        PumpFor(30);
        if (!ListSawCursorAt(cursor))
            MoveTo(cursor);
        int releases = m_list->releases;
        ASSERT_TRUE(mouse_input::Release());
        ASSERT_TRUE(PumpUntil([&] { return m_list->releases > releases; })) << "the list never saw the release";
    }

    RowData Row(int index)
    {
        LVITEMA item = {};
        item.mask = LVIF_IMAGE | LVIF_PARAM;
        item.iItem = index;
        m_list->GetItem(&item);
        return {std::string(m_list->GetItemText(index, 0)), std::string(m_list->GetItemText(index, 1)), item.iImage,
                item.lParam, m_list->GetItemState(index, LVIS_STATEIMAGEMASK) >> 12,
                m_list->GetItemState(index, LVIS_SELECTED) != 0};
    }

    // The list holds the original rows in this order, each with all it had, and exactly the
    // dragged ones selected.
    void ExpectRows(const std::vector<int>& order, const std::vector<int>& dragged)
    {
        ASSERT_EQ(m_list->GetItemCount(), static_cast<int>(order.size()));
        for (size_t index = 0; index < order.size(); ++index) {
            int original = order[index];
            SCOPED_TRACE("index " + std::to_string(index) + " should hold row " + std::to_string(original));
            RowData row = Row(static_cast<int>(index));
            EXPECT_EQ(row.param, 1000 + original);
            EXPECT_EQ(row.path, PathOf(original));
            EXPECT_EQ(row.size, SizeOf(original));
            EXPECT_EQ(row.image, original % 3);
            EXPECT_EQ(row.checkState, original % 2 == 0 ? 2u : 1u);
            bool wasDragged = std::find(dragged.begin(), dragged.end(), original) != dragged.end();
            EXPECT_EQ(row.selected, wasDragged);
        }
    }

    ControlHost m_host;
    std::unique_ptr<ObservedList> m_list = std::make_unique<ObservedList>();
    HIMAGELIST m_images = nullptr;
};

struct DropCase {
    const char* name;
    std::vector<int> dragged;
    int pressed;       // the dragged row the button goes down on
    int marked;        // the row the cursor marks as target
    bool releaseOutside;
    std::vector<int> expected;
    int markedBefore = -1;  // a row marked on the way, given back its state when the target moves on
};

TEST_F(ReorderList, DroppedRowsLandAfterTheMarkedRowWithAllTheyCarry)
{
    const std::vector<DropCase> cases = {
        {"onto a row below", {3, 4}, 3, 7, false, {0, 1, 2, 5, 6, 7, 3, 4, 8, 9}},
        {"onto the row just above the block", {3, 4}, 3, 2, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"rows apart, onto the first row", {1, 5}, 5, 0, false, {0, 1, 5, 2, 3, 4, 6, 7, 8, 9}},
        {"onto the last row", {3, 4}, 4, 9, false, {0, 1, 2, 5, 6, 7, 8, 9, 3, 4}},
        {"onto the first row: never before it", {3, 4}, 3, 0, false, {0, 3, 4, 1, 2, 5, 6, 7, 8, 9}},
        {"onto a dragged row", {3, 4}, 3, 4, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"away and back onto the row it began on", {3, 4}, 3, 3, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 6},
        {"onto the row the moved rows will fill", {6, 7}, 7, 2, false, {0, 1, 2, 6, 7, 3, 4, 5, 8, 9}},
        {"rows on both sides of the target", {2, 6}, 2, 4, false, {0, 1, 3, 4, 2, 6, 5, 7, 8, 9}},
        {"released outside the window", {3, 4}, 4, 7, true, {0, 1, 2, 5, 6, 7, 3, 4, 8, 9}},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeList(LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER, {10, 10, 410, 290}, kRowCount);
        Select(c.dragged);

        StartDrag(c.pressed);
        if (c.markedBefore >= 0)
            MoveTo(RowPoint(c.markedBefore));
        MoveTo(RowPoint(c.marked));
        if (c.releaseOutside) {
            // Sideways at the same height, out of the list and out of the window.
            RECT hostRect = {};
            GetWindowRect(m_host.Handle(), &hostRect);
            POINT outside = RowPoint(c.marked);
            outside.x = hostRect.right + 150;
            MoveTo(outside);
        }
        Drop();

        EXPECT_NE(GetCapture(), m_list->GetSafeHwnd());
        ExpectRows(c.expected, c.dragged);
    }
}

}  // namespace

class ReorderAutoScroll : public ReorderList {
protected:
    static const int kLongList = 20;
    void SetUp() override
    {
        // About eight rows show at a time.
        MakeList(LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER, {10, 10, 410, 170}, kLongList);
    }
    // What a failed wait reports.
    std::string DragState()
    {
        std::string selected;
        for (int row = 0; row < m_list->GetItemCount(); ++row) {
            if (Selected(row))
                selected += " " + std::to_string(row);
        }
        return "top row " + std::to_string(TopIndex()) + ", selected" + selected + ", last move at " +
               std::to_string(m_list->lastMove.x) + "," + std::to_string(m_list->lastMove.y) + ", timer ticks " +
               std::to_string(m_list->timerTicks) + (GetCapture() == m_list->GetSafeHwnd() ? ", captured" : "") +
               (ImageList_GetDragImage(nullptr, nullptr) ? ", dragging" : "");
    }
    int TopIndex() { return static_cast<int>(m_list->SendMessage(LVM_GETTOPINDEX)); }
    int VisibleRows() { return static_cast<int>(m_list->SendMessage(LVM_GETCOUNTPERPAGE)); }
    bool Selected(int row) { return m_list->GetItemState(row, LVIS_SELECTED) != 0; }
    static std::vector<int> Identity(int count)
    {
        std::vector<int> order(static_cast<size_t>(count));
        for (int row = 0; row < count; ++row)
            order[static_cast<size_t>(row)] = row;
        return order;
    }
    POINT ListScreenEdge(bool top, int offset)
    {
        RECT window = {};
        m_list->GetWindowRect(&window);
        return {window.left + 150, top ? window.top + offset : window.bottom + offset};
    }
};

TEST_F(ReorderAutoScroll, AboveTheRowsScrollsUpOneRowAtATimeAndStopsAtTheFirst)
{
    for (bool overHeader : {true, false}) {
        // Over the header is inside the list's window, above its rows; the other place is above
        // the whole window.
        SCOPED_TRACE(overHeader ? "over the header" : "above the window");
        SetUp();
        m_list->SendMessage(LVM_ENSUREVISIBLE, kLongList - 1, FALSE);
        int top = TopIndex();
        ASSERT_GT(top, 5);
        int dragged = top + 1;
        Select({dragged});
        StartDrag(dragged);
        MoveTo(RowPoint(top + 3));
        ASSERT_TRUE(Selected(top + 3));

        RECT header = {};
        GetWindowRect(m_list->GetHeaderCtrl(), &header);
        POINT above = overHeader ? POINT{header.left + 150, (header.top + header.bottom) / 2} : ListScreenEdge(true, -25);
        MoveTo(above);
        ASSERT_TRUE(HoldCursorUntil(above, [&] { return TopIndex() == top - 1; })) << DragState();
        EXPECT_TRUE(Selected(top + 2)) << "the target follows the scroll";
        EXPECT_FALSE(Selected(top + 3)) << "the row left behind is given back its state";
        ASSERT_TRUE(HoldCursorUntil(above, [&] { return TopIndex() == 0 && Selected(0); })) << DragState();
        // More ticks change nothing at the first row.
        PumpFor(350);
        EXPECT_TRUE(Selected(0));
        EXPECT_EQ(TopIndex(), 0);
        Drop();

        std::vector<int> expected = Identity(kLongList);
        expected.erase(expected.begin() + dragged);
        expected.insert(expected.begin() + 1, dragged);
        ExpectRows(expected, {dragged});
    }
}

TEST_F(ReorderAutoScroll, BelowTheListScrollsDownToTheLastRowAndStopsWhenTheCursorComesBack)
{
    Select({1});
    StartDrag(1);
    MoveTo(RowPoint(3));
    // Below the list, even below the window.
    POINT below = ListScreenEdge(false, 60);
    MoveTo(below);
    ASSERT_TRUE(HoldCursorUntil(below, [&] { return Selected(kLongList - 1); })) << DragState();
    PumpFor(350);
    EXPECT_TRUE(Selected(kLongList - 1));
    EXPECT_FALSE(Selected(kLongList - 2));
    int top = TopIndex();
    EXPECT_EQ(top, kLongList - VisibleRows());

    // Back inside: the target is the row under the cursor and the scrolling stops.
    int middle = top + 2;
    MoveTo(RowPoint(middle));
    EXPECT_TRUE(Selected(middle));
    PumpFor(350);
    EXPECT_EQ(TopIndex(), top);
    EXPECT_TRUE(Selected(middle));
    EXPECT_FALSE(Selected(kLongList - 1));
    Drop();

    std::vector<int> expected = Identity(kLongList);
    expected.erase(expected.begin() + 1);
    expected.insert(expected.begin() + middle, 1);  // right after the old row `middle`, one place up
    ExpectRows(expected, {1});
}

TEST_F(ReorderList, SingleSelectionIsLiftedForTheDragAndComesBackAfterTheDrop)
{
    MakeList(LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER, {10, 10, 410, 290}, kRowCount);
    Select({3});

    StartDrag(3);
    MoveTo(RowPoint(7));
    EXPECT_FALSE(m_list->GetStyle() & LVS_SINGLESEL);
    EXPECT_EQ(m_list->SendMessage(LVM_GETSELECTEDCOUNT), 2) << "the target is selected beside the dragged row";
    Drop();

    EXPECT_TRUE(m_list->GetStyle() & LVS_SINGLESEL);
    ExpectRows({0, 1, 2, 4, 5, 6, 7, 3, 8, 9}, {3});
}

TEST_F(ReorderList, SingleSelectionComesBackAtOnceWhenNoDragStarts)
{
    MakeList(LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER, {10, 10, 410, 290}, kRowCount);
    Select({});
    // No row is selected, so there is nothing to drag: the list's own notification is all there is.
    NMLISTVIEW notify = {};
    notify.hdr.hwndFrom = m_list->GetSafeHwnd();
    notify.hdr.idFrom = kListId;
    notify.hdr.code = LVN_BEGINDRAG;
    notify.iItem = 3;
    notify.ptAction = {150, 60};

    LRESULT result = SendMessageA(m_host.Handle(), WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&notify));

    EXPECT_EQ(result, 0);
    EXPECT_TRUE(m_list->GetStyle() & LVS_SINGLESEL);
    EXPECT_NE(GetCapture(), m_list->GetSafeHwnd());
    // And no drag is under way: moving and releasing over the list changes nothing.
    MoveTo(RowPoint(7));
    ASSERT_TRUE(mouse_input::Release());
    PumpFor(100);
    ExpectRows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {});
}

TEST_F(ReorderList, DropBeforeAnyRowIsMarkedLeavesTheRowsWhereTheyAre)
{
    Select({3, 4});
    StartDrag(3);
    MoveTo(RowPoint(7));
    Drop();
    const std::vector<int> afterFirstDrop = {0, 1, 2, 5, 6, 7, 3, 4, 8, 9};
    ExpectRows(afterFirstDrop, {3, 4});

    // A second drag released before the cursor marked any row: the first drop's place is stale.
    Select({0});
    MoveTo(RowPoint(0));
    int drags = m_host.BeginDrags();
    int releases = m_list->releases;
    ASSERT_TRUE(mouse_input::PressNudgeAndRelease(12, 0));
    ASSERT_TRUE(PumpUntil([&] { return m_list->releases > releases; }));
    ASSERT_EQ(m_host.BeginDrags(), drags + 1);

    ExpectRows(afterFirstDrop, {0});
}

TEST_F(ReorderList, ADragThatLosesTheMouseEndsWithoutMovingAnything)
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
        MakeList(LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER, {10, 10, 410, 290}, kRowCount);
        Select({3});
        StartDrag(3);
        MoveTo(RowPoint(7));
        EXPECT_TRUE(m_list->IsDragging());
        EXPECT_EQ(m_list->SendMessage(WM_GETDLGCODE, VK_ESCAPE) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS)
            << "Escape reaches the list, not the dialog's Cancel";

        interruption.interrupt(*m_list);
        PumpFor(30);
        EXPECT_FALSE(m_list->IsDragging());
        EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
        EXPECT_NE(GetCapture(), m_list->GetSafeHwnd());
        ReleaseCapture();
        EXPECT_TRUE(m_list->GetStyle() & LVS_SINGLESEL) << "the single selection comes back";

        // The release that follows is an ordinary click's end; the marked row is given back its state.
        int releases = m_list->releases;
        ASSERT_TRUE(mouse_input::Release());
        ASSERT_TRUE(PumpUntil([&] { return m_list->releases > releases; }));
        ExpectRows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {3});
    }
}

TEST_F(ReorderList, DragImageShowsEverySelectedRowAtItsPlace)
{
    Select({2, 3, 5});
    StartDrag(3);
    POINT cursorAtStart = {};
    GetCursorPos(&cursorAtStart);
    MoveTo(RowPoint(8, 200));
    std::string shot = SaveScreenshot("reorder-list-dragging");

    POINT hotSpot = {};
    HIMAGELIST image = ImageList_GetDragImage(nullptr, &hotSpot);
    ASSERT_NE(image, nullptr);
    RECT first = {}, last = {}, gap = {};
    m_list->GetItemRect(2, &first, LVIR_BOUNDS);
    m_list->GetItemRect(5, &last, LVIR_BOUNDS);
    m_list->GetItemRect(4, &gap, LVIR_BOUNDS);
    int width = 0, height = 0;
    ImageList_GetIconSize(image, &width, &height);
    EXPECT_EQ(width, last.right - first.left);
    EXPECT_EQ(height, last.bottom - first.top);
    POINT cursor = cursorAtStart;
    m_list->ScreenToClient(&cursor);
    EXPECT_EQ(hotSpot.x, cursor.x - first.left);
    EXPECT_EQ(hotSpot.y, cursor.y - first.top);

    // Drawn over a colour no row has: the unselected row between is transparent, the others are not.
    const COLORREF backdrop = RGB(255, 0, 255);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(backdrop);
    RECT whole = {0, 0, width, height};
    FillRect(memory, &whole, brush);
    DeleteObject(brush);
    ImageList_Draw(image, 0, memory, 0, 0, ILD_TRANSPARENT);
    auto rowIsBackdrop = [&](const RECT& row) {
        int y = (row.top + row.bottom) / 2 - first.top;
        for (int x = 0; x < width; ++x) {
            if (GetPixel(memory, x, y) != backdrop)
                return false;
        }
        return true;
    };
    for (int row : {2, 3, 5}) {
        RECT bounds = {};
        m_list->GetItemRect(row, &bounds, LVIR_BOUNDS);
        EXPECT_FALSE(rowIsBackdrop(bounds)) << "row " << row << " is missing from the drag image";
    }
    EXPECT_TRUE(rowIsBackdrop(gap)) << "the unselected row shows in the drag image";
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    Drop();
    EXPECT_EQ(shot, "");
    EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr) << "the drag image ends with the drop";
}

TEST_F(ReorderList, ListClosedDuringADragTakesItsDragImageAlong)
{
    Select({3});
    StartDrag(3);
    MoveTo(RowPoint(6));
    ASSERT_NE(ImageList_GetDragImage(nullptr, nullptr), nullptr);

    // As when the dialog closes: the windows go first, then the objects.
    DestroyWindow(m_list->GetSafeHwnd());
    m_list.reset();

    EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}
