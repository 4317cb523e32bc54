// The application object, of which a program has exactly one, and the program's entry that runs it.
#include "CWinApp.h"

#include "CWnd.h"
#include "PathParts.h"

#include <mbstring.h>

#include <cstring>

namespace {

CWinApp* s_pApp = nullptr;

}  // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(nullptr), m_hInstance(::GetModuleHandleA(nullptr)), m_pMainWnd(nullptr)
{
    m_strAppName = lpszAppName ? CString(lpszAppName) : ExecutableBaseName();
    m_pszAppName = m_strAppName;
    s_pApp = this;
    AfxSetResourceHandle(m_hInstance);
}

CWinApp::~CWinApp()
{
    if (s_pApp == this) {
        s_pApp = nullptr;
        AfxSetResourceHandle(nullptr);
    }
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return ExitInstance();
}

int CWinApp::ExitInstance()
{
    return 0;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIconA(m_hInstance, MAKEINTRESOURCEA(nIDResource));
}

CWinApp* AfxGetApp()
{
    return s_pApp;
}

CWnd* AfxGetMainWnd()
{
    return s_pApp ? s_pApp->m_pMainWnd : nullptr;
}

CString ExecutableBaseName()
{
    CString path;
    for (DWORD capacity = MAX_PATH;; capacity *= 2) {
        DWORD length = ::GetModuleFileNameA(nullptr, path.GetBuffer(static_cast<int>(capacity)), capacity);
        if (length < capacity || capacity >= 32768) {
            path.ReleaseBuffer(static_cast<int>(length));
            break;
        }
    }
    const std::string nameText = SplitPath(static_cast<LPCTSTR>(path)).name;
    // A multibyte search: a trail byte of a double-byte character may have the value of '.'.
    const unsigned char* name = reinterpret_cast<const unsigned char*>(nameText.c_str());
    const unsigned char* dot = _mbsrchr(name, '.');
    int length = static_cast<int>(dot ? dot - name : std::strlen(reinterpret_cast<const char*>(name)));
    return CString(reinterpret_cast<LPCTSTR>(name), length);
}

int AfxWinMain(HINSTANCE hInstance)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    app->m_hInstance = hInstance;
    AfxSetResourceHandle(hInstance);
    if (!app->InitInstance())
        return app->ExitInstance();
    return app->Run();
}

// The program's entry lives beside the application object, so any program that has one gets it.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int)
{
    return AfxWinMain(hInstance);
}
