// The GDI and menu owners: what they select they give back, what they own they release, and what is
// only lent to them (a system context, a window's system menu) they leave alone.
#include "CClientDC.h"
#include "CDC.h"
#include "CFont.h"
#include "CMenu.h"
#include "CPaintDC.h"
#include "CWnd.h"
#include "TestWindows.h"

#include <gtest/gtest.h>

namespace {

LOGFONT SomeFont()
{
    LOGFONT font = {};
    font.lfHeight = -13;
    lstrcpyA(font.lfFaceName, "Tahoma");
    return font;
}

struct Selected {
    HGDIOBJ bitmap, font, brush, pen;
    explicit Selected(HDC dc)
        : bitmap(GetCurrentObject(dc, OBJ_BITMAP)), font(GetCurrentObject(dc, OBJ_FONT)),
          brush(GetCurrentObject(dc, OBJ_BRUSH)), pen(GetCurrentObject(dc, OBJ_PEN))
    {
    }
};

TEST(DeviceContext, LettingAContextGoSelectsBackTheFirstObjectReplacedOfEachKind)
{
    HDC memory = CreateCompatibleDC(nullptr);
    Selected before(memory);
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
    CFont font;
    LOGFONT logFont = SomeFont();
    ASSERT_TRUE(font.CreateFontIndirect(&logFont));
    {
        CDC dc;
        dc.Attach(memory);
        dc.SelectObject(bitmap);
        dc.SelectObject(&font);
        dc.SelectObject(red);
        EXPECT_EQ(dc.SelectObject(blue), red);
        dc.SelectObject(pen);
        EXPECT_EQ(GetCurrentObject(memory, OBJ_BRUSH), blue);
        EXPECT_EQ(dc.Detach(), memory);
    }
    Selected after(memory);
    EXPECT_EQ(after.bitmap, before.bitmap);
    EXPECT_EQ(after.font, before.font);
    EXPECT_EQ(after.brush, before.brush);
    EXPECT_EQ(after.pen, before.pen);

    DeleteDC(memory);
    EXPECT_TRUE(DeleteObject(bitmap));  // no longer selected anywhere, so it can go
    DeleteObject(red);
    DeleteObject(blue);
    DeleteObject(pen);
}

// Windows refuses to delete a font still selected into a context, and the font leaks; Wine leaves it
// selected. The context must get its own font back before the font object deletes it.
TEST(DeviceContext, AFontGoingWhileSelectedIsGivenBackFirst)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    const HGDIOBJ original = GetCurrentObject(dc, OBJ_FONT);
    LOGFONT logFont = SomeFont();
    HFONT handle = nullptr;
    {
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&logFont));
        handle = font;
        dc.SelectObject(&font);
        ASSERT_EQ(GetCurrentObject(dc, OBJ_FONT), handle);
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), original);
    EXPECT_EQ(GetObjectType(handle), 0u);  // deleted, not leaked

    // A font given away stays where it is; its object may go, and the context later, safely.
    HFONT givenAway = nullptr;
    {
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&logFont));
        dc.SelectObject(&font);
        givenAway = font.Detach();
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), givenAway);
    dc.DeleteDC();
    EXPECT_TRUE(DeleteObject(givenAway));
}

TEST(DeviceContext, WithoutAWindowAPaintContextHoldsNothingAndAClientContextIsTheScreens)
{
    CWnd noWindow;
    {
        CPaintDC nullWindow(nullptr);
        CPaintDC objectWithoutWindow(&noWindow);
        EXPECT_EQ(nullWindow.m_hDC, nullptr);
        EXPECT_EQ(objectWithoutWindow.m_hDC, nullptr);
    }
    CClientDC screen(nullptr);
    ASSERT_NE(screen.m_hDC, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), GetSystemMetrics(SM_CXSCREEN));
}

// Selects a brush of its own into the context WM_ERASEBKGND lends it, and leaves it there.
class BrushyWnd : public CWnd {
public:
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    ~BrushyWnd() override { DeleteObject(brush); }

protected:
    BOOL OnEraseBkgnd(CDC* pDC)
    {
        pDC->SelectObject(brush);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BrushyWnd, CWnd)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
END_MESSAGE_MAP()

TEST(DeviceContext, AContextLentToAHandlerComesBackAsItWasAndStillUsable)
{
    HostWindow window;
    BrushyWnd object;
    ASSERT_TRUE(object.SubclassWindow(window));
    HDC dc = GetDC(window);
    HGDIOBJ brushBefore = GetCurrentObject(dc, OBJ_BRUSH);

    EXPECT_EQ(SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), TRUE);

    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brushBefore);
    EXPECT_NE(GetObjectType(dc), 0u);  // lent, not deleted
    ReleaseDC(window, dc);
}

TEST(HandleOwners, FontAndMenuAreReleasedWithTheirOwnersUnlessDetached)
{
    HFONT font = nullptr;
    HMENU menu = nullptr;
    HMENU detachedMenu = nullptr;
    {
        CFont ownedFont;
        LOGFONT logFont = SomeFont();
        ASSERT_TRUE(ownedFont.CreateFontIndirect(&logFont));
        EXPECT_FALSE(ownedFont.CreateFontIndirect(&logFont));  // one font per owner: no leak of the first
        font = ownedFont;
        CMenu ownedMenu;
        ownedMenu.Attach(CreatePopupMenu());
        menu = ownedMenu;
        CMenu givenBack;
        givenBack.Attach(CreatePopupMenu());
        detachedMenu = givenBack.Detach();
    }
    EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_TRUE(IsMenu(detachedMenu));
    DestroyMenu(detachedMenu);
}

TEST(SystemMenu, ItemsAppendedThroughTheLentMenuStayWithTheWindow)
{
    HostWindow window;
    HMENU systemMenu = nullptr;
    int itemsBefore = GetMenuItemCount(GetSystemMenu(window, FALSE));
    {
        CWnd object;
        ASSERT_TRUE(object.SubclassWindow(window));
        CMenu* menu = object.GetSystemMenu(FALSE);
        ASSERT_NE(menu, nullptr);
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, 0x0010, "&About Quillbay...");
        systemMenu = menu->m_hMenu;
    }
    ASSERT_TRUE(IsMenu(systemMenu));
    ASSERT_EQ(GetMenuItemCount(systemMenu), itemsBefore + 2);
    char text[64] = {};
    GetMenuStringA(systemMenu, 0x0010, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&About Quillbay...");
}

}  // namespace
