// The main dialog's start, its system menu and About box, its size and place, the minimised icon,
// and its end, however the window is closed.
#include "CMainDlg.h"

#include "CAboutDlg.h"
#include "CClientDC.h"
#include "CMenu.h"
#include "CPaintDC.h"
#include "CWinApp.h"
#include "ConvertMessages.h"
#include "MainDlgMessages.h"
#include "NameTexts.h"
#include "SettingsFile.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CMainDlg, CDialog)
    ON_MESSAGE(WM_SYSCOMMAND, OnSysCommand)
    ON_MESSAGE(WM_CLOSE, OnClose)
    ON_MESSAGE(WM_QUERYENDSESSION, OnQueryEndSession)
    ON_MESSAGE(WM_ENDSESSION, OnEndSession)
    ON_MESSAGE(WM_PAINT, OnPaint)
    ON_MESSAGE(WM_QUERYDRAGICON, OnQueryDragIcon)
    ON_MESSAGE(WM_SIZE, OnSize)
    ON_MESSAGE(WM_GETMINMAXINFO, OnGetMinMaxInfo)
    ON_MESSAGE(WM_DROPFILES, OnDropFiles)
    ON_MESSAGE(WM_CONTEXTMENU, OnContextMenu)
    ON_BN_CLICKED(IDC_ADD_FILES, OnAddFiles)
    ON_BN_CLICKED(IDC_CONVERT, OnConvert)
    ON_BN_CLICKED(IDC_SAVE_PDF, OnSaveToPdf)
    ON_BN_CLICKED(IDC_PAGE_OPTIONS, OnPageOptions)
    ON_BN_CLICKED(IDC_PROPERTIES, OnProperties)
    ON_BN_CLICKED(IDC_REMOVE_ALL, OnRemoveAll)
    ON_BN_CLICKED(IDC_SORT_FILES, OnSortFiles)
    ON_BN_CLICKED(IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_MOVE_UP, OnMoveUp)
    ON_BN_CLICKED(IDC_MOVE_DOWN, OnMoveDown)
    ON_BN_CLICKED(IDC_ROTATE_LEFT, OnRotateLeft)
    ON_BN_CLICKED(IDC_ROTATE_RIGHT, OnRotateRight)
    ON_BN_CLICKED(IDC_VIEW, OnView)
    ON_COMMAND(IDM_MOVE_TO_TOP, OnMoveToTop)
    ON_COMMAND(IDM_MOVE_TO_BOTTOM, OnMoveToBottom)
    ON_COMMAND(IDM_SELECT_ALL, OnSelectAll)
    ON_COMMAND(IDM_UNDO, OnUndo)
    ON_COMMAND(IDM_REDO, OnRedo)
    ON_COMMAND(IDM_OPEN, OnOpen)
    ON_COMMAND(IDM_VIEW_DETAILS, OnViewDetails)
    ON_COMMAND(IDM_VIEW_PICTURES, OnViewPictures)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_FILE_LIST, OnListItemChanged)
    ON_NOTIFY(LVN_ODSTATECHANGED, IDC_FILE_LIST, OnListItemChanged)
    ON_NOTIFY(RLN_EDIT, IDC_FILE_LIST, OnListEdit)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_FILE_LIST, OnListColumnClick)
    ON_NOTIFY(LVN_ITEMACTIVATE, IDC_FILE_LIST, OnListActivate)
    ON_MESSAGE(WM_REFRESH_COMMANDS, OnRefreshCommands)
    ON_MESSAGE(WM_CONVERT_EVENT, OnConvertEvent)
    ON_MESSAGE(WM_PICTURES_LOOKED, OnPicturesLooked)
    ON_MESSAGE(WM_COPYDATA, OnCopyData)
    ON_MESSAGE(WM_FILES_DROPPED, OnFilesDropped)
    ON_MESSAGE(WM_DESTROY, OnDestroy)
END_MESSAGE_MAP()

namespace {

// At 96 dots per inch.
const int kThumbnailSide = 128;

}  // namespace

// LoadIcon gives the standard large size and a shared icon that nobody destroys.
CMainDlg::CMainDlg(CWnd* pParent)
    : CDialog(IDD_MAIN, pParent),
      m_hIcon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME))),
      m_minimumSize{0, 0},
      m_bRefreshPosted(FALSE),
      m_bSessionEnding(FALSE)
{
}

CMainDlg::~CMainDlg()
{
    m_looks.Stop();
    // The windows are gone by now, so the worker's messages to them return at once; the run stops
    // within half a second and puts the PDF in place with the pages written.
    m_worker.StopThread();
}

void CMainDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_FILE_LIST, m_list);
}

BOOL CMainDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    if (CMenu* systemMenu = GetSystemMenu(FALSE)) {
        CString about;
        about.LoadString(IDS_ABOUTBOX);
        if (!about.IsEmpty()) {
            systemMenu->AppendMenu(MF_SEPARATOR);
            systemMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
        }
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    DragAcceptFiles(TRUE);
    m_dropTarget.Register(m_hWnd);

    m_settings = m_strSettingsPath.empty() ? Settings() : LoadSettings(m_strSettingsPath);
    SetDlgItemText(IDC_OUTPUT_PATH, m_settings.outputPath.c_str());
    m_progress.SetWindowText("");
    // The controls that show names take the system's interface font: the template's bitmap font has
    // Western letters only, and the system links other scripts' fonts behind this one.
    for (int id : {IDC_FILE_LIST, IDC_OUTPUT_PATH, IDC_STATUS, IDC_PAGE_CHOICE})
        ::SendDlgItemMessageA(m_hWnd, id, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    // Thumbnails a little larger than Explorer's large icons, at the screen's scale.
    CClientDC screen(nullptr);
    const int dpi = ::GetDeviceCaps(screen.GetSafeHdc(), LOGPIXELSX);
    m_looks.Start(m_hWnd, WM_PICTURES_LOOKED, static_cast<unsigned>(::MulDiv(kThumbnailSide, dpi > 0 ? dpi : 96, 96)));
    m_list.SetUp(&m_pictures, &m_thumbnails, &m_looks);
    m_list.SetEmptyText("To start, add pictures with Add Files, or drop pictures or a folder of them here.");
    SetView(m_settings.listView);
    m_keys.Install(m_hWnd, ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAIN_KEYS)));

    m_worker.SetWindow(m_hWnd);
    m_worker.StartThread();

    SetUpLayout();
    RestoreWindowPlace();
    AddGivenPaths(m_startPaths, m_startUnnamed);
    // Said once, in place of the list's count, unless what was given is told there: no box to close
    // before the first use.
    if (::GetACP() != CP_UTF8 && m_strAddNote.empty())
        SetRunText(kOldCodePageNotice);
    ShowStatus();
    UpdateWindowState();
    return TRUE;
}

void CMainDlg::SetUpLayout()
{
    RECT window = {};
    GetWindowRect(&window);
    m_minimumSize = {window.right - window.left, window.bottom - window.top};

    using L = CDynamicLayout;
    m_layout.Start(m_hWnd);
    for (int id : {IDC_ADD_FILES, IDC_REMOVE, IDC_MOVE_UP, IDC_MOVE_DOWN, IDC_ROTATE_LEFT, IDC_ROTATE_RIGHT, IDC_SAVE_PDF})
        m_layout.Add(id, L::kLeft | L::kTop);
    for (int id : {IDC_VIEW, IDC_SORT_FILES, IDC_REMOVE_ALL})
        m_layout.Add(id, L::kRight | L::kTop);
    m_layout.Add(IDC_OUTPUT_PATH, L::kLeft | L::kRight | L::kTop);
    m_layout.Add(IDC_FILE_LIST, L::kLeft | L::kRight | L::kTop | L::kBottom);
    for (int id : {IDC_PROGRESS, IDC_STATUS})
        m_layout.Add(id, L::kLeft | L::kRight | L::kBottom);
    m_layout.Add(IDC_PAGE_OPTIONS, L::kLeft | L::kBottom);
    m_layout.Add(IDC_PAGE_CHOICE, L::kLeft | L::kBottom);
    m_layout.Add(IDC_PROPERTIES, L::kRight | L::kBottom);
    m_layout.Add(IDC_CONVERT, L::kRight | L::kBottom);
}

void CMainDlg::RestoreWindowPlace()
{
    const WindowPlace& place = m_settings.window;
    // A place on a monitor that is no longer there, or smaller than the template, is not taken.
    if (!place.known || !::MonitorFromRect(&place.normal, MONITOR_DEFAULTTONULL))
        return;
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    ::GetWindowPlacement(m_hWnd, &placement);
    placement.rcNormalPosition = place.normal;
    placement.rcNormalPosition.right = std::max(place.normal.right, place.normal.left + m_minimumSize.cx);
    placement.rcNormalPosition.bottom = std::max(place.normal.bottom, place.normal.top + m_minimumSize.cy);
    placement.showCmd = place.maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    ::SetWindowPlacement(m_hWnd, &placement);
}

void CMainDlg::RememberWindowPlace()
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!::GetWindowPlacement(m_hWnd, &placement))
        return;
    m_settings.window.known = true;
    m_settings.window.normal = placement.rcNormalPosition;
    m_settings.window.maximized = placement.showCmd == SW_SHOWMAXIMIZED ||
                                  (placement.showCmd == SW_SHOWMINIMIZED && (placement.flags & WPF_RESTORETOMAXIMIZED));
}

void CMainDlg::OnOK() {}

void CMainDlg::OnCancel() {}

void CMainDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
        return;
    }
    // SC_CLOSE's default processing sends WM_CLOSE, where every way of closing meets.
    CDialog::OnSysCommand(nID, lParam);
}

void CMainDlg::OnClose()
{
    CloseWindow();
}

void CMainDlg::OnDestroy()
{
    m_dropTarget.Revoke();
    Default();
}

void CMainDlg::CloseWindow()
{
    // Closing during a job: the run ends after the page it is on, so that the PDF is finished with
    // the pages written rather than cut off.
    if (m_runState != RunState::Idle)
        m_worker.RequestStop();
    RememberWindowPlace();
    if (!m_strSettingsPath.empty())
        SaveSettings(m_settings, m_strSettingsPath);
    m_keys.Remove();
    EndDialog(IDOK);
}

LRESULT CMainDlg::OnQueryEndSession(WPARAM, LPARAM)
{
    // Nothing asks the user: a running job is stopped and its PDF finished when the session ends.
    return TRUE;
}

LRESULT CMainDlg::OnEndSession(WPARAM wParam, LPARAM)
{
    if (!wParam)
        return 0;
    // The process may be ended as soon as this returns: the job's PDF must be finished here.
    RememberWindowPlace();
    if (!m_strSettingsPath.empty())
        SaveSettings(m_settings, m_strSettingsPath);
    m_bSessionEnding = TRUE;
    if (m_runState != RunState::Idle) {
        m_worker.RequestStop();
        WaitForRunToEnd();
    }
    return 0;
}

void CMainDlg::WaitForRunToEnd()
{
    // The worker sends its reports to this thread and waits for each: they are answered here, and
    // nothing else is handled meanwhile. The bound keeps a stuck run from holding the session up.
    const DWORD kLongestWait = 10000;
    const DWORD start = ::GetTickCount();
    while (m_runState != RunState::Idle && ::GetTickCount() - start < kLongestWait) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_SENDMESSAGE);
        MSG message;
        ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

void CMainDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    int iconWidth = ::GetSystemMetrics(SM_CXICON);
    int iconHeight = ::GetSystemMetrics(SM_CYICON);
    RECT client;
    GetClientRect(&client);
    // An odd pixel left over goes to the left and top margins.
    int x = (client.right - client.left - iconWidth + 1) / 2;
    int y = (client.bottom - client.top - iconHeight + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CMainDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

void CMainDlg::OnSize(UINT, LPARAM)
{
    m_layout.Apply();
}

LRESULT CMainDlg::OnGetMinMaxInfo(WPARAM, LPARAM lParam)
{
    // Asked for before the dialog knows its template's size, too.
    if (m_minimumSize.cx > 0) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = {m_minimumSize.cx, m_minimumSize.cy};
    }
    return 0;
}
