// The Properties dialog: the PDF's title, author, subject and keywords, and its bookmarks, for the
// next jobs.
#pragma once
#include "CDialog.h"
#include "Settings.h"

#include <string>

class CPropertiesDlg : public CDialog {
public:
    // outputPath: the PDF chosen now (empty: none yet), whose name an empty title stands for.
    CPropertiesDlg(const DocumentChoices& choices, const std::string& outputPath, CWnd* pParentWnd = nullptr);

    // What the user chose; the choices given when the dialog was cancelled.
    const DocumentChoices& GetChoices() const { return m_choices; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::string ItemText(int id) const;

    DocumentChoices m_choices;
    std::string m_outputPath;
};
