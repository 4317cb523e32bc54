// The application object: the main dialog is the whole program.
#include "CConverterApp.h"

#include "CMainDlg.h"
#include "CommandLine.h"
#include "SettingsFile.h"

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
    {
        CMainDlg dialog(nullptr);
        dialog.m_strSettingsPath = DefaultSettingsPath();
        dialog.m_startPaths = PathsFromCommandLine(::GetCommandLineW(), &dialog.m_startUnnamed);
        m_pMainWnd = &dialog;
        dialog.DoModal();
        // The dialog object goes here, and with it the worker's thread; nothing may point at it after.
        m_pMainWnd = nullptr;
    }
    return FALSE;
}
