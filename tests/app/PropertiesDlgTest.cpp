// The Properties dialog from the program's template on a thread of its own, driven as a user would;
// then from the main window, through a run, into the PDF, and into the settings the window keeps.
#include "ModalDialogThread.h"
#include "WindowPump.h"

#include "CMainDlg.h"
#include "CPropertiesDlg.h"
#include "FileBytes.h"
#include "HostTools.h"
#include "PdfChecks.h"
#include "SettingsFile.h"
#include "SystemPath.h"
#include "TempDir.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

using PropertiesDialogThread = ModalDialogThread<CPropertiesDlg>;

// Lists just the boxes that hold typed text; the first test walks it to check each one's font.
const int kTextBoxes[] = {IDC_PROPERTIES_TITLE, IDC_PROPERTIES_AUTHOR, IDC_PROPERTIES_SUBJECT, IDC_PROPERTIES_KEYWORDS};

// The text comes back in the narrow encoding, so expected values written wide go through
// NarrowFromWide first. At most 511 bytes are read, the last of the 512 being the terminating
// null; the zeroed buffer turns a failed read into an empty string.
std::string TextOf(HWND window)
{
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

bool Checked(HWND button)
{
    return SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The braces fill the properties by position, so title, author, subject, keywords must stay in the
// order in which the properties struct declares them.
DocumentChoices Choices(const std::string& title, const std::string& author, const std::string& subject,
                        const std::string& keywords, bool bookmarks)
{
    DocumentChoices choices;
    choices.properties = {title, author, subject, keywords};
    choices.bookmarks = bookmarks;
    return choices;
}

// The line of pdfinfo's output that starts with label, whole.
std::string InfoLine(const std::string& info, const std::string& label)
{
    // The newline in front ties the label to the start of a line, so the same word inside another
    // value is not taken. The very first line has no newline before it, which is why a failed
    // search still looks at position 0. A label found in neither place gives an empty string.
    const size_t at = info.find("\n" + label);
    if (at == std::string::npos)
        return info.rfind(label, 0) == 0 ? info.substr(0, info.find('\n')) : "";
    // With "A: 1\nB: 2\n" and the label "B:", at is 4 and the next newline is at 9, so 9 - 4 - 1 =
    // 4 characters are taken from 5: "B: 2". On a last line without a newline the count becomes
    // huge and substr stops at the end of the text.
    return info.substr(at + 1, info.find('\n', at + 1) - at - 1);
}

TEST(PropertiesDlg, ShowsTheChoicesGivenAndWhatAnEmptyTitleMeans)
{
    // The note follows the output path: with none it speaks of the file name in general, otherwise
    // it quotes the name without folder and extension. "Holiday 2024.PDF" shows that the extension
    // goes in capitals too.
    const struct {
        const char* what;
        DocumentChoices choices;
        const char* output;
        const char* note;
    } cases[] = {
        {"the defaults, no output yet", DocumentChoices(), "", "Left empty: the PDF's file name."},
        {"an output chosen", DocumentChoices(), "C:\\Albums\\Holiday 2024.PDF",
         "Left empty: the PDF's file name, \"Holiday 2024\"."},
        {"every property, in other scripts",
         Choices("Отпуск", "Анна Петрова", "写真の本", "море, 写真", true), "D:\\out.pdf",
         "Left empty: the PDF's file name, \"out\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PropertiesDialogThread thread(c.choices, c.output);
        ASSERT_NE(thread.Dialog(), nullptr);
        EXPECT_EQ(TextOf(thread.Dialog()), "Properties");
        const PdfProperties& p = c.choices.properties;
        EXPECT_EQ(TextOf(thread.Item(IDC_PROPERTIES_TITLE)), p.title);
        EXPECT_EQ(TextOf(thread.Item(IDC_PROPERTIES_AUTHOR)), p.author);
        EXPECT_EQ(TextOf(thread.Item(IDC_PROPERTIES_SUBJECT)), p.subject);
        EXPECT_EQ(TextOf(thread.Item(IDC_PROPERTIES_KEYWORDS)), p.keywords);
        EXPECT_EQ(TextOf(thread.Item(IDC_PROPERTIES_TITLE_NOTE)), c.note);
        EXPECT_EQ(Checked(thread.Item(IDC_PROPERTIES_BOOKMARKS)), c.choices.bookmarks);
        // The template's bitmap font has no Cyrillic or CJK: the boxes take the system's.
        for (int id : kTextBoxes)
            EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(thread.Item(id), WM_GETFONT, 0, 0)),
                      GetStockObject(DEFAULT_GUI_FONT)) << id;
        // Each case opens a dialog of its own, so this one has to end before the next begins.
        thread.Key(VK_ESCAPE);
        EXPECT_EQ(thread.WaitForEnd(), IDCANCEL);
    }
}

// The labels' letters reach their boxes, Alt+B turns the bookmarks on, Enter gives back what was
// typed, in any script, with the blanks around it gone.
TEST(PropertiesDlg, KeyboardChoicesComeBackOnEnter)
{
    PropertiesDialogThread thread(DocumentChoices(), std::string("C:\\out.pdf"));
    ASSERT_NE(thread.Dialog(), nullptr);
    EXPECT_EQ(thread.Focus(), thread.Item(IDC_PROPERTIES_TITLE)) << "the title is the first box";
    const struct {
        UINT letter;
        int box;
        const wchar_t* typed;
    } boxes[] = {
        {'t', IDC_PROPERTIES_TITLE, L"  Отпуск 2024 "},
        {'a', IDC_PROPERTIES_AUTHOR, L"Анна Петрова"},
        {'u', IDC_PROPERTIES_SUBJECT, L"写真の本"},
        {'k', IDC_PROPERTIES_KEYWORDS, L"море, 写真"},
    };
    // Focus is checked before the text is set, because SetWindowTextW writes to the box whether or
    // not the shortcut reached it.
    for (const auto& b : boxes) {
        thread.Key(b.letter, true);
        EXPECT_EQ(thread.Focus(), thread.Item(b.box)) << static_cast<char>(b.letter);
        SetWindowTextW(thread.Item(b.box), b.typed);
    }
    thread.Key('b', true);
    EXPECT_TRUE(Checked(thread.Item(IDC_PROPERTIES_BOOKMARKS)));
    thread.Key(VK_RETURN);
    ASSERT_EQ(thread.WaitForEnd(), IDOK);
    const DocumentChoices& chosen = thread.Object().GetChoices();
    // The two blanks before the title and the one after it are gone, while the blank inside,
    // before 2024, stays.
    EXPECT_EQ(chosen.properties.title, NarrowFromWide(L"Отпуск 2024"));
    EXPECT_EQ(chosen.properties.author, NarrowFromWide(L"Анна Петрова"));
    EXPECT_EQ(chosen.properties.subject, NarrowFromWide(L"写真の本"));
    EXPECT_EQ(chosen.properties.keywords, NarrowFromWide(L"море, 写真"));
    EXPECT_TRUE(chosen.bookmarks);

    // A title of blanks is none: the output's name stands for it.
    PropertiesDialogThread blanks(Choices("Old", "", "", "", true), std::string());
    SetWindowTextA(blanks.Item(IDC_PROPERTIES_TITLE), "   ");
    // This dialog started with the bookmarks on, so the same shortcut turns them off here;
    // together with the first dialog it is shown to work both ways.
    blanks.Key('b', true);
    PressButton(blanks.Dialog(), IDOK);
    ASSERT_EQ(blanks.WaitForEnd(), IDOK);
    EXPECT_EQ(blanks.Object().GetChoices().properties.title, "");
    EXPECT_FALSE(blanks.Object().GetChoices().bookmarks);
}

// Both a text and the check box are changed before Escape, so a change to either that slipped
// through would show in the choices read afterwards.
TEST(PropertiesDlg, CancelGivesBackTheChoicesGiven)
{
    const DocumentChoices given = Choices("Kept", "Someone", "", "words", true);
    PropertiesDialogThread thread(given, std::string());
    SetWindowTextA(thread.Item(IDC_PROPERTIES_TITLE), "Changed");
    thread.Key('b', true);
    thread.Key(VK_ESCAPE);
    ASSERT_EQ(thread.WaitForEnd(), IDCANCEL);
    EXPECT_EQ(thread.Object().GetChoices().properties.title, "Kept");
    EXPECT_EQ(thread.Object().GetChoices().properties.author, "Someone");
    EXPECT_TRUE(thread.Object().GetChoices().bookmarks);
}

// Chosen in the window: the next PDF carries them, in Cyrillic and CJK as pdfinfo reads them, with
// the bookmarks; the window keeps them for its next start.
TEST(PropertiesDlg, TheWindowsChoicesReachThePdfAndAreRemembered)
{
    TempDir dir;
    const std::string settingsPath = dir.Path("settings.txt");
    const std::string output = dir.Path(NarrowFromWide(L"Отпуск.pdf"));
    DialogStart start;
    // Both windows of this test are started from the same DialogStart, so the second one reads the
    // settings file that the first one left.
    start.settingsPath = settingsPath;
    {
        // The inner block ends the first window before its PDF and settings are read and before
        // the second window starts.
        DialogThread ui(start);
        ui.AddRows({FixturePath("red.jpg"), FixturePath("blue.jpg")});
        // The path goes straight into the control without a save dialog; the title note below is
        // worked out from it.
        ui.Run([&](CMainDlg& dialog) { dialog.SetDlgItemText(IDC_OUTPUT_PATH, output.c_str()); });
        ui.Click(IDC_PROPERTIES);
        HWND properties = ui.WaitForPopup();
        ASSERT_NE(properties, nullptr);
        EXPECT_EQ(TextOf(GetDlgItem(properties, IDC_PROPERTIES_TITLE_NOTE)),
                  NarrowFromWide(L"Left empty: the PDF's file name, \"Отпуск\"."));
        // Title and subject are left empty on purpose: further down the PDF's title has to come
        // from the output's name, and the subject has to be missing.
        SetWindowTextW(GetDlgItem(properties, IDC_PROPERTIES_AUTHOR), L"Анна Петрова");
        SetWindowTextW(GetDlgItem(properties, IDC_PROPERTIES_KEYWORDS), L"море, 写真");
        SendMessageA(GetDlgItem(properties, IDC_PROPERTIES_BOOKMARKS), BM_CLICK, 0, 0);
        PressButton(properties, IDOK);
        ASSERT_TRUE(ui.WaitUntilNoPopup());

        ui.Click(IDC_CONVERT);
        HWND done = ui.WaitForPopup();
        ASSERT_NE(done, nullptr);
        // rfind with position 0 is a test for a prefix: any other message, such as one of failure,
        // gives npos and is printed.
        ASSERT_EQ(BoxText(done).rfind("Done: ", 0), 0u) << BoxText(done);
        PressButton(done, IDNO);
        ASSERT_TRUE(ui.WaitUntilNoPopup());
        EXPECT_EQ(ui.CloseAndWait(), IDOK);
    }
    EXPECT_EQ(QpdfFaults(output), "");
    // pdfinfo runs on the host, so it needs the path in Unix form, quoted for the shell. Its
    // output encoding is fixed because the lines are compared byte for byte.
    const HostToolResult info = RunHostTool("pdfinfo -enc UTF-8 " + ShellQuote(UnixPathOf(output)));
    ASSERT_EQ(info.exitCode, 0) << info.output;
    // The blanks are part of the comparison: pdfinfo pads each label to 17 characters, so "Title:"
    // is followed by eleven blanks and "Keywords:" by eight.
    EXPECT_EQ(InfoLine(info.output, "Title:"), NarrowFromWide(L"Title:           Отпуск"));
    EXPECT_EQ(InfoLine(info.output, "Author:"), NarrowFromWide(L"Author:          Анна Петрова"));
    EXPECT_EQ(InfoLine(info.output, "Keywords:"), NarrowFromWide(L"Keywords:        море, 写真"));
    EXPECT_EQ(InfoLine(info.output, "Subject:"), "") << "an empty property is left out";
    // The script prints a page number and a title for each outline entry at the top level; the
    // expected text therefore asks for one bookmark per picture, in list order, named after the
    // file without its extension.
    const HostToolResult outline =
        RunHostTool("qpdf --json --json-key=outlines " + ShellQuote(UnixPathOf(output)) +
                    " | python3 -c 'import sys, json; [print(o[\"destpageposfrom1\"], o[\"title\"]) for o in "
                    "json.load(sys.stdin)[\"outlines\"]]'");
    EXPECT_EQ(outline.output, "1 red\n2 blue\n");

    const Settings kept = LoadSettings(settingsPath);
    // The PDF got the output's name as its title, but the settings keep the empty choice, so a
    // later output with another name gets its own title.
    EXPECT_EQ(kept.document.properties.title, "") << "the title follows the output";
    EXPECT_EQ(kept.document.properties.author, NarrowFromWide(L"Анна Петрова"));
    EXPECT_EQ(kept.document.properties.keywords, NarrowFromWide(L"море, 写真"));
    EXPECT_TRUE(kept.document.bookmarks);
    DialogThread again(start);
    again.Click(IDC_PROPERTIES);
    HWND reopened = again.WaitForPopup();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(TextOf(GetDlgItem(reopened, IDC_PROPERTIES_AUTHOR)), NarrowFromWide(L"Анна Петрова"));
    EXPECT_TRUE(Checked(GetDlgItem(reopened, IDC_PROPERTIES_BOOKMARKS)));
    PressButton(reopened, IDCANCEL);
    ASSERT_TRUE(again.WaitUntilNoPopup());
}

}  // namespace
