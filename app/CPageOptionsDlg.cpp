// The Page Options dialog: shows a job's page options and takes the user's choice back.
#include "CPageOptionsDlg.h"

#include "CString.h"
#include "CWinApp.h"
#include "PageOptionTexts.h"
#include "resource.h"

#include <windows.h>

namespace {

// Ties each page size to its radio button and is read both ways: OnInitDialog checks the button
// for the job's size, CheckedPageSize turns the checked button back into a size. A size without an
// entry would show no button checked and be read back as Picture.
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

// %g drops trailing zeros, so 10.0 shows as "10" and 12.5 as "12.5"; it keeps six significant
// digits.
CString NumberText(double number)
{
    CString text;
    text.Format("%g", number);
    return text;
}

// What the custom boxes show while the PDF is not made smaller, or a preset is chosen.
const ShrinkOptions kCustomShown = {2000, 85};

// Both values must match: a preset's longer side with another quality counts as custom.
bool IsPreset(const ShrinkOptions& shrink, const ShrinkOptions& preset)
{
    return shrink.longSide == preset.longSide && shrink.quality == preset.quality;
}

// Decides two things that must agree: whether the resolution box is enabled, and whether a bad
// resolution keeps OK from closing the dialog.
bool UsesDpi(PageSize size)
{
    return size == PageSize::PictureAtDpi || size == PageSize::Recorded;
}

// The same pairing for the margin: enabled, and able to hold up OK, only for the paper sizes.
bool OnPaper(PageSize size)
{
    return size == PageSize::A4 || size == PageSize::Letter;
}

}  // namespace

// Every button that others depend on leads to the one handler, which works out all the enabled
// states afresh. The orientation box is absent because no other control hangs on it.
BEGIN_MESSAGE_MAP(CPageOptionsDlg, CDialog)
    ON_BN_CLICKED(IDC_PAGE_SIZE_PICTURE, OnChoiceChanged)
    ON_BN_CLICKED(IDC_PAGE_SIZE_AT_DPI, OnChoiceChanged)
    ON_BN_CLICKED(IDC_PAGE_SIZE_RECORDED, OnChoiceChanged)
    ON_BN_CLICKED(IDC_PAGE_SIZE_A4, OnChoiceChanged)
    ON_BN_CLICKED(IDC_PAGE_SIZE_LETTER, OnChoiceChanged)
    ON_BN_CLICKED(IDC_SHRINK, OnChoiceChanged)
    ON_BN_CLICKED(IDC_SHRINK_EMAIL, OnChoiceChanged)
    ON_BN_CLICKED(IDC_SHRINK_SCREEN, OnChoiceChanged)
    ON_BN_CLICKED(IDC_SHRINK_CUSTOM, OnChoiceChanged)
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
    // The list's entries went through NumberText too, so a job at 300 looks for "300" and matches
    // the entry's whole text; -1 searches from the top.
    const CString dpi = NumberText(m_options.dpi);
    const LRESULT listed = ::SendDlgItemMessageA(m_hWnd, IDC_PAGE_DPI, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(static_cast<LPCSTR>(dpi)));
    // Selected when listed, so that the arrow keys move on from it.
    if (listed != CB_ERR)
        ::SendDlgItemMessageA(m_hWnd, IDC_PAGE_DPI, CB_SETCURSEL, static_cast<WPARAM>(listed), 0);
    else
        SetDlgItemText(IDC_PAGE_DPI, dpi);
    SetDlgItemText(IDC_PAGE_MARGIN, NumberText(m_options.marginMm));

    const ShrinkOptions& shrink = m_options.shrink;
    // A longer side of 0 stands for "not made smaller"; ReadShrink writes the same 0 when the box
    // is unticked.
    const bool shrinking = shrink.longSide > 0;
    ::CheckDlgButton(m_hWnd, IDC_SHRINK, shrinking ? BST_CHECKED : BST_UNCHECKED);
    // Email stays chosen while shrinking is off, so ticking the box later starts from that preset.
    int preset = IDC_SHRINK_EMAIL;
    if (shrinking && IsPreset(shrink, kShrinkForScreen))
        preset = IDC_SHRINK_SCREEN;
    else if (shrinking && !IsPreset(shrink, kShrinkForEmail))
        preset = IDC_SHRINK_CUSTOM;
    ::CheckRadioButton(m_hWnd, IDC_SHRINK_EMAIL, IDC_SHRINK_CUSTOM, preset);
    // The job's own numbers fill the boxes only when they are custom; otherwise 2000 and 85 wait
    // there as a starting point.
    const ShrinkOptions& custom = preset == IDC_SHRINK_CUSTOM ? shrink : kCustomShown;
    SetDlgItemText(IDC_SHRINK_SIDE, NumberText(custom.longSide));
    SetDlgItemText(IDC_SHRINK_QUALITY, NumberText(custom.quality));
    // Must follow the checks above, as it reads the buttons and not m_options.
    UpdateEnabledControls();
    return TRUE;
}

// With no button checked the answer is Picture, so callers always get a usable size.
PageSize CPageOptionsDlg::CheckedPageSize() const
{
    for (const auto& button : kSizeButtons)
        if (::IsDlgButtonChecked(m_hWnd, button.id) == BST_CHECKED)
            return button.size;
    return PageSize::Picture;
}

// Only enables and disables: the text in a disabled box stays, and is there again when its choice
// comes back.
void CPageOptionsDlg::UpdateEnabledControls()
{
    const PageSize size = CheckedPageSize();
    for (int id : {IDC_PAGE_DPI, IDC_PAGE_DPI_UNIT})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), UsesDpi(size));
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PAGE_RECORDED_NOTE), size == PageSize::Recorded);
    for (int id : {IDC_PAGE_MARGIN_LABEL, IDC_PAGE_MARGIN, IDC_PAGE_MARGIN_UNIT})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), OnPaper(size));

    const bool shrinking = ::IsDlgButtonChecked(m_hWnd, IDC_SHRINK) == BST_CHECKED;
    for (int id : {IDC_SHRINK_EMAIL, IDC_SHRINK_SCREEN, IDC_SHRINK_CUSTOM, IDC_SHRINK_NOTE})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), shrinking);
    // Both are tested because the custom button stays checked when shrinking is unticked.
    const bool custom = shrinking && ::IsDlgButtonChecked(m_hWnd, IDC_SHRINK_CUSTOM) == BST_CHECKED;
    for (int id : {IDC_SHRINK_SIDE, IDC_SHRINK_QUALITY_LABEL, IDC_SHRINK_QUALITY})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), custom);
}

void CPageOptionsDlg::OnChoiceChanged()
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
    // The resolution is a combo box, which takes its selection as start and end packed into one
    // LPARAM; the others are plain edit boxes. From 0 to -1 selects the whole text in both.
    if (id == IDC_PAGE_DPI)
        ::SendMessageA(box, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    else
        ::SendMessageA(box, EM_SETSEL, 0, -1);
}

// The smaller PDF's choice into shrink; false, with the user told, when a custom value is wrong.
bool CPageOptionsDlg::ReadShrink(ShrinkOptions* shrink)
{
    // Only the side is cleared; the quality the caller passed in stays as it was.
    if (::IsDlgButtonChecked(m_hWnd, IDC_SHRINK) != BST_CHECKED) {
        shrink->longSide = 0;
        return true;
    }
    if (::IsDlgButtonChecked(m_hWnd, IDC_SHRINK_SCREEN) == BST_CHECKED) {
        *shrink = kShrinkForScreen;
        return true;
    }
    // Email is what remains when neither of the other two is checked.
    if (::IsDlgButtonChecked(m_hWnd, IDC_SHRINK_CUSTOM) != BST_CHECKED) {
        *shrink = kShrinkForEmail;
        return true;
    }
    CString sideText, qualityText;
    GetDlgItemText(IDC_SHRINK_SIDE, sideText);
    GetDlgItemText(IDC_SHRINK_QUALITY, qualityText);
    // Parsed into a local first, so a good side followed by a bad quality leaves the caller's
    // options untouched.
    ShrinkOptions custom;
    CString message;
    if (!ParseWholeNumber(static_cast<LPCSTR>(sideText), kMinShrinkSide, kMaxShrinkSide, custom.longSide)) {
        message.Format("The longest side \"%s\" is not a whole number of pixels from %d to %d.\n\n"
                       "Type the most pixels a photo may keep on its longer side, such as 2000.",
                       static_cast<LPCSTR>(sideText), kMinShrinkSide, kMaxShrinkSide);
        RefuseTyped(IDC_SHRINK_SIDE, message);
        return false;
    }
    if (!ParseWholeNumber(static_cast<LPCSTR>(qualityText), kMinShrinkQuality, 100, custom.quality)) {
        message.Format("The quality \"%s\" is not a whole number from %d to 100.\n\n"
                       "Type a JPEG quality from %d (smallest) to 100 (best), such as 85.",
                       static_cast<LPCSTR>(qualityText), kMinShrinkQuality, kMinShrinkQuality);
        RefuseTyped(IDC_SHRINK_QUALITY, message);
        return false;
    }
    *shrink = custom;
    return true;
}

// Works on a copy: a refused value returns before m_options is written and before the base class
// closes the dialog, so the user can correct it and Cancel still leaves the old options.
void CPageOptionsDlg::OnOK()
{
    PageOptions chosen = m_options;
    chosen.applyOrientation = ::IsDlgButtonChecked(m_hWnd, IDC_PAGE_ORIENTATION) == BST_CHECKED;
    chosen.size = CheckedPageSize();

    // The resolution and the margin count only for the sizes that use them; a bad one elsewhere is
    // left as it was.
    CString dpiText;
    GetDlgItemText(IDC_PAGE_DPI, dpiText);
    // The parse stands first so that it runs for every size: a valid 300 left in the box is kept
    // even when A4 is chosen, while a bad entry is refused only where the resolution is used.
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
    // Same order as for the resolution: a valid margin is kept under any size, a bad one stops OK
    // only on paper.
    if (!ParseMarginMm(static_cast<LPCSTR>(marginText), chosen.marginMm) && OnPaper(chosen.size)) {
        CString message;
        message.Format("The margin \"%s\" is not a number of millimetres from 0 to %g.\n\n"
                       "Type a margin from 0 to %g mm, such as 10.",
                       static_cast<LPCSTR>(marginText), kMaxMarginMm, kMaxMarginMm);
        RefuseTyped(IDC_PAGE_MARGIN, message);
        return;
    }
    // The user has already been told by ReadShrink, so this just keeps the dialog open.
    if (!ReadShrink(&chosen.shrink))
        return;
    m_options = chosen;
    CDialog::OnOK();
}
