// The list of pictures: one row per file with its name first, then its folder and its size. The
// whole path is what a row stands for; rows are dragged, moved and removed as CReorderListCtrl lets.
#pragma once
#include "ReorderListCtrl.h"

#include <string>
#include <vector>

class CFileListCtrl : public CReorderListCtrl {
public:
    // The three columns; once the control is attached and has its font.
    void SetUpColumns();
    // Name and Folder share what Size leaves of the width, so that no horizontal bar is needed.
    void FitColumns();
    // Drawn in the middle of the list while it has no rows.
    void SetEmptyText(LPCTSTR pszText);

    // Appends a row for the file, reading its size now. Call FitColumns after a batch.
    int AddFile(const std::string& path);
    std::string GetPath(int nRow) const;
    std::vector<std::string> GetPaths() const;
    // The sizes read when the files were added; a file whose size could not be read counts 0.
    unsigned long long GetTotalBytes() const;

protected:
    void OnPaint();
    void OnSize(UINT nType, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void DrawEmptyText();

    std::wstring m_emptyText;
};
