// The main dialog's start, its system menu and About box, the minimised icon, and its end.
#include "CMainDlg.h"

#include "CAboutDlg.h"
#include "CMenu.h"
#include "CPaintDC.h"
#include "CWinApp.h"
#include "ConvertMessages.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CMainDlg, CDialog)
    ON_MESSAGE(WM_SYSCOMMAND, OnSysCommand)
    ON_MESSAGE(WM_PAINT, OnPaint)
    ON_MESSAGE(WM_QUERYDRAGICON, OnQueryDragIcon)
    ON_MESSAGE(WM_DROPFILES, OnDropFiles)
    ON_BN_CLICKED(IDC_ADD_FILES, OnAddFiles)
    ON_BN_CLICKED(IDC_CONVERT, OnConvert)
    ON_BN_CLICKED(IDC_SAVE_PDF, OnSaveToPdf)
    ON_BN_CLICKED(IDC_DELETE_ALL, OnDeleteAll)
    ON_BN_CLICKED(IDC_SORT_FILES, OnSortFiles)
    ON_MESSAGE(WM_CONVERT_EVENT, OnConvertEvent)
END_MESSAGE_MAP()

// LoadIcon gives the standard large size and a shared icon that nobody destroys.
CMainDlg::CMainDlg(CWnd* pParent)
    : CDialog(IDD_MAIN, pParent), m_hIcon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME)))
{
}

CMainDlg::~CMainDlg()
{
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

    SetDlgItemText(IDC_OUTPUT_PATH, "");  // empty: no output file chosen yet
    m_progress.SetWindowText("");
    m_list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    RECT client;
    m_list.GetClientRect(&client);
    m_list.InsertColumn(0, "Path", LVCFMT_LEFT, client.right - client.left - 5);

    m_worker.SetWindow(m_hWnd);
    m_worker.StartThread();
    return TRUE;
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
    if (nID == SC_CLOSE) {
        // Closing during a job: the run stops at once and finishes the PDF with the pages written.
        if (m_runState != RunState::Idle)
            m_worker.RequestStop();
        EndDialog(IDOK);
    }
    CDialog::OnSysCommand(nID, lParam);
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
