// The application object: the main dialog is the whole program.
#include "CConverterApp.h"

#include "CMainDlg.h"
#include "CommandLine.h"
#include "SettingsFile.h"

BEGIN_MESSAGE_MAP(CConverterApp, CWinApp)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

// No name: the title of every message box is the executable's base name.
CConverterApp::CConverterApp() : CWinApp(nullptr) {}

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
