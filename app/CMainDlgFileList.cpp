// The commands that build the file list: Add Files, files dropped on the window, Sort Files and
// Delete All. The list's rows are the only store of the files, in page order.
#include "CMainDlg.h"

#include "AppMessageBox.h"
#include "CFileDialogEx.h"
#include "CStringArray.h"
#include "NameTexts.h"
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
class BulkAppend {
public:
    explicit BulkAppend(CListCtrl& list) : m_list(list) { m_list.SendMessage(WM_SETREDRAW, FALSE); }
    ~BulkAppend()
    {
        m_list.SendMessage(WM_SETREDRAW, TRUE);
        m_list.Invalidate();
    }
    BulkAppend(const BulkAppend&) = delete;
    BulkAppend& operator=(const BulkAppend&) = delete;

private:
    CListCtrl& m_list;
};

// The folder of a full path, without the last backslash.
CString FolderOf(const CString& path)
{
    const unsigned char* slash = _mbsrchr(Bytes(path), '\\');
    return slash ? CString(path, static_cast<int>(slash - Bytes(path))) : CString();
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
    static CString s_strLastAddFolder;

    CFileDialogEx dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST,
                         "JPG files (*.jpg) | *.jpeg;*.jpg||", nullptr);
    dialog.SetInitialFolder(s_strLastAddFolder);
    if (dialog.DoModal() != IDOK) {
        ReportFileDialogFailure(dialog.GetError(), "Open", "No files were added.");
        return;
    }
    if (!dialog.GetUnusableNames().empty())
        AfxMessageBox(UnusableNamesMessage(L"These files were not added", dialog.GetUnusableNames()).c_str());

    BeginWaitCursor();
    int row = m_list.GetItemCount();
    {
        BulkAppend append(m_list);
        for (POSITION pos = dialog.GetStartPosition(); pos;)
            m_list.InsertItem(row++, dialog.GetNextPathName(pos));
    }
    if (dialog.GetStartPosition())
        s_strLastAddFolder = FolderOf(dialog.GetPathName());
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
    UINT count = ::DragQueryFileW(hDrop, 0xFFFFFFFF, nullptr, 0);
    std::vector<std::wstring> unusable;
    BeginWaitCursor();
    int row = m_list.GetItemCount();
    {
        BulkAppend append(m_list);
        for (UINT i = 0; i < count; ++i) {
            // Each name in a buffer of its own length: a long path is never cut short.
            UINT length = ::DragQueryFileW(hDrop, i, nullptr, 0);
            std::wstring wide(length + 1, L'\0');
            wide.resize(::DragQueryFileW(hDrop, i, &wide[0], length + 1));
            bool lossy = false;
            std::string name = NarrowFromWide(wide.c_str(), &lossy);
            if (!IsJpegFileName(name.c_str()))
                continue;
            if (lossy)
                unusable.push_back(wide);
            else
                m_list.InsertItem(row++, name.c_str());
        }
    }
    EndWaitCursor();
    ::DragFinish(hDrop);
    if (!unusable.empty())
        AfxMessageBox(UnusableNamesMessage(L"These dropped files were not added", unusable).c_str());
}

void CMainDlg::OnSortFiles()
{
    m_list.SendMessage(WM_SETREDRAW, FALSE);
    SortListRows(0, 0, -1);
    m_list.SendMessage(WM_SETREDRAW, TRUE);
}

int CMainDlg::ColumnCount() const
{
    return static_cast<int>(::SendMessageA(m_list.GetHeaderCtrl(), HDM_GETITEMCOUNT, 0, 0));
}

BOOL CMainDlg::SortListRows(int nCol, int nLow, int nHigh)
{
    // A quicksort inside the control: texts are read at every comparison and whole rows exchanged.
    if (nCol >= ColumnCount())
        return FALSE;
    if (nHigh == -1)
        nHigh = m_list.GetItemCount() - 1;
    if (nHigh <= nLow)
        return FALSE;

    auto text = [this, nCol](int row) { return m_list.GetItemText(row, nCol); };
    auto compare = [](const CString& left, const CString& right) { return _mbscmp(Bytes(left), Bytes(right)); };

    const CString pivot = text((nLow + nHigh) / 2);
    int lo = nLow;
    int hi = nHigh;
    while (lo <= hi) {
        while (lo < nHigh && compare(text(lo), pivot) < 0)
            ++lo;
        while (hi > nLow && compare(text(hi), pivot) > 0)
            --hi;
        if (lo <= hi) {
            // Equal rows are never exchanged, so they keep their order and their state.
            if (compare(text(lo), text(hi)) != 0)
                ExchangeRows(lo, hi);
            ++lo;
            --hi;
        }
    }
    if (nLow < hi)
        SortListRows(nCol, nLow, hi);
    if (lo < nHigh)
        SortListRows(nCol, lo, nHigh);
    return TRUE;
}

void CMainDlg::ExchangeRows(int nRowA, int nRowB)
{
    int columns = ColumnCount();
    CStringArray savedTexts;
    savedTexts.SetSize(columns);
    for (int column = 0; column < columns; ++column)
        savedTexts[column] = m_list.GetItemText(nRowA, column);

    // Image, item data and the whole state (selection, focus, overlay and state images) travel too.
    LVITEM itemA = {};
    itemA.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    itemA.iItem = nRowA;
    itemA.stateMask = 0xFF0F;
    LVITEM itemB = itemA;
    itemB.iItem = nRowB;
    m_list.GetItem(&itemA);
    m_list.GetItem(&itemB);

    for (int column = 0; column < columns; ++column)
        m_list.SetItemText(nRowA, column, m_list.GetItemText(nRowB, column));
    itemB.iItem = nRowA;
    m_list.SetItem(&itemB);

    for (int column = 0; column < columns; ++column)
        m_list.SetItemText(nRowB, column, savedTexts[column]);
    itemA.iItem = nRowB;
    m_list.SetItem(&itemA);
}

void CMainDlg::OnDeleteAll()
{
    if (m_list.GetItemCount() == 0)
        return;
    if (AfxMessageBox("Delete all items?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
        m_list.DeleteAllItems();
}
