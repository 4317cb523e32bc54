// The commands that build the file list: Add Files, files and folders dropped on the window or given
// on the command line, Sort Files, Delete All, Remove and the moves, and the list's context menu.
// The list's rows are the only store of the files, in page order.
#include "CMainDlg.h"

#include "AppMessageBox.h"
#include "ByteSizeText.h"
#include "CFileDialogEx.h"
#include "ExplorerOrder.h"
#include "FolderPictures.h"
#include "CWinApp.h"
#include "ListRows.h"
#include "MainDlgMessages.h"
#include "NameTexts.h"
#include "PathParts.h"
#include "SystemPath.h"
#include "resource.h"

#include <mbstring.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

const unsigned char* Bytes(LPCTSTR text)
{
    return reinterpret_cast<const unsigned char*>(text);
}

// Appending many rows with redrawing on repaints the list for each one (under Wine about 50 ms a
// row): the list is drawn once, when all are in.
class BulkChange {
public:
    explicit BulkChange(CFileListCtrl& list) : m_list(list) { m_list.SendMessage(WM_SETREDRAW, FALSE); }
    ~BulkChange()
    {
        m_list.SendMessage(WM_SETREDRAW, TRUE);
        m_list.FitColumns();
        m_list.Invalidate();
    }
    BulkChange(const BulkChange&) = delete;
    BulkChange& operator=(const BulkChange&) = delete;

private:
    CFileListCtrl& m_list;
};

// What an addition passed over.
struct SkippedPaths {
    std::vector<std::string> notJpeg;
    std::vector<std::string> missing;
    int unnamed = 0;
};

// "a.png (not a JPEG file)", or "a.png and 3 more (not JPEG files)".
void AddReason(std::string& note, const std::vector<std::string>& paths, const char* reasonForOne,
               const char* reasonForSeveral)
{
    if (paths.empty())
        return;
    note += note.empty() ? "Not added: " : "; ";
    note += SplitPath(paths.front()).name;
    if (paths.size() > 1)
        note += " and " + std::to_string(paths.size() - 1) + " more";
    note += paths.size() == 1 ? reasonForOne : reasonForSeveral;
}

std::string SkippedNote(const SkippedPaths& skipped)
{
    std::string note;
    AddReason(note, skipped.notJpeg, " (not a JPEG file)", " (not JPEG files)");
    AddReason(note, skipped.missing, " (not found)", " (not found)");
    if (skipped.unnamed > 0)
        note += (note.empty() ? "Not added: " : "; ") + std::to_string(skipped.unnamed) +
                " pictures whose names this system cannot hold";
    return note;
}

}  // namespace

BOOL CMainDlg::IsJpegFileName(LPCTSTR pszName)
{
    // _mbsrchr never takes the trail byte of a double-byte character for a dot.
    const unsigned char* dot = _mbsrchr(Bytes(pszName), '.');
    if (!dot)
        return 0;
    if (_mbsicmp(dot, Bytes(".jpg")) == 0)
        return 1;
    if (_mbsicmp(dot, Bytes(".jpeg")) == 0)
        return 1;
    return 0;
}

void CMainDlg::OnAddFiles()
{
    CFileDialogEx dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST,
                         "JPG files (*.jpg) | *.jpeg;*.jpg||", nullptr);
    dialog.SetInitialFolder(m_settings.addFolder.c_str());
    if (dialog.DoModal() != IDOK) {
        ReportFileDialogFailure(dialog.GetError(), "Open", "No files were added.");
        return;
    }
    if (!dialog.GetUnusableNames().empty())
        AfxMessageBox(UnusableNamesMessage(L"These files were not added", dialog.GetUnusableNames()).c_str());

    BeginWaitCursor();
    {
        BulkChange change(m_list);
        for (POSITION pos = dialog.GetStartPosition(); pos;)
            m_list.AddFile(static_cast<LPCTSTR>(dialog.GetNextPathName(pos)));
    }
    POSITION first = dialog.GetStartPosition();
    m_settings.addFolder = SplitPath(static_cast<LPCTSTR>(dialog.GetNextPathName(first))).folder;
    m_strAddNote.clear();
    ListRowsChanged();
    EndWaitCursor();
}

void CMainDlg::ReportFileDialogFailure(HRESULT hrError, LPCTSTR pszDialog, LPCTSTR pszConsequence)
{
    // Cancel is no failure; a dialog that could not be shown the user must hear of.
    if (SUCCEEDED(hrError) || hrError == HRESULT_FROM_WIN32(ERROR_CANCELLED))
        return;
    CString text;
    text.Format("The %s dialog could not be shown (error 0x%08lX). %s\nPlease try again.", pszDialog,
                static_cast<unsigned long>(hrError), pszConsequence);
    AfxMessageBox(text);
}

void CMainDlg::OnDropFiles(HDROP hDrop)
{
    std::vector<std::string> paths;
    std::vector<std::wstring> unusable;
    const UINT count = ::DragQueryFileW(hDrop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // Each name in a buffer of its own length: a long path is never cut into another name.
        UINT length = ::DragQueryFileW(hDrop, i, nullptr, 0);
        std::wstring wide(length + 1, L'\0');
        wide.resize(::DragQueryFileW(hDrop, i, &wide[0], length + 1));
        bool lossy = false;
        std::string path = NarrowFromWide(wide.c_str(), &lossy);
        // A name with no 8-bit form could never be opened again: the user hears of it, unless it is
        // no picture anyway.
        if (lossy && IsJpegFileName(path.c_str()))
            unusable.push_back(wide);
        else if (!lossy)
            paths.push_back(path);
    }
    ::DragFinish(hDrop);
    // The list is read-only while a job runs; the window takes no drops then.
    if (!m_bCommandsEnabled)
        return;
    AddGivenPaths(paths);
    if (!unusable.empty())
        AfxMessageBox(UnusableNamesMessage(L"These dropped files were not added", unusable).c_str());
}

void CMainDlg::AddGivenPaths(const std::vector<std::string>& paths, int unnamed)
{
    if (paths.empty() && unnamed == 0)
        return;
    SkippedPaths skipped;
    skipped.unnamed = unnamed;
    BeginWaitCursor();
    {
        BulkChange change(m_list);
        for (const std::string& path : paths) {
            const DWORD attributes = PathAttributes(path.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                FolderPictures folder = ListFolderPictures(path.c_str());
                for (const std::string& picture : folder.paths)
                    m_list.AddFile(picture);
                skipped.unnamed += folder.unnamedFiles;
            } else if (!IsJpegFileName(path.c_str())) {
                skipped.notJpeg.push_back(path);
            } else if (attributes == INVALID_FILE_ATTRIBUTES) {
                skipped.missing.push_back(path);
            } else {
                m_list.AddFile(path);
            }
        }
    }
    EndWaitCursor();
    m_strAddNote = SkippedNote(skipped);
    ListRowsChanged();
}

void CMainDlg::OnSortFiles()
{
    if (!m_bCommandsEnabled)
        return;
    const std::vector<std::string> paths = m_list.GetPaths();
    std::vector<size_t> ascending = ExplorerOrderOf(paths);
    bool alreadyAscending = true;
    for (size_t i = 0; i < ascending.size(); ++i)
        alreadyAscending = alreadyAscending && ascending[i] == i;
    // A second press on a sorted list turns it round.
    std::vector<int> order(ascending.begin(), ascending.end());
    if (alreadyAscending)
        order.assign(ascending.rbegin(), ascending.rend());
    {
        BulkChange change(m_list);
        ReorderRows(m_list, order);
    }
    ListRowsChanged();
}

void CMainDlg::OnDeleteAll()
{
    if (!m_bCommandsEnabled || m_list.GetItemCount() == 0)
        return;
    if (AfxMessageBox("Delete all items?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    m_list.DeleteAllItems();
    m_strAddNote.clear();
    ListRowsChanged();
}

void CMainDlg::OnRemove()
{
    m_strAddNote.clear();
    m_list.RemoveSelectedRows();
}

void CMainDlg::OnMoveUp()
{
    m_list.MoveSelectedRows(RowMove::Up);
}

void CMainDlg::OnMoveDown()
{
    m_list.MoveSelectedRows(RowMove::Down);
}

void CMainDlg::OnMoveToTop()
{
    m_list.MoveSelectedRows(RowMove::ToTop);
}

void CMainDlg::OnMoveToBottom()
{
    m_list.MoveSelectedRows(RowMove::ToBottom);
}

void CMainDlg::OnSelectAll()
{
    m_list.SelectAllRows();
}

LRESULT CMainDlg::OnContextMenu(WPARAM wParam, LPARAM lParam)
{
    if (reinterpret_cast<HWND>(wParam) != m_list.m_hWnd)
        return 0;
    POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (lParam == -1) {
        // From the keyboard (Shift+F10, the menu key): under the focused row, or the list's corner.
        RECT row = {};
        int focused = m_list.GetNextItem(-1, LVNI_FOCUSED);
        if (focused < 0 || !m_list.GetItemRect(focused, &row, LVIR_LABEL))
            m_list.GetClientRect(&row);
        at = {row.left + 8, row.bottom};
        m_list.ClientToScreen(&at);
    }
    HMENU menus = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_FILE_LIST_MENU));
    if (!menus)
        return 0;
    HMENU menu = ::GetSubMenu(menus, 0);
    const bool editable = m_bCommandsEnabled && m_list.GetSelectedCount() > 0;
    for (UINT id : {IDC_REMOVE, IDC_MOVE_UP, IDC_MOVE_DOWN, IDM_MOVE_TO_TOP, IDM_MOVE_TO_BOTTOM})
        ::EnableMenuItem(menu, id, MF_BYCOMMAND | (editable ? MF_ENABLED : MF_GRAYED));
    ::EnableMenuItem(menu, IDM_SELECT_ALL, MF_BYCOMMAND | (m_list.GetItemCount() > 0 ? MF_ENABLED : MF_GRAYED));
    // The chosen command arrives as WM_COMMAND, like the buttons'.
    ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
    ::DestroyMenu(menus);
    return 0;
}

void CMainDlg::OnListItemChanged(NMHDR*, LRESULT*)
{
    RefreshCommandsSoon();
}

void CMainDlg::OnListRowsChanged(NMHDR*, LRESULT*)
{
    ListRowsChanged();
}

void CMainDlg::ListRowsChanged()
{
    // Some row must hold the list's focus mark, or tabbing into the list shows nothing.
    if (m_list.GetItemCount() > 0 && m_list.GetNextItem(-1, LVNI_FOCUSED) < 0)
        m_list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    ShowListStatus();
    RefreshCommandsSoon();
}

void CMainDlg::RefreshCommandsSoon()
{
    if (m_bRefreshPosted)
        return;
    m_bRefreshPosted = PostMessage(WM_REFRESH_COMMANDS);
}

LRESULT CMainDlg::OnRefreshCommands(WPARAM, LPARAM)
{
    m_bRefreshPosted = FALSE;
    UpdateCommands();
    return 0;
}

void CMainDlg::ShowListStatus()
{
    // A job's outcome stays in the status line until the list is next edited.
    if (!m_bCommandsEnabled)
        return;
    const int count = m_list.GetItemCount();
    std::string text;
    if (count == 0)
        text = "No pictures in the list.";
    else
        text = std::to_string(count) + (count == 1 ? " picture, " : " pictures, ") + ByteSizeText(m_list.GetTotalBytes());
    if (!m_strAddNote.empty())
        text += ". " + m_strAddNote + ".";
    SetDlgItemText(IDC_STATUS, text.c_str());
}

void CMainDlg::EnableCommandButtons(BOOL bEnable)
{
    m_bCommandsEnabled = bEnable;
    DragAcceptFiles(bEnable);
    UpdateCommands();
}

void CMainDlg::UpdateCommands()
{
    const int rows = m_list.GetItemCount();
    const int selected = m_list.GetSelectedCount();
    const BOOL idle = m_bCommandsEnabled;
    const struct {
        int id;
        BOOL enabled;
    } commands[] = {
        {IDC_ADD_FILES, idle},
        {IDC_SAVE_PDF, idle},
        {IDC_SORT_FILES, idle && rows > 1},
        {IDC_DELETE_ALL, idle && rows > 0},
        {IDC_REMOVE, idle && selected > 0},
        {IDC_MOVE_UP, idle && selected > 0 && selected < rows},
        {IDC_MOVE_DOWN, idle && selected > 0 && selected < rows},
        {IDC_PAGE_OPTIONS, idle},
    };
    HWND focus = ::GetFocus();
    bool focusLost = false;
    for (const auto& command : commands) {
        HWND button = ::GetDlgItem(m_hWnd, command.id);
        focusLost = focusLost || (button == focus && !command.enabled);
        ::EnableWindow(button, command.enabled);
    }
    m_list.SetEditable(idle);
    // A disabled button cannot keep the keyboard: the list takes it.
    if (focusLost)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_list.m_hWnd), TRUE);
}
