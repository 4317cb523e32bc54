// How pictures come into the list: Add Files, files and folders dropped on the window (where the
// insertion mark is) or given on the command line. Each addition is one step of undo.
#include "CMainDlg.h"

#include "AppMessageBox.h"
#include "CFileDialogEx.h"
#include "CWinApp.h"
#include "MainDlgMessages.h"
#include "FolderPictures.h"
#include "NameTexts.h"
#include "PathParts.h"
#include "SystemPath.h"
#include "resource.h"

#include <mbstring.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

const char kPictureFilter[] =
    "Pictures (*.jpg;*.jpeg;*.jpe;*.jfif;*.png;*.tif;*.tiff;*.gif;*.bmp;*.dib)|"
    "*.jpg;*.jpeg;*.jpe;*.jfif;*.png;*.tif;*.tiff;*.gif;*.bmp;*.dib|"
    "JPEG pictures (*.jpg;*.jpeg;*.jpe;*.jfif)|*.jpg;*.jpeg;*.jpe;*.jfif|"
    "PNG pictures (*.png)|*.png|"
    "TIFF pictures (*.tif;*.tiff)|*.tif;*.tiff|"
    "GIF pictures (*.gif)|*.gif|"
    "BMP pictures (*.bmp;*.dib)|*.bmp;*.dib|"
    "All files (*.*)|*.*||";

const char* const kPictureExtensions[] = {".jpg", ".jpeg", ".jpe", ".jfif", ".png", ".tif", ".tiff", ".gif", ".bmp", ".dib"};

const unsigned char* Bytes(LPCTSTR text)
{
    return reinterpret_cast<const unsigned char*>(text);
}

// What an addition passed over.
struct SkippedPaths {
    std::vector<std::string> notPictures;
    std::vector<std::string> missing;
    int unnamed = 0;
};

// "a.txt (not a picture)", or "a.txt and 3 more (not pictures)".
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
    AddReason(note, skipped.notPictures, " (not a picture)", " (not pictures)");
    AddReason(note, skipped.missing, " (not found)", " (not found)");
    if (skipped.unnamed > 0)
        note += (note.empty() ? "Not added: " : "; ") + std::to_string(skipped.unnamed) +
                " pictures whose names this system cannot hold";
    return note;
}

std::string TwiceNote(int present)
{
    if (present == 0)
        return "";
    return present == 1 ? "1 picture was in the list already and is in it twice now"
                        : std::to_string(present) + " pictures were in the list already and are in it twice now";
}

void JoinNote(std::string& note, const std::string& more)
{
    if (!more.empty())
        note += (note.empty() ? "" : ". ") + more;
}

}  // namespace

BOOL CMainDlg::IsJpegFileName(LPCTSTR pszName)
{
    // _mbsrchr never takes the trail byte of a double-byte character for a dot.
    const unsigned char* dot = _mbsrchr(Bytes(pszName), '.');
    if (!dot)
        return 0;
    for (const char* extension : kPictureExtensions) {
        if (_mbsicmp(dot, Bytes(extension)) == 0)
            return 1;
    }
    return 0;
}

void CMainDlg::AddPictures(const std::vector<std::string>& paths, int nAt)
{
    std::vector<PictureInfo> pictures;
    pictures.reserve(paths.size());
    for (const std::string& path : paths) {
        PictureInfo info;
        info.path = path;
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (::GetFileAttributesExW(SystemPath(path.c_str()).c_str(), GetFileExInfoStandard, &data)) {
            info.size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            info.sizeKnown = true;
        }
        pictures.push_back(std::move(info));
    }
    if (pictures.empty())
        return;
    const int present = m_pictures.CountPresent(paths);
    const std::vector<int> added = m_pictures.Add(nAt < 0 ? m_pictures.Count() : nAt, pictures);
    JoinNote(m_strAddNote, TwiceNote(present));
    ModelChanged(added);
}

void CMainDlg::OnAddFiles()
{
    CFileDialogEx dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST,
                         kPictureFilter, nullptr);
    dialog.SetInitialFolder(m_settings.addFolder.c_str());
    if (dialog.DoModal() != IDOK) {
        ReportFileDialogFailure(dialog.GetError(), "Open", "No files were added.");
        return;
    }
    if (!dialog.GetUnusableNames().empty())
        AfxMessageBox(UnusableNamesMessage(L"These files were not added", dialog.GetUnusableNames()).c_str());

    std::vector<std::string> paths;
    for (POSITION pos = dialog.GetStartPosition(); pos;)
        paths.push_back(static_cast<LPCTSTR>(dialog.GetNextPathName(pos)));
    if (!paths.empty())
        m_settings.addFolder = SplitPath(paths.front()).folder;
    m_strAddNote.clear();
    BeginWaitCursor();
    AddPictures(paths);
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

CMainDlg::DroppedFiles CMainDlg::ReadDrop(HDROP hDrop, POINT screenAt) const
{
    DroppedFiles dropped;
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
            dropped.unusable.push_back(wide);
        else if (!lossy)
            dropped.paths.push_back(path);
    }
    dropped.insertAt = DropIndexAt(screenAt);
    return dropped;
}

int CMainDlg::DropIndexAt(POINT screenAt) const
{
    // On the list: where the insertion mark would be; elsewhere, the end.
    RECT listRect = {};
    m_list.GetWindowRect(&listRect);
    if (!::PtInRect(&listRect, screenAt))
        return -1;
    m_list.ScreenToClient(&screenAt);
    return m_list.InsertionIndexAt(screenAt);
}

void CMainDlg::OnDropFiles(HDROP hDrop)
{
    POINT at = {};
    const bool placed = ::DragQueryPoint(hDrop, &at) != FALSE;
    ClientToScreen(&at);
    DroppedFiles dropped = ReadDrop(hDrop, at);
    if (!placed)
        dropped.insertAt = -1;
    ::DragFinish(hDrop);
    AddDropped(dropped);
}

bool CMainDlg::HoverFiles(POINT screenAt)
{
    // The list is read-only while a job runs; the window takes no drops then. Off the list the files
    // would go to the end, with no mark.
    const bool taken = m_runState == RunState::Idle;
    RECT listRect = {};
    m_list.GetWindowRect(&listRect);
    if (!taken || !::PtInRect(&listRect, screenAt)) {
        m_list.SetInsertionMark(-1);
        return taken;
    }
    m_list.ScreenToClient(&screenAt);
    m_list.ShowDropMarkAt(screenAt);
    return true;
}

void CMainDlg::DropFilesLater(HDROP hDrop, POINT screenAt)
{
    // The source waits until the drop returns: a folder's listing or a box comes after.
    m_pendingDrops.push_back(ReadDrop(hDrop, screenAt));
    PostMessage(WM_FILES_DROPPED);
}

LRESULT CMainDlg::OnFilesDropped(WPARAM, LPARAM)
{
    std::vector<DroppedFiles> drops;
    drops.swap(m_pendingDrops);
    for (const DroppedFiles& dropped : drops)
        AddDropped(dropped);
    return 0;
}

void CMainDlg::AddDropped(const DroppedFiles& dropped)
{
    // The list is read-only while a job runs; the window takes no drops then.
    if (m_runState != RunState::Idle)
        return;
    AddGivenPaths(dropped.paths, 0, dropped.insertAt);
    if (!dropped.unusable.empty())
        AfxMessageBox(UnusableNamesMessage(L"These dropped files were not added", dropped.unusable).c_str());
}

void CMainDlg::AddGivenPaths(const std::vector<std::string>& paths, int unnamed, int nAt)
{
    if (paths.empty() && unnamed == 0)
        return;
    SkippedPaths skipped;
    skipped.unnamed = unnamed;
    std::vector<std::string> pictures;
    BeginWaitCursor();
    for (const std::string& path : paths) {
        const DWORD attributes = PathAttributes(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            FolderPictures folder = ListFolderPictures(path.c_str());
            pictures.insert(pictures.end(), folder.paths.begin(), folder.paths.end());
            skipped.unnamed += folder.unnamedFiles;
        } else if (!IsJpegFileName(path.c_str())) {
            skipped.notPictures.push_back(path);
        } else if (attributes == INVALID_FILE_ATTRIBUTES) {
            skipped.missing.push_back(path);
        } else {
            pictures.push_back(path);
        }
    }
    m_strAddNote = SkippedNote(skipped);
    AddPictures(pictures, nAt);
    EndWaitCursor();
    ShowStatus();
}
