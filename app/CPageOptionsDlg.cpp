// The Page Options dialog: shows a job's page options and takes the user's choice back.
#include "CPageOptionsDlg.h"

#include "CString.h"
#include "CWinApp.h"
#include "PageOptionTexts.h"
#include "resource.h"

#include <windows.h>

namespace {

const struct {
    PageSize size;
    int id;
} kSizeButtons[] = {
    {PageSize::Picture, IDC_PAGE_SIZE_PICTURE},
    {PageSize::PictureAtDpi, IDC_PAGE_SIZE_AT_DPI},
    {PageSize::Recorded, IDC_PAGE_SIZE_RECORDED},
    {PageSize::A4, IDC_PAGE_SIZE_A4},
    {PageSize::Letter, IDC_PAGE_SIZE_LETTER},
};

CString NumberText(double number)
{
    CString text;
    text.Format("%g", number);
    return text;
}

bool UsesDpi(PageSize size)
{
    return size == PageSize::PictureAtDpi || size == PageSize::Recorded;
}

bool OnPaper(PageSize size)
{
    return size == PageSize::A4 || size == PageSize::Letter;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageOptionsDlg, CDialog)
    ON_BN_CLICKED(IDC_PAGE_SIZE_PICTURE, OnPageSizeChanged)
    ON_BN_CLICKED(IDC_PAGE_SIZE_AT_DPI, OnPageSizeChanged)
    ON_BN_CLICKED(IDC_PAGE_SIZE_RECORDED, OnPageSizeChanged)
    ON_BN_CLICKED(IDC_PAGE_SIZE_A4, OnPageSizeChanged)
    ON_BN_CLICKED(IDC_PAGE_SIZE_LETTER, OnPageSizeChanged)
END_MESSAGE_MAP()

CPageOptionsDlg::CPageOptionsDlg(const PageOptions& options, CWnd* pParentWnd)
    : CDialog(IDD_PAGE_OPTIONS, pParentWnd), m_options(options)
{
}

BOOL CPageOptionsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ::CheckDlgButton(m_hWnd, IDC_PAGE_ORIENTATION, m_options.applyOrientation ? BST_CHECKED : BST_UNCHECKED);
    for (const auto& button : kSizeButtons)
        ::CheckDlgButton(m_hWnd, button.id, button.size == m_options.size ? BST_CHECKED : BST_UNCHECKED);

    // The common resolutions to pick from; any other is typed, and shows as it is.
    for (int choice : kDpiChoices)
        ::SendDlgItemMessageA(m_hWnd, IDC_PAGE_DPI, CB_ADDSTRING, 0,
                              reinterpret_cast<LPARAM>(static_cast<LPCSTR>(NumberText(choice))));
    const CString dpi = NumberText(m_options.dpi);
    const LRESULT listed = ::SendDlgItemMessageA(m_hWnd, IDC_PAGE_DPI, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(static_cast<LPCSTR>(dpi)));
    // Selected when listed, so that the arrow keys move on from it.
    if (listed != CB_ERR)
        ::SendDlgItemMessageA(m_hWnd, IDC_PAGE_DPI, CB_SETCURSEL, static_cast<WPARAM>(listed), 0);
    else
        SetDlgItemText(IDC_PAGE_DPI, dpi);
    SetDlgItemText(IDC_PAGE_MARGIN, NumberText(m_options.marginMm));
    UpdateEnabledControls();
    return TRUE;
}

PageSize CPageOptionsDlg::CheckedPageSize() const
{
    for (const auto& button : kSizeButtons)
        if (::IsDlgButtonChecked(m_hWnd, button.id) == BST_CHECKED)
            return button.size;
    return PageSize::Picture;
}

void CPageOptionsDlg::UpdateEnabledControls()
{
    const PageSize size = CheckedPageSize();
    for (int id : {IDC_PAGE_DPI, IDC_PAGE_DPI_UNIT})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), UsesDpi(size));
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PAGE_RECORDED_NOTE), size == PageSize::Recorded);
    for (int id : {IDC_PAGE_MARGIN_LABEL, IDC_PAGE_MARGIN, IDC_PAGE_MARGIN_UNIT})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), OnPaper(size));
}

void CPageOptionsDlg::OnPageSizeChanged()
{
    UpdateEnabledControls();
}

// Says what is wrong with a typed value, over this dialog, and gives the box back the keyboard with
// its text selected.
void CPageOptionsDlg::RefuseTyped(int id, const CString& message)
{
    // Owned by this dialog, which must stay inert while the box is up.
    CWinApp* app = AfxGetApp();
    ::MessageBoxA(m_hWnd, message, app ? CString(app->m_pszAppName) : ExecutableBaseName(), MB_OK | MB_ICONEXCLAMATION);
    HWND box = ::GetDlgItem(m_hWnd, id);
    ::SetFocus(box);
    if (id == IDC_PAGE_DPI)
        ::SendMessageA(box, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    else
        ::SendMessageA(box, EM_SETSEL, 0, -1);
}

void CPageOptionsDlg::OnOK()
{
    PageOptions chosen = m_options;
    chosen.applyOrientation = ::IsDlgButtonChecked(m_hWnd, IDC_PAGE_ORIENTATION) == BST_CHECKED;
    chosen.size = CheckedPageSize();

    // The resolution and the margin count only for the sizes that use them; a bad one elsewhere is
    // left as it was.
    CString dpiText;
    GetDlgItemText(IDC_PAGE_DPI, dpiText);
    if (!ParseDpi(static_cast<LPCSTR>(dpiText), chosen.dpi) && UsesDpi(chosen.size)) {
        CString message;
        message.Format("The resolution \"%s\" is not a whole number of dots per inch from %d to %d.\n\n"
                       "Type a resolution from %d to %d dpi, such as 300.",
                       static_cast<LPCSTR>(dpiText), kMinDpi, kMaxDpi, kMinDpi, kMaxDpi);
        RefuseTyped(IDC_PAGE_DPI, message);
        return;
    }
    CString marginText;
    GetDlgItemText(IDC_PAGE_MARGIN, marginText);
    if (!ParseMarginMm(static_cast<LPCSTR>(marginText), chosen.marginMm) && OnPaper(chosen.size)) {
        CString message;
        message.Format("The margin \"%s\" is not a number of millimetres from 0 to %g.\n\n"
                       "Type a margin from 0 to %g mm, such as 10.",
                       static_cast<LPCSTR>(marginText), kMaxMarginMm, kMaxMarginMm);
        RefuseTyped(IDC_PAGE_MARGIN, message);
        return;
    }
    m_options = chosen;
    CDialog::OnOK();
}
