// The older Open and Save dialogs, for a system that has no item dialog.
#include "FileDialogRequest.h"

#include <commdlg.h>

namespace {

// A selection of many thousand names: this dialog cannot grow its answer's buffer while it runs.
const size_t kAnswerCharacters = 1 << 20;

// "description\0patterns\0...\0\0"
std::wstring FilterText(const std::vector<FileDialogFilter>& filters)
{
    std::wstring text;
    for (const FileDialogFilter& filter : filters) {
        text += filter.description + L'\0';
        text += filter.patterns + L'\0';
    }
    return text + L'\0';
}

DWORD FlagsFor(const FileDialogRequest& request)
{
    DWORD flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLESIZING;
    if (request.multiSelect)
        flags |= OFN_ALLOWMULTISELECT;
    if (request.fileMustExist)
        flags |= OFN_FILEMUSTEXIST;
    if (request.pathMustExist)
        flags |= OFN_PATHMUSTEXIST;
    if (request.overwritePrompt)
        flags |= OFN_OVERWRITEPROMPT;
    return flags;
}

// One full path; or, for several files, the folder and then each name, each ended by a zero and the
// whole by one more.
void ReadAnswer(const wchar_t* answer, std::vector<std::wstring>& chosen)
{
    std::wstring first(answer);
    const wchar_t* name = answer + first.size() + 1;
    if (!*name) {
        chosen.push_back(first);
        return;
    }
    if (first.back() != L'\\')
        first += L'\\';
    for (; *name; name += wcslen(name) + 1)
        chosen.push_back(first + name);
}

}  // namespace

HRESULT ShowCommonFileDialog(const FileDialogRequest& request, HWND owner, std::vector<std::wstring>& chosen)
{
    chosen.clear();
    std::vector<wchar_t> answer(kAnswerCharacters, L'\0');
    request.fileName.copy(answer.data(), answer.size() - 1);
    const std::wstring filter = FilterText(request.filters);

    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = request.filters.empty() ? nullptr : filter.c_str();
    dialog.lpstrFile = answer.data();
    dialog.nMaxFile = static_cast<DWORD>(answer.size());
    dialog.lpstrInitialDir = request.folder.empty() ? nullptr : request.folder.c_str();
    dialog.lpstrDefExt = request.defaultExtension.empty() ? nullptr : request.defaultExtension.c_str();
    dialog.Flags = FlagsFor(request);

    BOOL confirmed = request.open ? ::GetOpenFileNameW(&dialog) : ::GetSaveFileNameW(&dialog);
    if (!confirmed) {
        DWORD error = ::CommDlgExtendedError();
        if (error == 0)
            return HRESULT_FROM_WIN32(ERROR_CANCELLED);
        return error == FNERR_BUFFERTOOSMALL ? HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER) : E_FAIL;
    }
    ReadAnswer(answer.data(), chosen);
    return S_OK;
}
