// The Page Options dialog: camera orientation, page size, resolution and margin, and whether the
// PDF is made smaller, for the next jobs.
#pragma once
#include "CDialog.h"
#include "PageOptions.h"

class CString;

class CPageOptionsDlg : public CDialog {
public:
    explicit CPageOptionsDlg(const PageOptions& options, CWnd* pParentWnd = nullptr);

    // What the user chose; the options given when the dialog was cancelled.
    const PageOptions& GetOptions() const { return m_options; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnChoiceChanged();

    DECLARE_MESSAGE_MAP()

private:
    PageSize CheckedPageSize() const;
    void UpdateEnabledControls();
    void RefuseTyped(int id, const CString& message);
    bool ReadShrink(ShrinkOptions* shrink);

    PageOptions m_options;
};
