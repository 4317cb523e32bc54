// The Page Options dialog: shows a job's page options and takes the user's choice back.
#include "CPageOptionsDlg.h"

#include "CString.h"
#include "CWinApp.h"
#include "MarginText.h"
#include "resource.h"

#include <windows.h>

#include <cstdlib>
#include <iterator>

namespace {

const struct {
    PageSize size;
    int id;
} kSizeButtons[] = {
    {PageSize::Picture, IDC_PAGE_SIZE_PICTURE},
    {PageSize::PictureAtDpi, IDC_PAGE_SIZE_AT_DPI},
    {PageSize::A4, IDC_PAGE_SIZE_A4},
    {PageSize::Letter, IDC_PAGE_SIZE_LETTER},
};

CString MarginText(double marginMm)
{
    CString text;
    text.Format("%g", marginMm);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageOptionsDlg, CDialog)
    ON_BN_CLICKED(IDC_PAGE_SIZE_PICTURE, OnPageSizeChanged)
    ON_BN_CLICKED(IDC_PAGE_SIZE_AT_DPI, OnPageSizeChanged)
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

    // A resolution that is not one of the choices (from a command line, say) shows as the nearest.
    int chosen = 0;
    for (int i = 0; i < static_cast<int>(std::size(kDpiChoices)); ++i) {
        CString text;
        text.Format("%d dpi", kDpiChoices[i]);
        ::SendDlgItemMessageA(m_hWnd, IDC_PAGE_DPI, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
        if (std::abs(kDpiChoices[i] - m_options.dpi) < std::abs(kDpiChoices[chosen] - m_options.dpi))
            chosen = i;
    }
    ::SendDlgItemMessageA(m_hWnd, IDC_PAGE_DPI, CB_SETCURSEL, chosen, 0);
    SetDlgItemText(IDC_PAGE_MARGIN, MarginText(m_options.marginMm));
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
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PAGE_DPI), size == PageSize::PictureAtDpi);
    const bool onPaper = size == PageSize::A4 || size == PageSize::Letter;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PAGE_MARGIN_LABEL), onPaper);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PAGE_MARGIN), onPaper);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PAGE_MARGIN_UNIT), onPaper);
}

void CPageOptionsDlg::OnPageSizeChanged()
{
    UpdateEnabledControls();
}

void CPageOptionsDlg::OnOK()
{
    PageOptions chosen = m_options;
    chosen.applyOrientation = ::IsDlgButtonChecked(m_hWnd, IDC_PAGE_ORIENTATION) == BST_CHECKED;
    chosen.size = CheckedPageSize();
    const LRESULT dpiIndex = ::SendDlgItemMessageA(m_hWnd, IDC_PAGE_DPI, CB_GETCURSEL, 0, 0);
    if (dpiIndex >= 0 && dpiIndex < static_cast<LRESULT>(std::size(kDpiChoices)))
        chosen.dpi = kDpiChoices[dpiIndex];

    // The margin only counts on paper; a bad one elsewhere is left as it was.
    CString marginText;
    GetDlgItemText(IDC_PAGE_MARGIN, marginText);
    double margin = 0;
    if (ParseMarginMm(static_cast<LPCSTR>(marginText), margin)) {
        chosen.marginMm = margin;
    } else if (chosen.size == PageSize::A4 || chosen.size == PageSize::Letter) {
        CString message;
        message.Format("The margin \"%s\" is not a number of millimetres from 0 to %g.\n\n"
                       "Type a margin from 0 to %g mm, such as 10.",
                       static_cast<LPCSTR>(marginText), kMaxMarginMm, kMaxMarginMm);
        // Owned by this dialog, which must stay inert while the box is up.
        CWinApp* app = AfxGetApp();
        ::MessageBoxA(m_hWnd, message, app ? CString(app->m_pszAppName) : ExecutableBaseName(),
                      MB_OK | MB_ICONEXCLAMATION);
        HWND edit = ::GetDlgItem(m_hWnd, IDC_PAGE_MARGIN);
        ::SetFocus(edit);
        ::SendMessageA(edit, EM_SETSEL, 0, -1);
        return;
    }
    m_options = chosen;
    CDialog::OnOK();
}
