// The program's Open and Save dialog over the system's item dialog.
#include "CFileDialogEx.h"

#include "PathParts.h"
#include "SystemPath.h"

namespace {

// Strips spaces only, not tabs. Text of nothing but spaces comes back empty, which ParseFilter
// then drops.
std::wstring Trimmed(const std::wstring& text)
{
    size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos)
        return std::wstring();
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

// "description|patterns|...|" into its entries. Blanks around each pattern go: the old dialog
// overlooked them, the item dialog would take them for part of the name.
std::vector<FileDialogFilter> ParseFilter(LPCTSTR filter)
{
    std::vector<FileDialogFilter> filters;
    std::wstring text = WideFromNarrow(filter);
    size_t start = 0;
    while (start < text.size()) {
        size_t bar = text.find(L'|', start);
        // The extra '|' at the end reads as an empty description and stops the walk. In
        // "PDF|*.pdf||" the first round takes "PDF" and "*.pdf" and leaves start at 10, the last
        // '|', where bar equals start.
        if (bar == std::wstring::npos || bar == start)
            break;
        size_t end = text.find(L'|', bar + 1);
        // Patterns without a closing '|' run to the end of the text; start then lies past it and
        // the loop ends.
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring patterns;
        std::wstring list = text.substr(bar + 1, end - bar - 1);
        // The last pattern has no semicolon after it, so the list's end stands in for one and from
        // moves past the end. "*.jpg ; ;*.png" becomes "*.jpg;*.png".
        for (size_t from = 0; from <= list.size();) {
            size_t semicolon = list.find(L';', from);
            if (semicolon == std::wstring::npos)
                semicolon = list.size();
            std::wstring pattern = Trimmed(list.substr(from, semicolon - from));
            if (!pattern.empty())
                patterns += (patterns.empty() ? L"" : L";") + pattern;
            from = semicolon + 1;
        }
        filters.push_back({text.substr(start, bar - start), patterns});
        start = end + 1;
    }
    return filters;
}

}  // namespace

// No template is needed, as the system supplies the window. Until DoModal has run, GetError
// answers as after a Cancel.
CFileDialogEx::CFileDialogEx(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                             LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CDialog(static_cast<UINT>(0), pParentWnd), m_hrResult(HRESULT_FROM_WIN32(ERROR_CANCELLED))
{
    m_request.open = bOpenFileDialog != FALSE;
    m_request.multiSelect = (dwFlags & OFN_ALLOWMULTISELECT) != 0;
    m_request.fileMustExist = (dwFlags & OFN_FILEMUSTEXIST) != 0;
    m_request.pathMustExist = (dwFlags & OFN_PATHMUSTEXIST) != 0;
    m_request.overwritePrompt = (dwFlags & OFN_OVERWRITEPROMPT) != 0;
    m_request.defaultExtension = WideFromNarrow(lpszDefExt);
    m_request.fileName = WideFromNarrow(lpszFileName);
    m_request.filters = ParseFilter(lpszFilter);
}

void CFileDialogEx::SetInitialFolder(LPCTSTR pszFolder)
{
    m_request.folder = WideFromNarrow(pszFolder);
}

INT_PTR CFileDialogEx::DoModal()
{
    // The object can be shown again: names from an earlier round must not mix with the new ones.
    m_names.clear();
    m_unusableNames.clear();
    HWND owner = PreModal();
    std::vector<std::wstring> chosen;
    m_hrResult = ShowItemFileDialog(m_request, owner, chosen);
    // Only a missing item dialog leads to the older one. A Cancel or another failure is kept as
    // the result, so the user never gets a second dialog after closing the first.
    if (m_hrResult == REGDB_E_CLASSNOTREG || m_hrResult == E_NOINTERFACE)
        m_hrResult = ShowCommonFileDialog(m_request, owner, chosen);
    PostModal();
    // Cancel is a failing HRESULT too, so both cases leave here with the name lists empty.
    if (FAILED(m_hrResult))
        return IDCANCEL;
    // IDOK can come with GetPathName empty, when no chosen name fits the code page;
    // GetUnusableNames then holds them all.
    TakeAnswer(chosen);
    return IDOK;
}

void CFileDialogEx::TakeAnswer(const std::vector<std::wstring>& chosen)
{
    for (const std::wstring& path : chosen) {
        // A name that loses characters in the conversion would point at another file or none, so
        // it is kept in its wide form.
        bool lossy = false;
        std::string narrow = NarrowFromWide(path.c_str(), &lossy);
        if (lossy)
            m_unusableNames.push_back(path);
        else
            m_names.emplace_back(narrow.c_str());
    }
}

CString CFileDialogEx::GetPathName() const
{
    return m_names.empty() ? CString() : m_names.front();
}

CString CFileDialogEx::GetFileName() const
{
    return CString(SplitPath(static_cast<LPCTSTR>(GetPathName())).name.c_str());
}

POSITION CFileDialogEx::GetStartPosition() const
{
    // The position is the index of the next name plus one, so that null ends the walk.
    return m_names.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

CString CFileDialogEx::GetNextPathName(POSITION& pos) const
{
    size_t index = reinterpret_cast<uintptr_t>(pos);
    // A null or out-of-range position gives an empty name and ends the walk.
    if (index == 0 || index > m_names.size()) {
        pos = nullptr;
        return CString();
    }
    // With three names the positions are 1, 2 and 3: the call at 3 returns m_names[2] and sets pos
    // to null.
    pos = index < m_names.size() ? reinterpret_cast<POSITION>(static_cast<uintptr_t>(index + 1)) : nullptr;
    return m_names[index - 1];
}
