// The dialog's side of a conversion built from real windows on the test's thread.
#include "ConversionWindows.h"

#include "ConvertMessages.h"
#include "ConvertWorker.h"
#include "WindowPump.h"

#include <commctrl.h>

namespace {

const char kDialogClass[] = "QuillbayConversionTestDialog";

HWND CreateChild(HWND parent, const char* className, DWORD style, int x, int y, int width, int height)
{
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

BEGIN_MESSAGE_MAP(RecordingProgress, CProgressCtrl)
    ON_MESSAGE(PBM_SETPOS, OnSetPos)
END_MESSAGE_MAP()

LRESULT RecordingProgress::OnSetPos(WPARAM wParam, LPARAM)
{
    positions.push_back(static_cast<int>(wParam));
    return Default();
}

BEGIN_MESSAGE_MAP(RecordingList, CListCtrl)
    ON_MESSAGE(LVM_GETITEMTEXTA, OnGetItemText)
END_MESSAGE_MAP()

LRESULT RecordingList::OnGetItemText(WPARAM wParam, LPARAM)
{
    // A text read again into a larger buffer counts once.
    const int item = static_cast<int>(wParam);
    if (textReads.empty() || textReads.back() != item)
        textReads.push_back(item);
    return Default();
}

ConversionWindows::ConversionWindows(const CConvertWorker& worker) : m_worker(worker)
{
    RegisterTestWindowClass(kDialogClass, DialogProc);
    dialog = CreateWindowExA(0, kDialogClass, "Conversion", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 640, 400,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    list = std::make_unique<RecordingList>();
    list->SubclassWindow(CreateChild(dialog, WC_LISTVIEWA, LVS_REPORT | WS_BORDER, 10, 10, 600, 250));
    list->InsertColumn(0, "Path", LVCFMT_LEFT, 580);
    progress = std::make_unique<RecordingProgress>();
    progress->SubclassWindow(CreateChild(dialog, PROGRESS_CLASSA, 0, 10, 270, 600, 20));
    progress->SetRange(0, 100);
    status = CreateChild(dialog, "STATIC", SS_LEFTNOWORDWRAP, 10, 300, 600, 20);
}

ConversionWindows::~ConversionWindows()
{
    DestroyDialog();
}

void ConversionWindows::SetRows(const std::vector<std::string>& paths)
{
    // Redrawn once at the end: a visible list that repaints after every insertion takes ages.
    list->SendMessage(WM_SETREDRAW, FALSE);
    list->DeleteAllItems();
    for (size_t row = 0; row < paths.size(); ++row)
        list->InsertItem(static_cast<int>(row), paths[row].c_str());
    list->SendMessage(WM_SETREDRAW, TRUE);
    list->Invalidate();
}

std::vector<std::string> ConversionWindows::Rows() const
{
    std::vector<std::string> rows;
    for (int row = 0; row < list->GetItemCount(); ++row)
        rows.push_back(static_cast<LPCTSTR>(list->GetItemText(row, 0)));
    return rows;
}

std::string ConversionWindows::StatusText() const
{
    std::string text(GetWindowTextLengthA(status) + 1, '\0');
    text.resize(GetWindowTextA(status, &text[0], static_cast<int>(text.size())));
    return text;
}

int ConversionWindows::Position() const
{
    return progress->GetPos();
}

void ConversionWindows::DestroyControls()
{
    if (list)
        DestroyWindow(list->m_hWnd);
    if (progress)
        DestroyWindow(progress->m_hWnd);
    list.reset();
    progress.reset();
}

void ConversionWindows::DestroyDialog()
{
    if (dialog)
        DestroyWindow(dialog);
    dialog = status = nullptr;
    list.reset();
    progress.reset();
}

bool ConversionWindows::PumpUntilReports(size_t count)
{
    return PumpMessagesUntil([&] { return reports.size() >= count; });
}

LRESULT CALLBACK ConversionWindows::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* windows = reinterpret_cast<ConversionWindows*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (message == WM_CONVERT_DONE && windows) {
        const CConvertWorker& worker = windows->m_worker;
        windows->reports.push_back(
            {wParam, lParam, worker.m_bBusy, worker.m_nResult, worker.m_bStop, windows->StatusText()});
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}
