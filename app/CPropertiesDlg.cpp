// The Properties dialog: shows the PDF's properties and bookmarks choice and takes the user's back.
#include "CPropertiesDlg.h"

#include "DocumentTitle.h"
#include "resource.h"

#include <windows.h>

#include <vector>

namespace {

const int kTextBoxes[] = {IDC_PROPERTIES_TITLE, IDC_PROPERTIES_AUTHOR, IDC_PROPERTIES_SUBJECT,
                          IDC_PROPERTIES_KEYWORDS};

}  // namespace

CPropertiesDlg::CPropertiesDlg(const DocumentChoices& choices, const std::string& outputPath, CWnd* pParentWnd)
    : CDialog(IDD_PROPERTIES, pParentWnd), m_choices(choices), m_outputPath(outputPath)
{
}

BOOL CPropertiesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Names and titles come in every script: the system's interface font links fonts for the
    // others, where the template's bitmap font has Western letters only.
    for (int id : kTextBoxes)
        ::SendDlgItemMessageA(m_hWnd, id, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    ::SendDlgItemMessageA(m_hWnd, IDC_PROPERTIES_TITLE_NOTE, WM_SETFONT,
                          reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);

    const PdfProperties& properties = m_choices.properties;
    ::SetDlgItemTextA(m_hWnd, IDC_PROPERTIES_TITLE, properties.title.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_PROPERTIES_AUTHOR, properties.author.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_PROPERTIES_SUBJECT, properties.subject.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_PROPERTIES_KEYWORDS, properties.keywords.c_str());
    const std::string fileTitle = m_outputPath.empty() ? std::string() : TitleFromOutput(m_outputPath);
    const std::string note = fileTitle.empty() ? "Left empty: the PDF's file name."
                                               : "Left empty: the PDF's file name, \"" + fileTitle + "\".";
    ::SetDlgItemTextA(m_hWnd, IDC_PROPERTIES_TITLE_NOTE, note.c_str());
    ::CheckDlgButton(m_hWnd, IDC_PROPERTIES_BOOKMARKS, m_choices.bookmarks ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

// The box's text without the spaces around it: a title of blanks is no title.
std::string CPropertiesDlg::ItemText(int id) const
{
    HWND box = ::GetDlgItem(m_hWnd, id);
    std::vector<char> buffer(static_cast<size_t>(::GetWindowTextLengthA(box)) + 1);
    const int length = ::GetWindowTextA(box, buffer.data(), static_cast<int>(buffer.size()));
    std::string text(buffer.data(), length > 0 ? static_cast<size_t>(length) : 0);
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void CPropertiesDlg::OnOK()
{
    m_choices.properties.title = ItemText(IDC_PROPERTIES_TITLE);
    m_choices.properties.author = ItemText(IDC_PROPERTIES_AUTHOR);
    m_choices.properties.subject = ItemText(IDC_PROPERTIES_SUBJECT);
    m_choices.properties.keywords = ItemText(IDC_PROPERTIES_KEYWORDS);
    m_choices.bookmarks = ::IsDlgButtonChecked(m_hWnd, IDC_PROPERTIES_BOOKMARKS) == BST_CHECKED;
    CDialog::OnOK();
}
