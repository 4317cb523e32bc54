// The output held open by another program (a viewer showing the last PDF): before the run, Retry
// runs the job again once it is let go; after it, the finished PDF waits under its temporary name
// and Retry only moves it, or Save As puts it elsewhere.
#include "CMainDlg.h"

#include "AppMessageBox.h"
#include "CFileDialogEx.h"
#include "CWinApp.h"
#include "ConvertTexts.h"
#include "SystemPath.h"
#include "TemporaryOutput.h"
#include "resource.h"

#include <commctrl.h>

namespace {

constexpr int kSaveAsButton = 100;

// Retry, Save As or Cancel; a box of the system's with those three buttons.
int AskAboutKeptPdf(HWND owner, const std::string& text)
{
    const std::wstring content = WideFromNarrow(text.c_str());
    CWinApp* app = AfxGetApp();
    const std::wstring title = WideFromNarrow(app ? app->m_pszAppName : "Quillbay");
    const TASKDIALOG_BUTTON buttons[] = {
        {IDRETRY, L"&Retry"}, {kSaveAsButton, L"&Save As..."}, {IDCANCEL, L"Cancel"}};
    TASKDIALOGCONFIG config = {};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.dwFlags = TDF_POSITION_RELATIVE_TO_WINDOW | TDF_ALLOW_DIALOG_CANCELLATION;
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = TD_WARNING_ICON;
    config.pszContent = content.c_str();
    config.cButtons = ARRAYSIZE(buttons);
    config.pButtons = buttons;
    config.nDefaultButton = IDRETRY;
    int pressed = IDCANCEL;
    if (FAILED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr)))
        return AfxMessageBox(text.c_str(), MB_RETRYCANCEL | MB_ICONEXCLAMATION);
    return pressed;
}

}  // namespace

void CMainDlg::ResolveOutputInUse(const ConvertEvent& event, const ConvertJob& job)
{
    const std::string text = StateText(event);
    if (event.keptPath.empty()) {
        // Found before any work: once the other program lets go, the same job runs.
        if (AfxMessageBox(text.c_str(), MB_RETRYCANCEL | MB_ICONEXCLAMATION) == IDRETRY)
            StartRun(job);
        return;
    }
    std::string output = event.path;
    for (;;) {
        const int choice = AskAboutKeptPdf(m_hWnd, text);
        if (choice == kSaveAsButton) {
            CFileDialogEx dialog(FALSE, "pdf", "output.pdf", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                                 "PDF documents (*.pdf)|*.pdf|All files (*.*)|*.*||", this);
            if (dialog.DoModal() != IDOK)
                continue;
            output = static_cast<LPCTSTR>(dialog.GetPathName());
        } else if (choice != IDRETRY) {
            DeleteFileW(SystemPath(event.keptPath.c_str()).c_str());
            SetRunText(KeptPdfDiscardedText(event.path));
            return;
        }
        if (MoveKeptOutput(event.keptPath, output))
            break;
        output = event.path;
    }
    if (output != event.path) {
        m_settings.outputPath = output;
        SetDlgItemText(IDC_OUTPUT_PATH, output.c_str());
    }
    ConvertEvent done = event;
    done.state = ConvertState::Done;
    done.path = output;
    done.keptPath.clear();
    done.outputBytes = FileSizeOf(output);
    const std::string doneText = DoneText(done);
    SetRunText(doneText);
    m_progress.SetPos(100);
    OfferToOpen(doneText, output);
    m_progress.SetPos(0);
}
