// The Page Options dialog from the program's template on a thread of its own, driven by the
// keyboard's messages and clicks as a user would: what it shows, what it gives back, a bad margin.
#include "ModalDialogThread.h"
#include "WindowPump.h"

#include "CPageOptionsDlg.h"
#include "WindowState.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using OptionsDialogThread = ModalDialogThread<CPageOptionsDlg>;

bool Checked(HWND button)
{
    // SendMessage waits until the dialog's thread has answered, so the state read is the button's
    // own at that moment. A null handle yields 0, which reads as not checked.
    return SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string TextOf(HWND window)
{
    // The buffer starts zeroed, so a window that gives no text reads as "". Longer text is cut at
    // 255 characters and stays terminated. For a combo box the text is what stands in its typing
    // box.
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Sets the four page fields and leaves shrink at its default, so a test that wants a smaller PDF
// assigns shrink afterwards.
PageOptions Options(bool orientation, PageSize size, int dpi, double marginMm)
{
    PageOptions options;
    options.applyOrientation = orientation;
    options.size = size;
    options.dpi = dpi;
    options.marginMm = marginMm;
    return options;
}

TEST(PageOptionsDlg, ShowsTheOptionsGiven)
{
    // The last two flags follow from the size: the resolution counts for PictureAtDpi and
    // Recorded, the margin for A4 and Letter. A value the size does not use is still shown,
    // greyed, as A4's 96 dpi is. Numbers appear without needless zeros: 12.5 as "12.5", 10 as
    // "10".
    const struct {
        const char* what;
        PageOptions options;
        int sizeButton;
        const char* dpi;
        const char* margin;
        bool dpiEnabled, marginEnabled;
    } cases[] = {
        {"the defaults", PageOptions(), IDC_PAGE_SIZE_PICTURE, "150", "10", false, false},
        {"300 dpi", Options(false, PageSize::PictureAtDpi, 300, 10), IDC_PAGE_SIZE_AT_DPI, "300", "10", true,
         false},
        {"as recorded, else a resolution not in the list", Options(true, PageSize::Recorded, 1200, 10),
         IDC_PAGE_SIZE_RECORDED, "1200", "10", true, false},
        {"A4", Options(true, PageSize::A4, 96, 12.5), IDC_PAGE_SIZE_A4, "96", "12.5", false, true},
        {"Letter", Options(true, PageSize::Letter, 240, 0), IDC_PAGE_SIZE_LETTER, "240", "0", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a dialog of its own. If an ASSERT leaves the test early, the destructor
        // cancels the dialog when it still runs and waits for its thread.
        OptionsDialogThread thread(c.options);
        ASSERT_NE(thread.Dialog(), nullptr);
        EXPECT_EQ(TextOf(thread.Dialog()), "Page Options");
        EXPECT_EQ(Checked(thread.Item(IDC_PAGE_ORIENTATION)), c.options.applyOrientation);
        for (int id : {IDC_PAGE_SIZE_PICTURE, IDC_PAGE_SIZE_AT_DPI, IDC_PAGE_SIZE_RECORDED, IDC_PAGE_SIZE_A4,
                       IDC_PAGE_SIZE_LETTER})
            EXPECT_EQ(Checked(thread.Item(id)), id == c.sizeButton) << id;
        EXPECT_EQ(TextOf(thread.Item(IDC_PAGE_DPI)), c.dpi);
        EXPECT_EQ(TextOf(thread.Item(IDC_PAGE_MARGIN)), c.margin);
        EXPECT_EQ(IsWindowEnabled(thread.Item(IDC_PAGE_DPI)) != FALSE, c.dpiEnabled);
        EXPECT_EQ(IsWindowEnabled(thread.Item(IDC_PAGE_MARGIN)) != FALSE, c.marginEnabled);
        thread.Key(VK_ESCAPE);
        // WaitForEnd gives -2 if the dialog still runs after 20 seconds, so a dialog that ignored
        // Escape fails here instead of hanging the test.
        EXPECT_EQ(thread.WaitForEnd(), IDCANCEL);
    }
}

// Every choice made with the keyboard alone: mnemonics, arrows, typing, Enter.
TEST(PageOptionsDlg, KeyboardChoicesComeBackOnEnter)
{
    // The braces matter: with parentheses, thread(PageOptions()) would be read as the declaration
    // of a function.
    OptionsDialogThread thread{PageOptions()};
    ASSERT_NE(thread.Dialog(), nullptr);
    thread.Key('t', true);  // the orientation box: Alt+T toggles it
    EXPECT_FALSE(Checked(thread.Item(IDC_PAGE_ORIENTATION)));
    thread.Key('r', true);
    EXPECT_TRUE(Checked(thread.Item(IDC_PAGE_SIZE_AT_DPI)));
    EXPECT_TRUE(IsWindowEnabled(thread.Item(IDC_PAGE_DPI)));
    thread.Key(VK_TAB);
    // A combo box that can be typed in gives the focus to an edit control inside it, so the focus
    // is compared through its parent.
    EXPECT_EQ(GetParent(thread.Focus()), thread.Item(IDC_PAGE_DPI)) << "the resolution's typing box";
    thread.Key(VK_DOWN);
    EXPECT_EQ(TextOf(thread.Item(IDC_PAGE_DPI)), "200");
    thread.Key(VK_RETURN);
    // The dialog's thread works on the object while it runs, so the options are read only after
    // this wait; the ASSERT stops the test if the end did not come.
    ASSERT_EQ(thread.WaitForEnd(), IDOK);
    EXPECT_FALSE(thread.Object().GetOptions().applyOrientation);
    EXPECT_EQ(thread.Object().GetOptions().size, PageSize::PictureAtDpi);
    EXPECT_EQ(thread.Object().GetOptions().dpi, 200);

    // A resolution the list does not offer, typed, for the files that record none.
    OptionsDialogThread recorded{PageOptions()};
    recorded.Key('e', true);
    EXPECT_TRUE(Checked(recorded.Item(IDC_PAGE_SIZE_RECORDED)));
    EXPECT_TRUE(IsWindowEnabled(recorded.Item(IDC_PAGE_DPI)));
    EXPECT_FALSE(IsWindowEnabled(recorded.Item(IDC_PAGE_MARGIN)));
    SetWindowTextA(recorded.Item(IDC_PAGE_DPI), " 400 ");
    recorded.Key(VK_RETURN);
    ASSERT_EQ(recorded.WaitForEnd(), IDOK);
    EXPECT_EQ(recorded.Object().GetOptions().size, PageSize::Recorded);
    EXPECT_EQ(recorded.Object().GetOptions().dpi, 400);

    OptionsDialogThread paper{PageOptions()};
    paper.Key('l', true);
    EXPECT_TRUE(Checked(paper.Item(IDC_PAGE_SIZE_LETTER)));
    EXPECT_FALSE(IsWindowEnabled(paper.Item(IDC_PAGE_DPI)));
    paper.Key(VK_UP);  // the arrows move within the sizes
    EXPECT_TRUE(Checked(paper.Item(IDC_PAGE_SIZE_A4)));
    paper.Key('m', true);
    EXPECT_EQ(paper.Focus(), paper.Item(IDC_PAGE_MARGIN));
    SetWindowTextA(paper.Item(IDC_PAGE_MARGIN), "25.4");
    paper.Key(VK_RETURN);
    ASSERT_EQ(paper.WaitForEnd(), IDOK);
    EXPECT_EQ(paper.Object().GetOptions().size, PageSize::A4);
    // Comparing doubles for equality works here because the typed text and the literal both become
    // the double nearest to 25.4.
    EXPECT_EQ(paper.Object().GetOptions().marginMm, 25.4);
    EXPECT_TRUE(paper.Object().GetOptions().applyOrientation);
}

TEST(PageOptionsDlg, CancelGivesBackTheOptionsGiven)
{
    const PageOptions given = Options(false, PageSize::Letter, 96, 7);
    OptionsDialogThread thread(given);
    thread.Key('p', true);
    // The new margin is a valid one, within 0 to 50, so it is the cancelling and not a refusal
    // that brings the 7 back.
    SetWindowTextA(thread.Item(IDC_PAGE_MARGIN), "30");
    thread.Key(VK_ESCAPE);
    ASSERT_EQ(thread.WaitForEnd(), IDCANCEL);
    EXPECT_EQ(thread.Object().GetOptions().size, PageSize::Letter);
    EXPECT_EQ(thread.Object().GetOptions().marginMm, 7);
    EXPECT_FALSE(thread.Object().GetOptions().applyOrientation);
}

// A margin or resolution that is out of range or no number is said so, over this dialog, and the
// dialog stays open on its box; each matters only for the sizes that use it.
TEST(PageOptionsDlg, BadValuesAreRefusedWhereTheyCount)
{
    // A side of 2000 is neither the e-mail's 1600 nor the screen's 2400, so the dialog opens on
    // its custom choice, the one that reads the side and quality boxes.
    const ShrinkOptions custom = {2000, 85};
    // The size or shrink decides whether the box counts, and says is how the message must begin;
    // the first case of each box has the whole sentence. The values lie just outside a limit (50.5
    // against 50, 49 and 4801 against 50 to 4800), overflow a double (1e400), carry a tail after
    // the number (12mm, 300 dpi) or are empty.
    const struct {
        PageSize size;
        int box;
        const char* typed;
        const char* says;
        ShrinkOptions shrink;
    } cases[] = {
        {PageSize::A4, IDC_PAGE_MARGIN, "abc", "The margin \"abc\" is not a number of millimetres from 0 to 50.", {}},
        {PageSize::A4, IDC_PAGE_MARGIN, "-1", "The margin \"-1\"", {}},
        {PageSize::Letter, IDC_PAGE_MARGIN, "50.5", "The margin \"50.5\"", {}},
        {PageSize::A4, IDC_PAGE_MARGIN, "1e400", "The margin \"1e400\"", {}},
        {PageSize::A4, IDC_PAGE_MARGIN, "12mm", "The margin \"12mm\"", {}},
        {PageSize::A4, IDC_PAGE_MARGIN, "", "The margin \"\"", {}},
        {PageSize::PictureAtDpi, IDC_PAGE_DPI, "49",
         "The resolution \"49\" is not a whole number of dots per inch from 50 to 4800.", {}},
        {PageSize::PictureAtDpi, IDC_PAGE_DPI, "4801", "The resolution \"4801\"", {}},
        {PageSize::Recorded, IDC_PAGE_DPI, "300.5", "The resolution \"300.5\"", {}},
        {PageSize::Recorded, IDC_PAGE_DPI, "300 dpi", "The resolution \"300 dpi\"", {}},
        {PageSize::PictureAtDpi, IDC_PAGE_DPI, "", "The resolution \"\"", {}},
        {PageSize::Picture, IDC_SHRINK_SIDE, "99",
         "The longest side \"99\" is not a whole number of pixels from 100 to 65500.", custom},
        {PageSize::Picture, IDC_SHRINK_SIDE, "2k", "The longest side \"2k\"", custom},
        {PageSize::Picture, IDC_SHRINK_QUALITY, "9", "The quality \"9\" is not a whole number from 10 to 100.", custom},
        {PageSize::Picture, IDC_SHRINK_QUALITY, "101", "The quality \"101\"", custom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Everything starts valid, so the text put into c.box is the only thing the dialog can
        // object to.
        PageOptions options = Options(true, c.size, 150, 10);
        options.shrink = c.shrink;
        OptionsDialogThread thread(options);
        SetWindowTextA(thread.Item(c.box), c.typed);
        PressButton(thread.Dialog(), IDOK);
        // The message box is a second dialog window on the same thread. The search skips the Page
        // Options window, and box stays null until the other one appears.
        HWND box = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            for (HWND dialog : ThreadDialogWindows(thread.ThreadId()))
                if (dialog != thread.Dialog())
                    box = dialog;
            return box != nullptr;
        }));
        EXPECT_EQ(GetWindow(box, GW_OWNER), thread.Dialog());
        // rfind from position 0 can match only at the start, so this checks that the message
        // begins with c.says.
        EXPECT_EQ(BoxText(box).rfind(c.says, 0), 0u) << BoxText(box);
        EXPECT_FALSE(IsWindowEnabled(thread.Dialog()));
        PressButton(box, IDOK);
        // The message box has to be gone before the focus is looked at, since the focus returns to
        // the dialog only after it closes. Settle then gives the dialog's thread time to finish
        // that.
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
        thread.Settle();
        EXPECT_TRUE(IsWindowVisible(thread.Dialog()));
        // A combo box's typing goes to the edit box inside it.
        const HWND focus = thread.Focus();
        EXPECT_TRUE(focus == thread.Item(c.box) || GetParent(focus) == thread.Item(c.box));
    }

    // With the size Picture and no shrinking, none of these three boxes counts, so text that is no
    // number must neither stop OK nor reach the result, which keeps the 10 and 150 given.
    OptionsDialogThread elsewhere(Options(true, PageSize::Picture, 150, 10));
    SetWindowTextA(elsewhere.Item(IDC_PAGE_MARGIN), "abc");
    SetWindowTextA(elsewhere.Item(IDC_PAGE_DPI), "abc");
    SetWindowTextA(elsewhere.Item(IDC_SHRINK_SIDE), "abc");
    PressButton(elsewhere.Dialog(), IDOK);
    ASSERT_EQ(elsewhere.WaitForEnd(), IDOK);
    EXPECT_EQ(elsewhere.Object().GetOptions().marginMm, 10);
    EXPECT_EQ(elsewhere.Object().GetOptions().dpi, 150);

    // The limit itself belongs to the range: a margin of exactly 50 is taken, and the spaces
    // around it are ignored.
    OptionsDialogThread edges(Options(true, PageSize::Letter, 150, 10));
    SetWindowTextA(edges.Item(IDC_PAGE_MARGIN), " 50 ");
    PressButton(edges.Dialog(), IDOK);
    ASSERT_EQ(edges.WaitForEnd(), IDOK);
    EXPECT_EQ(edges.Object().GetOptions().marginMm, 50);

    for (const char* dpi : {"50", "4800"}) {
        OptionsDialogThread range(Options(true, PageSize::PictureAtDpi, 150, 10));
        SetWindowTextA(range.Item(IDC_PAGE_DPI), dpi);
        PressButton(range.Dialog(), IDOK);
        ASSERT_EQ(range.WaitForEnd(), IDOK);
        EXPECT_EQ(range.Object().GetOptions().dpi, std::stoi(dpi));
    }
}

// The smaller PDF's choice as given, and as chosen with the keyboard.
TEST(PageOptionsDlg, MakeThePdfSmaller)
{
    // A longSide of 0 means lossless. The side and quality boxes show 2000 and 85 unless the
    // choice is custom, so a preset's own figures do not appear there. The side alone does not
    // make a preset: 1600 at quality 90 has the e-mail's side but counts as custom.
    const struct {
        const char* what;
        ShrinkOptions shrink;
        int checkedPreset;
        const char* side;
        const char* quality;
    } cases[] = {
        {"lossless", ShrinkOptions(), IDC_SHRINK_EMAIL, "2000", "85"},
        {"for e-mail", kShrinkForEmail, IDC_SHRINK_EMAIL, "2000", "85"},
        {"for the screen", kShrinkForScreen, IDC_SHRINK_SCREEN, "2000", "85"},
        {"custom", ShrinkOptions{1024, 60}, IDC_SHRINK_CUSTOM, "1024", "60"},
        {"the e-mail's side at another quality", ShrinkOptions{1600, 90}, IDC_SHRINK_CUSTOM, "1600", "90"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PageOptions options;
        options.shrink = c.shrink;
        OptionsDialogThread thread(options);
        const bool on = c.shrink.longSide > 0;
        EXPECT_EQ(Checked(thread.Item(IDC_SHRINK)), on);
        for (int id : {IDC_SHRINK_EMAIL, IDC_SHRINK_SCREEN, IDC_SHRINK_CUSTOM}) {
            // The e-mail choice is checked even while shrinking is off, only disabled, so turning
            // shrinking on finds a choice already made.
            EXPECT_EQ(Checked(thread.Item(id)), id == c.checkedPreset) << id;
            EXPECT_EQ(IsWindowEnabled(thread.Item(id)) != FALSE, on) << id;
        }
        EXPECT_EQ(TextOf(thread.Item(IDC_SHRINK_SIDE)), c.side);
        EXPECT_EQ(TextOf(thread.Item(IDC_SHRINK_QUALITY)), c.quality);
        EXPECT_EQ(IsWindowEnabled(thread.Item(IDC_SHRINK_SIDE)) != FALSE, c.checkedPreset == IDC_SHRINK_CUSTOM && on);
        thread.Key(VK_ESCAPE);
        EXPECT_EQ(thread.WaitForEnd(), IDCANCEL);
    }

    OptionsDialogThread screen{PageOptions()};
    screen.Key('k', true);
    EXPECT_TRUE(Checked(screen.Item(IDC_SHRINK)));
    EXPECT_TRUE(Checked(screen.Item(IDC_SHRINK_EMAIL))) << "e-mail first";
    screen.Key('n', true);
    EXPECT_TRUE(Checked(screen.Item(IDC_SHRINK_SCREEN)));
    screen.Key(VK_RETURN);
    ASSERT_EQ(screen.WaitForEnd(), IDOK);
    EXPECT_EQ(screen.Object().GetOptions().shrink.longSide, 2400);
    EXPECT_EQ(screen.Object().GetOptions().shrink.quality, 85);

    OptionsDialogThread custom{PageOptions()};
    custom.Key('k', true);
    custom.Key('u', true);
    EXPECT_TRUE(IsWindowEnabled(custom.Item(IDC_SHRINK_SIDE)));
    SetWindowTextA(custom.Item(IDC_SHRINK_SIDE), "1280");
    SetWindowTextA(custom.Item(IDC_SHRINK_QUALITY), " 70 ");
    custom.Key(VK_RETURN);
    ASSERT_EQ(custom.WaitForEnd(), IDOK);
    EXPECT_EQ(custom.Object().GetOptions().shrink.longSide, 1280);
    EXPECT_EQ(custom.Object().GetOptions().shrink.quality, 70);

    PageOptions smaller;
    smaller.shrink = kShrinkForEmail;
    OptionsDialogThread off(smaller);
    // The same key turns shrinking off here, because the dialog opened with it on; the result must
    // then be 0 and not the e-mail's 1600.
    off.Key('k', true);
    EXPECT_FALSE(IsWindowEnabled(off.Item(IDC_SHRINK_EMAIL)));
    off.Key(VK_RETURN);
    ASSERT_EQ(off.WaitForEnd(), IDOK);
    EXPECT_EQ(off.Object().GetOptions().shrink.longSide, 0) << "lossless again";
}

// The line beside Page Options says the page size, and plainly when the PDF is made smaller.
TEST(PageOptionsDlg, TheWindowsLineSaysThePageChoice)
{
    PageOptions recorded = Options(true, PageSize::Recorded, 300, 10);
    PageOptions email = Options(true, PageSize::A4, 150, 12.5);
    email.shrink = kShrinkForEmail;
    PageOptions screen;
    screen.shrink = kShrinkForScreen;
    PageOptions custom = Options(true, PageSize::PictureAtDpi, 200, 10);
    custom.shrink = {1000, 70};
    // The line names just what the size uses: the margin for A4, the resolution for the two sizes
    // that need one, so A4's 150 dpi is absent. A preset is told by its purpose and side, a custom
    // choice such as {1000, 70} by side and quality.
    const struct {
        PageOptions options;
        const char* text;
    } cases[] = {
        {PageOptions(), "Same size as each picture"},
        {recorded, "Size as each file records, else 300 dpi"},
        {email, "A4, 12.5 mm margin; smaller for e-mail (1600 px)"},
        {screen, "Same size as each picture; smaller for the screen (2400 px)"},
        {custom, "Picture size at 200 dpi; smaller (1000 px, quality 70)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageChoiceText(c.options), c.text);
}

}  // namespace
