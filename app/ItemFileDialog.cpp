// The system's current Open and Save dialogs: any name, any number of files, no buffer sizes.
#include "FileDialogRequest.h"

#include <shlobj.h>
#include <shobjidl.h>

namespace {

// The interfaces' owner: released when it goes, whatever path leaves the function.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr()
    {
        if (m_p)
            m_p->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    T* operator->() const { return m_p; }
    T* Get() const { return m_p; }
    // Both Receive forms hand out the address of m_p for a call to fill. A pointer already held
    // would be overwritten without its Release, so they are used only on a ComPtr that is still
    // empty.
    T** Receive() { return &m_p; }
    void** ReceiveVoid() { return reinterpret_cast<void**>(&m_p); }

private:
    T* m_p = nullptr;
};

// The dialogs need a single-threaded apartment on the calling thread; one already set up stays.
class ComApartment {
public:
    // A thread already in such an apartment gives S_FALSE, which counts as success and needs its
    // own CoUninitialize. A thread set up as multithreaded gives RPC_E_CHANGED_MODE: nothing was
    // entered, so the destructor must not leave anything.
    ComApartment() : m_result(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComApartment()
    {
        if (SUCCEEDED(m_result))
            ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT m_result;
};

// Empty when the item has no file system path. ShowItemFileDialog turns an empty path into a
// failure, so none reaches its caller.
std::wstring FileSystemPath(IShellItem* item)
{
    PWSTR path = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path)
        return std::wstring();
    std::wstring copy(path);
    ::CoTaskMemFree(path);
    return copy;
}

FILEOPENDIALOGOPTIONS OptionsFor(const FileDialogRequest& request, FILEOPENDIALOGOPTIONS options)
{
    // Names that are files on disk only: the program opens them by path.
    options |= FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
    // Options are cleared as well as set, because they start from the dialog's own defaults: a
    // save dialog, for one, asks before overwriting unless that option is taken away.
    auto set = [&options](bool on, FILEOPENDIALOGOPTIONS option) { options = on ? options | option : options & ~option; };
    set(request.multiSelect, FOS_ALLOWMULTISELECT);
    set(request.fileMustExist, FOS_FILEMUSTEXIST);
    set(request.pathMustExist, FOS_PATHMUSTEXIST);
    set(request.overwritePrompt, FOS_OVERWRITEPROMPT);
    return options;
}

// A step runs only if those before it succeeded, and the first failure is returned. Empty fields
// of the request are skipped, which leaves the dialog's own choice in place.
HRESULT SetUp(IFileDialog* dialog, const FileDialogRequest& request)
{
    FILEOPENDIALOGOPTIONS options = 0;
    HRESULT result = dialog->GetOptions(&options);
    if (SUCCEEDED(result))
        result = dialog->SetOptions(OptionsFor(request, options));
    if (SUCCEEDED(result) && !request.filters.empty()) {
        // The specs borrow their text from request.filters, whose strings must stay as they are
        // until SetFileTypes returns.
        std::vector<COMDLG_FILTERSPEC> specs;
        for (const FileDialogFilter& filter : request.filters)
            specs.push_back({filter.description.c_str(), filter.patterns.c_str()});
        result = dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
    }
    if (SUCCEEDED(result) && !request.defaultExtension.empty())
        result = dialog->SetDefaultExtension(request.defaultExtension.c_str());
    if (SUCCEEDED(result) && !request.fileName.empty())
        result = dialog->SetFileName(request.fileName.c_str());
    if (SUCCEEDED(result) && !request.folder.empty()) {
        // A folder that is gone leaves the system's own choice: not worth failing the dialog for.
        ComPtr<IShellItem> folder;
        if (SUCCEEDED(::SHCreateItemFromParsingName(request.folder.c_str(), nullptr, IID_IShellItem,
                                                    folder.ReceiveVoid())))
            dialog->SetFolder(folder.Get());
    }
    return result;
}

// After a failure part-way, chosen still holds the paths read so far; ShowItemFileDialog clears
// them.
HRESULT ReadOpenResults(IFileOpenDialog* dialog, std::vector<std::wstring>& chosen)
{
    ComPtr<IShellItemArray> items;
    HRESULT result = dialog->GetResults(items.Receive());
    DWORD count = 0;
    if (SUCCEEDED(result))
        result = items->GetCount(&count);
    for (DWORD i = 0; SUCCEEDED(result) && i < count; ++i) {
        ComPtr<IShellItem> item;
        result = items->GetItemAt(i, item.Receive());
        if (SUCCEEDED(result))
            chosen.push_back(FileSystemPath(item.Get()));
    }
    return result;
}

HRESULT ReadSaveResult(IFileDialog* dialog, std::vector<std::wstring>& chosen)
{
    ComPtr<IShellItem> item;
    HRESULT result = dialog->GetResult(item.Receive());
    if (SUCCEEDED(result))
        chosen.push_back(FileSystemPath(item.Get()));
    return result;
}

}  // namespace

// Ends either in success with at least one path and none empty, or in a failure with chosen empty.
// Cancelling is a failure too: Show then returns HRESULT_FROM_WIN32(ERROR_CANCELLED), passed on
// unchanged.
HRESULT ShowItemFileDialog(const FileDialogRequest& request, HWND owner, std::vector<std::wstring>& chosen)
{
    chosen.clear();
    // Declared before dialog so that it is destroyed after it: the interface must be released
    // before CoUninitialize.
    ComApartment apartment;
    ComPtr<IFileDialog> dialog;
    // The derived interface is asked for, though the pointer is to the base of both. That is what
    // makes the later cast to IFileOpenDialog valid when request.open is set.
    HRESULT result = request.open ? ::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                                       IID_IFileOpenDialog, dialog.ReceiveVoid())
                                  : ::CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                                                       IID_IFileSaveDialog, dialog.ReceiveVoid());
    if (FAILED(result))
        return result;
    result = SetUp(dialog.Get(), request);
    if (SUCCEEDED(result))
        result = dialog->Show(owner);
    if (SUCCEEDED(result)) {
        result = request.open ? ReadOpenResults(static_cast<IFileOpenDialog*>(dialog.Get()), chosen)
                              : ReadSaveResult(dialog.Get(), chosen);
    }
    if (SUCCEEDED(result) && chosen.empty())
        result = E_UNEXPECTED;
    // One item without a path fails the whole choice: of three files with one such, the caller
    // gets E_UNEXPECTED and no paths, rather than two files that look like all of them.
    for (const std::wstring& path : chosen) {
        if (path.empty())
            result = E_UNEXPECTED;
    }
    if (FAILED(result))
        chosen.clear();
    return result;
}
