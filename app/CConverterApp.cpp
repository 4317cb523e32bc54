// The application object: the main dialog is the whole program.
#include "CConverterApp.h"

#include "CMainDlg.h"
#include "CommandLine.h"
#include "HandoffMessage.h"
#include "SettingsFile.h"
#include "SingleInstance.h"

namespace {

// The main dialog that lets later starts find it once it has opened with its own paths, so that
// theirs come after.
class CFoundMainDlg : public CMainDlg {
public:
    explicit CFoundMainDlg(WindowSlot& slot) : m_slot(slot) {}

protected:
    BOOL OnInitDialog() override
    {
        const BOOL result = CMainDlg::OnInitDialog();
        m_slot.Publish(m_hWnd);
        return result;
    }

private:
    WindowSlot& m_slot;
};

}  // namespace

BEGIN_MESSAGE_MAP(CConverterApp, CWinApp)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

// The title of every message box: the program's name as its window shows it, whatever the
// executable is called.
CConverterApp::CConverterApp() : CWinApp("Quillbay") {}

CConverterApp::~CConverterApp() = default;

BOOL CConverterApp::InitInstance()
{
    Enable3dControlsStatic();
    const std::vector<std::wstring> given = WidePathsFromCommandLine(::GetCommandLineW());
    WindowSlot slot;
    // Explorer starts the program once for each file chosen: they all go to one window. A start
    // without paths is the user asking for a window, and gets a new one.
    if (!given.empty() && slot.HandOver(MakeHandoff(given)))
        return FALSE;
    slot.ClaimFree();
    {
        CFoundMainDlg dialog(slot);
        dialog.m_strSettingsPath = DefaultSettingsPath();
        dialog.m_startPaths = NarrowGivenPaths(given, &dialog.m_startUnnamed);
        m_pMainWnd = &dialog;
        dialog.DoModal();
        // Before the worker is waited for: a start from now on opens a window of its own.
        slot.Release();
        // The dialog object goes here, and with it the worker's thread; nothing may point at it after.
        m_pMainWnd = nullptr;
    }
    return FALSE;
}
