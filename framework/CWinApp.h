// The application object, of which a program has exactly one, and the program's entry that runs it.
#pragma once
#include "CCmdTarget.h"
#include "CString.h"
#include "ResourceModule.h"

class CWnd;

// The command of a Help button; the program has no help content.
#define ID_HELP 0xE146

class CWinApp : public CCmdTarget {
public:
    // Without a name, the application's title is the executable's file name without its extension.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    LPCTSTR m_pszAppName;  // the title: captions of the application's message boxes
    HINSTANCE m_hInstance;
    CWnd* m_pMainWnd;      // owner of the application's message boxes; may be null

    // FALSE ends the program at once: no message loop runs.
    virtual BOOL InitInstance();
    // The message loop, until WM_QUIT; then ExitInstance.
    virtual int Run();
    // The program's exit code.
    virtual int ExitInstance();

    HICON LoadIcon(UINT nIDResource) const;
    // Controls draw themselves in 3D on every system this runs on: nothing to switch on.
    BOOL Enable3dControlsStatic() { return TRUE; }
    // Bound to ID_HELP by the program's map; there is no help content to show.
    void OnHelp() {}

private:
    CString m_strAppName;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// The running executable's file name without folder and extension.
CString ExecutableBaseName();
// What the program's entry does: InitInstance, then Run only when it returned TRUE.
int AfxWinMain(HINSTANCE hInstance);
