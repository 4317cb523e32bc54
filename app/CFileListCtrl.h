// The list of pictures as the window shows it: a view over the PictureList (owner data), in Details
// (name, folder, size, turn and check columns) or Pictures (large thumbnails, names under them).
// Rows the engine would refuse are drawn in red, with the reason as their tooltip.
#pragma once
#include "CImageList.h"
#include "LookPool.h"
#include "PictureList.h"
#include "ReorderListCtrl.h"
#include "ThumbnailCache.h"
#include "WindowState.h"

#include <string>

class CFileListCtrl : public CReorderListCtrl {
public:
    // Once the control is attached and has its font; the model, the thumbnails and the pool
    // outlive the control's window. Rows drawn without their look are asked of the pool.
    void SetUp(const PictureList* pModel, ThumbnailCache* pThumbnails = nullptr, CLookPool* pLooks = nullptr);
    // Whether thumbnails show the camera's orientation, as the pages will.
    void SetApplyOrientation(bool bApply);
    void SetView(ListView view);
    ListView GetView() const { return m_view; }
    // Name and Folder share what the other columns leave of the width, so that no horizontal bar
    // is needed.
    void FitColumns();
    // Drawn in the middle of the list while it has no rows.
    void SetEmptyText(LPCTSTR pszText);
    // After the model changed, with the rows to select.
    void ShowModel(const std::vector<int>& selected);
    // Redraws the rows of these pictures that show (a verdict or a thumbnail came); the others
    // are drawn when they come into view.
    void RedrawPictures(const std::vector<PictureId>& ids);

    // The texts of a row's cell, as the list shows them.
    std::string CellText(int nRow, int nColumn) const;

    enum Column { kNameColumn, kFolderColumn, kSizeColumn, kTurnColumn, kCheckColumn, kColumnCount };

protected:
    void OnPaint();
    void OnSize(UINT nType, LPARAM lParam);
    void OnGetDispInfo(NMHDR* pNotify, LRESULT* pResult);
    void OnGetInfoTip(NMHDR* pNotify, LRESULT* pResult);
    void OnCustomDraw(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void DrawEmptyText();
    // The Pictures view (FileListPictures.cpp).
    unsigned ThumbnailBox() const;
    void SetUpPicturesView();
    void FitPictures();
    void AskForLook(int nRow);
    void DrawPicture(const NMLVCUSTOMDRAW& draw);

    const PictureList* m_pModel = nullptr;
    ThumbnailCache* m_pThumbnails = nullptr;
    CLookPool* m_pLooks = nullptr;
    CImageList m_images;  // one blank image of a thumbnail's size: the room the icon view keeps
    bool m_bApplyOrientation = true;
    ListView m_view = ListView::Details;
    std::wstring m_emptyText;
    std::string m_cellText;  // what the last LVN_GETDISPINFO pointed the list at
};
