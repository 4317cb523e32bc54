// The program's file dialog over the system's item dialogs: names of every script and any number of
// them, typed and selected; the filter, the default extension, the proposed name, the first folder
// and the overwrite question; Cancel; and the older dialog for a system without the item dialog.
#include "CFileDialogEx.h"
#include "DialogThread.h"
#include "FileBytes.h"
#include "FileDialogDriver.h"
#include "SystemPath.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <dlgs.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// A dialog-class window of the thread showing now, other than `except`: the file dialog, or a box it
// asks with.
HWND DialogWindowOf(DWORD thread, HWND except)
{
    // EnumThreadWindows hands its callback a single value, so the window to skip and the result
    // travel together in one struct. The callback captures nothing, which is what lets it convert
    // to a plain function pointer.
    struct Search {
        HWND except;
        HWND found;
    } search = {except, nullptr};
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM parameter) -> BOOL {
            auto* search = reinterpret_cast<Search*>(parameter);
            char name[16] = {};
            GetClassNameA(window, name, sizeof name);
            // "#32770" is the system's class for dialog boxes, message boxes included. Returning
            // TRUE goes on to the next window, FALSE stops at the first match.
            if (window == search->except || lstrcmpA(name, "#32770") != 0 || !IsWindowVisible(window))
                return TRUE;
            search->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The file dialog that the test thread shows, worked from a thread of its own while DoModal runs:
// once it shows, `act` runs; a dialog still open 20 s later is cancelled, so no test hangs.
class FileDialogUser {
public:
    // m_testThread is declared before m_worker and so is set before the worker starts and reads
    // it. The id is taken here because this constructor runs on the test's thread.
    explicit FileDialogUser(std::function<void(HWND)> act)
        : m_testThread(GetCurrentThreadId()), m_worker([this, act] { Work(act); })
    {
    }
    // Waits for the worker, which may still be using what act captured by reference. Those
    // variables must therefore be declared before the FileDialogUser.
    ~FileDialogUser() { m_worker.join(); }
    FileDialogUser(const FileDialogUser&) = delete;
    FileDialogUser& operator=(const FileDialogUser&) = delete;

    bool sawDialog = false;

private:
    void Work(const std::function<void(HWND)>& act)
    {
        HWND dialog = nullptr;
        // A dialog window without its name box is not accepted yet, since act may type into that
        // box at once. Either control will do: edt1 for the item dialog, cmb13 for the older one.
        if (!WaitUntil([&] { return (dialog = DialogWindowOf(m_testThread, nullptr)) != nullptr &&
                                         (GetDlgItem(dialog, edt1) || GetDlgItem(dialog, cmb13)); }))
            return;
        sawDialog = true;
        act(dialog);
        if (WaitUntil([&] { return !IsWindow(dialog); }))
            return;
        // Whatever the test left open is closed, boxes first, so that DoModal returns.
        while (HWND box = DialogWindowOf(m_testThread, dialog))
            PressButton(box, IDCANCEL), PressButton(box, IDNO), Sleep(200);
        PressButton(dialog, IDCANCEL);
    }

    DWORD m_testThread;
    std::thread m_worker;
};

std::vector<std::string> ChosenPaths(const CFileDialogEx& dialog)
{
    std::vector<std::string> paths;
    // A null start position, as after Cancel, gives an empty vector.
    for (POSITION pos = dialog.GetStartPosition(); pos;)
        paths.push_back(std::string(dialog.GetNextPathName(pos)));
    return paths;
}

const DWORD kAddFlags = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST;
// The spaces round the bar are part of the case: the shown name keeps its trailing space, and the
// pattern must still match with a leading one.
const char* const kJpegFilter = "JPG files (*.jpg) | *.jpeg;*.jpg||";

TEST(FileDialogEx, TypedNamesOfEveryScriptComeBackInTheTypedOrderAndTheFilterShowsOnlyPictures)
{
    TempDir dir;
    const std::string folder = dir.Path("Фото 写真");
    ASSERT_TRUE(CreateDirectoryW(SystemPath(folder.c_str()).c_str(), nullptr));
    // The escaped bytes are one four-byte UTF-8 sequence, a character that takes a surrogate pair
    // in UTF-16.
    const std::vector<std::string> names = {"東京.jpg", "Отпуск \xF0\x9F\x93\xB7.jpeg", "café.jpg", "Καλημέρα.jpg"};
    for (const std::string& name : names)
        ASSERT_TRUE(WriteFileBytes(folder + "\\" + name, "x"));
    // Does not match the filter, so the view must leave it out.
    ASSERT_TRUE(WriteFileBytes(folder + "\\notes.txt", "x"));

    HWND owner = CreateWindowExA(0, "Static", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    CWnd ownerObject;
    ASSERT_TRUE(ownerObject.SubclassWindow(owner));
    CFileDialogEx dialog(TRUE, nullptr, nullptr, kAddFlags, kJpegFilter, &ownerObject);
    std::vector<std::string> shown;
    std::string fileType;
    // Starts as TRUE, so the check below fails if the worker never got to look.
    BOOL ownerEnabledMeanwhile = TRUE;
    FileDialogUser user([&](HWND open) {
        ownerEnabledMeanwhile = IsWindowEnabled(owner);
        char type[64] = {};
        GetWindowTextA(GetDlgItem(open, cmb1), type, sizeof type);
        fileType = type;
        ASSERT_TRUE(GoToFolder(open, folder, names[0]));
        shown = ShownFiles(open);
        // Typed in the order 3, 1, 0, 2, which is neither the order of creation nor alphabetical,
        // so a result sorted by the dialog would show up.
        EnterFileName(open, "\"" + names[3] + "\" \"" + names[1] + "\" \"" + names[0] + "\" \"" + names[2] + "\"");
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(user.sawDialog);
    EXPECT_EQ(dialog.GetError(), S_OK);
    EXPECT_EQ(ChosenPaths(dialog), (std::vector<std::string>{folder + "\\" + names[3], folder + "\\" + names[1],
                                                             folder + "\\" + names[0], folder + "\\" + names[2]}));
    EXPECT_TRUE(dialog.GetUnusableNames().empty());
    EXPECT_EQ(fileType, "JPG files (*.jpg) ");
    // The view has an order of its own, so both sides are sorted before they are compared.
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> pictures = names;
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(shown, pictures) << "the view shows only the filter's pictures";
    EXPECT_FALSE(ownerEnabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(owner));

    // Gives the window its own procedure back before it is destroyed.
    ownerObject.UnsubclassWindow();
    DestroyWindow(owner);
}

TEST(FileDialogEx, FilesSelectedInTheViewAreAllChosenAndTheFirstFolderIsTheOneGiven)
{
    TempDir dir;
    std::vector<std::string> paths;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        paths.push_back(dir.Path(name));
        ASSERT_TRUE(WriteFileBytes(paths.back(), "x"));
    }
    CFileDialogEx dialog(TRUE, nullptr, nullptr, kAddFlags, kJpegFilter);
    dialog.SetInitialFolder(dir.Path().c_str());
    FileDialogUser user([&](HWND open) {
        // The view fills some time after the dialog shows; selecting earlier could miss files.
        ASSERT_TRUE(WaitUntil([&] { return ShownFiles(open).size() == 3; }));
        ASSERT_TRUE(SelectAllShownFiles(open));
        // The dialog itself copies the selection into the name box. Open is pressed once that has
        // happened, not while the box is still empty.
        ASSERT_TRUE(WaitUntil([&] { return !FileNameText(open).empty(); }));
        PressButton(open, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    std::vector<std::string> chosen = ChosenPaths(dialog);
    std::sort(chosen.begin(), chosen.end());
    // The paths were made in the order a, b, c, so only the chosen ones needed sorting.
    EXPECT_EQ(chosen, paths);
}

TEST(FileDialogEx, SaveProposesTheNameAddsTheExtensionAndAsksBeforeReplacing)
{
    TempDir dir;
    // The first name is typed without an extension and must gain ".pdf" from the default; its file
    // does not exist, so no question is due. The second is complete and names an existing file, so
    // the question must come.
    struct Case {
        const char* typed;
        const char* expected;  // within dir
        bool exists;
    } const cases[] = {
        {"Отчёт", "Отчёт.pdf", false},
        {"report.pdf", "report.pdf", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.exists) {
            ASSERT_TRUE(WriteFileBytes(dir.Path(c.expected), "old"));
        }
        CFileDialogEx dialog(FALSE, "pdf", "output.pdf", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                             "PDF file (*.PDF)|*.pdf||");
        dialog.SetInitialFolder(dir.Path().c_str());
        std::string proposed;
        bool asked = false;
        // Taken here because the lambda runs on the worker's thread, where GetCurrentThreadId
        // would give another id.
        const DWORD testThread = GetCurrentThreadId();
        FileDialogUser user([&](HWND save) {
            proposed = FileNameText(save);
            EnterFileName(save, c.typed);
            if (!c.exists)
                return;
            // The system's own question, a box over the dialog.
            HWND question = nullptr;
            // The save dialog is passed as the window to skip; otherwise the search could return
            // it in place of the question.
            asked = WaitUntil([&] { return (question = DialogWindowOf(testThread, save)) != nullptr; });
            if (asked)
                PressButton(question, IDYES);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(proposed, "output.pdf");
        EXPECT_EQ(std::string(dialog.GetPathName()), dir.Path(c.expected));
        EXPECT_EQ(std::string(dialog.GetFileName()), c.expected);
        EXPECT_EQ(asked, c.exists);
        // Even after Yes the existing file still holds "old", and the new name reads back as
        // empty.
        EXPECT_EQ(ReadFileBytes(dir.Path(c.expected)), c.exists ? "old" : "") << "the dialog itself writes nothing";
    }
}

TEST(FileDialogEx, CancelGivesNoNamesAndSaysCancelled)
{
    CFileDialogEx dialog(TRUE, nullptr, nullptr, kAddFlags, kJpegFilter);
    FileDialogUser user([](HWND open) { PressButton(open, IDCANCEL); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The error tells a cancelled dialog from one that failed, which IDCANCEL alone would not.
    EXPECT_EQ(dialog.GetError(), HRESULT_FROM_WIN32(ERROR_CANCELLED));
    EXPECT_EQ(dialog.GetStartPosition(), nullptr);
    EXPECT_TRUE(std::string(dialog.GetPathName()).empty());
}

// Calls ShowCommonFileDialog directly, with wide strings and a filter already split into name and
// pattern, so CFileDialogEx takes no part.
TEST(CommonFileDialog, TheOlderDialogAnswersWithFullPathsOfEveryScript)
{
    TempDir dir;
    const std::vector<std::wstring> names = {L"b.jpg", L"写真.jpg", L"Отпуск.jpg"};
    for (const std::wstring& name : names)
        ASSERT_TRUE(WriteFileBytes(dir.Path(NarrowFromWide(name.c_str())), "x"));
    const std::wstring folder = WideFromNarrow(dir.Path().c_str());

    // One name and several are tried, since both must come back as full paths. The second case
    // also types the names out of alphabetical order and expects that order kept.
    struct Case {
        const char* typed;
        std::vector<std::wstring> expected;
    } const cases[] = {
        {"写真.jpg", {folder + L"\\写真.jpg"}},
        {"\"Отпуск.jpg\" \"b.jpg\"", {folder + L"\\Отпуск.jpg", folder + L"\\b.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FileDialogRequest request;
        request.multiSelect = true;
        request.fileMustExist = true;
        request.folder = folder;
        request.filters = {{L"JPG files (*.jpg)", L"*.jpeg;*.jpg"}};
        std::vector<std::wstring> chosen;
        FileDialogUser user([&](HWND open) { EnterFileName(open, c.typed); });
        EXPECT_EQ(ShowCommonFileDialog(request, nullptr, chosen), S_OK);
        EXPECT_EQ(chosen, c.expected);
    }
}

}  // namespace
