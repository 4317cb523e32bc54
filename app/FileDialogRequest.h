// What the program asks of the system's Open or Save dialog, in the wide text the system takes, and
// the two ways of showing it: the item dialog, and the older common dialog where the item dialog is
// missing.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

struct FileDialogFilter {
    std::wstring description;
    std::wstring patterns;  // "*.jpeg;*.jpg"
};

struct FileDialogRequest {
    bool open = true;
    bool multiSelect = false;
    bool fileMustExist = false;
    bool pathMustExist = false;
    bool overwritePrompt = false;
    std::wstring defaultExtension;  // without the dot
    std::wstring fileName;          // proposed in the name box
    std::wstring folder;            // shown first; empty: the system's choice
    std::vector<FileDialogFilter> filters;
};

// Both fill `chosen` with full paths, in the order of the system's answer, and return S_OK, or
// HRESULT_FROM_WIN32(ERROR_CANCELLED) when the user cancelled, or the failure.
// The item dialog (IFileOpenDialog, IFileSaveDialog); REGDB_E_CLASSNOTREG or E_NOINTERFACE when this
// system has none.
HRESULT ShowItemFileDialog(const FileDialogRequest& request, HWND owner, std::vector<std::wstring>& chosen);
// GetOpenFileNameW and GetSaveFileNameW, for a system without the item dialog.
HRESULT ShowCommonFileDialog(const FileDialogRequest& request, HWND owner, std::vector<std::wstring>& chosen);
