// The program's file dialog: the larger structure handed to the system, m_ofn restored and kept up
// to date for the notification handlers, the owner and focus given back, and the names read back.
#include "CFileDialogEx.h"
#include "DialogThread.h"
#include "FileBytes.h"
#include "FileDialogDriver.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <dlgs.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Cancels the dialog after a while in case the notification a test waits for never comes.
void CancelLater(HWND fileDialog)
{
    static HWND s_dialog;
    s_dialog = fileDialog;
    SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR timer, DWORD) {
        KillTimer(nullptr, timer);
        if (IsWindow(s_dialog))
            PressButton(s_dialog, IDCANCEL);
    });
}

// Looks at the structures from inside the running dialog, then acts as the test says.
class ProbeDialog : public CFileDialogEx {
public:
    using CFileDialogEx::CFileDialogEx;

    std::function<void(ProbeDialog&)> onInitDone;
    std::function<void(ProbeDialog&)> onTypeChange;

    HWND FileDialogWindow() const { return GetFileDialogWindow(); }

protected:
    void OnInitDone() override
    {
        if (onInitDone)
            onInitDone(*this);
    }
    void OnTypeChange() override
    {
        if (onTypeChange)
            onTypeChange(*this);
    }
};

TEST(FileDialogEx, HandsTheSystemTheLargerStructureWithZeroTrailingFields)
{
    EXPECT_TRUE(CFileDialogEx::IsNt5OrLater());  // Wine reports an NT-family system of version 6 or 10
    ProbeDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "JPG files (*.jpg)|*.jpg||");
    EXPECT_EQ(dialog.m_ofn.lStructSize, sizeof(OPENFILENAME_NT4));
#ifndef _WIN64
    EXPECT_EQ(sizeof(OPENFILENAME_NT4), 76u);
    EXPECT_EQ(sizeof(OPENFILENAME), 88u);
#endif
    DWORD sizeSeen = 0, baseSizeSeen = 0, reservedFlags = 1;
    void* reservedPointer = &sizeSeen;
    dialog.onInitDone = [&](ProbeDialog& d) {
        sizeSeen = d.m_ofnFull.lStructSize;
        baseSizeSeen = d.m_ofn.lStructSize;
        reservedPointer = d.m_ofnFull.pvReserved;
        reservedFlags = d.m_ofnFull.dwReserved | d.m_ofnFull.FlagsEx;
        PressButton(d.FileDialogWindow(), IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(sizeSeen, sizeof(OPENFILENAME));
    EXPECT_EQ(baseSizeSeen, sizeof(OPENFILENAME_NT4));
    EXPECT_EQ(reservedPointer, nullptr);
    EXPECT_EQ(reservedFlags, 0u);
}

TEST(FileDialogEx, AfterDoModalTheCallersBufferHoldsTheAnswerAndTheOldTextIsGone)
{
    TempDir dir;
    std::string chosen = dir.Path("chosen.jpg");
    WriteFileBytes(chosen, "x");
    ProbeDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "JPG files (*.jpg)|*.jpg||");
    char buffer[512];
    std::memset(buffer, 'Z', sizeof buffer);
    std::strcpy(buffer, "");
    dialog.m_ofn.lpstrFile = buffer;
    dialog.m_ofn.nMaxFile = sizeof buffer;
    dialog.onInitDone = [&](ProbeDialog& d) { EnterFileName(d.FileDialogWindow(), chosen); };

    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_ofn.lStructSize, sizeof(OPENFILENAME_NT4));
    EXPECT_EQ(dialog.m_ofn.lpstrFile, buffer);
    EXPECT_EQ(std::string(buffer), chosen);
    EXPECT_EQ(std::string(dialog.GetPathName()), chosen);
    EXPECT_EQ(std::string(dialog.GetFileName()), "chosen.jpg");
    for (size_t i = chosen.size(); i < sizeof buffer; ++i)
        ASSERT_EQ(buffer[i], '\0') << i;
}

TEST(FileDialogEx, NotificationHandlersSeeWhatTheSystemPutIntoTheLargerStructure)
{
    ProbeDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "JPG files (*.jpg)|*.jpg|All files (*.*)|*.*||");
    DWORD indexSeen = 0, fullIndexSeen = 0;
    dialog.onInitDone = [](ProbeDialog& d) {
        // The user picks the second file type, once the dialog is up.
        HWND types = GetDlgItem(d.FileDialogWindow(), cmb1);
        SendMessageA(types, CB_SETCURSEL, 1, 0);
        PostMessageA(d.FileDialogWindow(), WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
        CancelLater(d.FileDialogWindow());
    };
    dialog.onTypeChange = [&](ProbeDialog& d) {
        indexSeen = d.m_ofn.nFilterIndex;
        fullIndexSeen = d.m_ofnFull.nFilterIndex;
        PressButton(d.FileDialogWindow(), IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(fullIndexSeen, 2u);
    EXPECT_EQ(indexSeen, 2u);
}

TEST(FileDialogEx, FailureLooksLikeCancelAndOwnerAndFocusComeBack)
{
    HWND owner = CreateWindowExA(0, "Edit", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(owner);
    SetFocus(owner);
    CWnd ownerObject;
    ASSERT_TRUE(ownerObject.SubclassWindow(owner));

    // Cancel
    ProbeDialog cancelled(FALSE, "pdf", "output.pdf", OFN_OVERWRITEPROMPT, "PDF file (*.PDF)|*.pdf||", &ownerObject);
    BOOL ownerDisabledMeanwhile = FALSE;
    cancelled.onInitDone = [&](ProbeDialog& d) {
        ownerDisabledMeanwhile = !IsWindowEnabled(owner);
        EXPECT_EQ(GetWindow(d.FileDialogWindow(), GW_OWNER), owner);
        PressButton(d.FileDialogWindow(), IDCANCEL);
    };
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_TRUE(ownerDisabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetFocus(), owner);
    EXPECT_EQ(CommDlgExtendedError(), 0u);

    // A name that does not fit in the caller's buffer makes the system call fail.
    TempDir dir;
    std::string chosen = dir.Path("a-name-longer-than-the-buffer.jpg");
    WriteFileBytes(chosen, "x");
    ProbeDialog failing(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "JPG files (*.jpg)|*.jpg||", &ownerObject);
    char small[16] = {};
    failing.m_ofn.lpstrFile = small;
    failing.m_ofn.nMaxFile = sizeof small;
    failing.onInitDone = [&](ProbeDialog& d) {
        EnterFileName(d.FileDialogWindow(), chosen);
        CancelLater(d.FileDialogWindow());
    };
    EXPECT_EQ(failing.DoModal(), IDCANCEL);
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetFocus(), owner);

    ownerObject.UnsubclassWindow();
    DestroyWindow(owner);
}

TEST(FileDialogEx, AMultipleSelectionLargerThanTheCallersBufferMovesToALargerOne)
{
    TempDir dir;
    std::vector<std::string> paths;
    for (int i = 0; i < 200; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "a-picture-with-a-long-name-%03d.jpg", i);
        paths.push_back(dir.Path(name));
        WriteFileBytes(paths.back(), "x");
    }
    ProbeDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST,
                       "JPG files (*.jpg)|*.jpg||");
    char small[4096] = {};
    dialog.m_ofn.lpstrFile = small;
    dialog.m_ofn.nMaxFile = sizeof small;
    std::string folder = dir.Path();
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    dialog.onInitDone = [](ProbeDialog& d) {
        HWND window = d.FileDialogWindow();
        // The view fills after the dialog is up: select from the test's own thread meanwhile.
        CreateThread(
            nullptr, 0,
            [](LPVOID parameter) -> DWORD {
                HWND window = static_cast<HWND>(parameter);
                WaitUntil([&] { return SelectAllShownFiles(window) && FileNameText(window).size() > 4096; });
                PressButton(window, IDOK);
                return 0;
            },
            window, 0, nullptr);
        CancelLater(window);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_NE(dialog.m_ofn.lpstrFile, small);
    EXPECT_GT(dialog.m_ofn.nMaxFile, sizeof small);
    std::vector<std::string> chosen;
    for (POSITION pos = dialog.GetStartPosition(); pos;)
        chosen.push_back(std::string(dialog.GetNextPathName(pos)));
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, paths);
}

// The names of an answer, as the system writes them into the buffer.
struct AnswerCase {
    const char* name;
    DWORD flags;
    std::string buffer;  // with its zeros
    std::vector<std::string> paths;
};

TEST(FileDialog, SelectionIsWalkedAsFullPaths)
{
    const AnswerCase cases[] = {
        {"single", 0, std::string("C:\\pics\\a.jpg\0", 15), {"C:\\pics\\a.jpg"}},
        {"one of a multiple selection", OFN_ALLOWMULTISELECT, std::string("C:\\pics\\a.jpg\0\0", 16),
         {"C:\\pics\\a.jpg"}},
        {"folder and names", OFN_ALLOWMULTISELECT, std::string("C:\\pics\0b.jpg\0a.jpg\0\0", 22),
         {"C:\\pics\\b.jpg", "C:\\pics\\a.jpg"}},
        {"drive root", OFN_ALLOWMULTISELECT, std::string("C:\\\0b.jpg\0a.jpg\0\0", 18), {"C:\\b.jpg", "C:\\a.jpg"}},
        {"empty", OFN_ALLOWMULTISELECT, std::string("\0\0", 2), {}},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFileDialog dialog(TRUE, nullptr, nullptr, c.flags);
        std::string buffer = c.buffer + std::string(4, '\0');
        dialog.m_ofn.lpstrFile = &buffer[0];
        dialog.m_ofn.nMaxFile = static_cast<DWORD>(buffer.size());
        std::vector<std::string> paths;
        for (POSITION pos = dialog.GetStartPosition(); pos;)
            paths.push_back(std::string(dialog.GetNextPathName(pos)));
        EXPECT_EQ(paths, c.paths);
        EXPECT_EQ(std::string(dialog.GetPathName()), c.paths.empty() ? std::string() : c.paths.front());
    }
}

}  // namespace
