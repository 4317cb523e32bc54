// Convert with rows the early look marked: one box names them with their reasons before any work
// and offers to convert the others, which leaves the marked ones out of the job (they stay in the
// list). The engine still checks every picture it copies.
#include "CMainDlg.h"

#include "AppMessageBox.h"
#include "CWinApp.h"
#include "SystemPath.h"

#include <commctrl.h>

namespace {

const int kConvertOthers = 100;
// A box taller than the screen hides its buttons: the first ones are named, the rest counted.
const int kMostNamed = 12;

std::string Pictures(int count)
{
    return std::to_string(count) + (count == 1 ? " picture" : " pictures");
}

// The system's task dialog with a button that says what it does; false when there is none (a
// Windows without version 6 of the common controls).
bool AskInTaskDialog(HWND owner, const std::wstring& instruction, const std::wstring& content, bool* convert)
{
    CWinApp* app = AfxGetApp();
    const std::wstring title = WideFromNarrow(app ? app->m_pszAppName : "Quillbay");
    const TASKDIALOG_BUTTON buttons[] = {{kConvertOthers, L"Convert the Others"}};
    TASKDIALOGCONFIG config = {};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.dwCommonButtons = TDCBF_CANCEL_BUTTON;
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = TD_WARNING_ICON;
    config.pszMainInstruction = instruction.c_str();
    config.pszContent = content.c_str();
    config.cButtons = 1;
    config.pButtons = buttons;
    config.nDefaultButton = kConvertOthers;
    int pressed = 0;
    if (FAILED(::TaskDialogIndirect(&config, &pressed, nullptr, nullptr)))
        return false;
    *convert = pressed == kConvertOthers;
    return true;
}

}  // namespace

bool CMainDlg::ConfirmRefusedRows(ConvertJob* pJob)
{
    m_runningRows.clear();
    ConvertJob others = *pJob;
    others.paths.clear();
    others.turns.clear();
    std::string list;
    int refused = 0;
    for (int row = 0; row < m_pictures.Count(); ++row) {
        const PictureInfo& info = m_pictures.Info(row);
        if (info.check != PictureCheck::Refused) {
            others.paths.push_back(info.path);
            others.turns.push_back(m_pictures.Row(row).turn);
            m_runningRows.push_back(row);
            continue;
        }
        if (++refused <= kMostNamed)
            list += (list.empty() ? "" : "\n") + info.name + ": " + info.reason;
    }
    if (refused == 0)
        return true;
    if (refused > kMostNamed)
        list += "\nand " + std::to_string(refused - kMostNamed) + " more";
    if (others.paths.empty()) {
        AfxMessageBox(("None of the pictures can be converted:\n" + list +
                       "\n\nRemove them, or replace them with pictures that open.").c_str(),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const std::string instruction = Pictures(refused) + " cannot be converted";
    const std::string content = list + "\n\nThe PDF can be made of the other " + Pictures(static_cast<int>(others.paths.size())) +
                                "; " + (refused == 1 ? "the marked one stays" : "the marked ones stay") + " in the list.";
    bool convert = false;
    if (!AskInTaskDialog(m_hWnd, WideFromNarrow(instruction.c_str()), WideFromNarrow(content.c_str()), &convert))
        convert = AfxMessageBox((instruction + ":\n\n" + content + "\n\nConvert the others?").c_str(),
                                MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
    if (!convert)
        return false;
    *pJob = others;
    return true;
}
