// The list of pictures over its model: each row's texts and thumbnail asked for as the list draws,
// the refused rows marked, and the empty list's hint.
#include "CFileListCtrl.h"

#include "ByteSizeText.h"
#include "CClientDC.h"
#include "SystemPath.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Room for the widest size the column shows, and the list's own padding around a text.
const char kWidestSize[] = "999.9 MB";
// Has to stay the widest of TurnText's texts, as FitColumns measures this one alone.
const char kWidestTurn[] = "Upside down";
// The Check column gets its width from this text, not from the reasons actually shown in it.
const char kWidestCheck[] = "Not a picture the PDF can carry";
const int kColumnPadding = 16;
const COLORREF kRefusedColour = RGB(192, 0, 0);

// Turns count in quarters clockwise, and the mask wraps them: 5 gives "Right", -1 gives "Left".
const char* TurnText(int turn)
{
    static const char* const kTexts[] = {"", "Right", "Upside down", "Left"};
    return kTexts[turn & 3];
}

}  // namespace

BEGIN_MESSAGE_MAP(CFileListCtrl, CReorderListCtrl)
    ON_MESSAGE(WM_PAINT, OnPaint)
    ON_MESSAGE(WM_SIZE, OnSize)
    ON_NOTIFY_REFLECT(LVN_GETDISPINFO, OnGetDispInfo)
    ON_NOTIFY_REFLECT(LVN_GETINFOTIP, OnGetInfoTip)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
END_MESSAGE_MAP()

void CFileListCtrl::SetUp(const PictureList* pModel, ThumbnailCache* pThumbnails, CLookPool* pLooks)
{
    m_pModel = pModel;
    m_pThumbnails = pThumbnails;
    m_pLooks = pLooks;
    // The first argument is the mask: these three styles are set and the others left as they are.
    SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_DOUBLEBUFFER,
                LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_DOUBLEBUFFER);
    // Inserted in the order of the Column enum, by which CellText answers. The widths only hold
    // until FitColumns, which needs all five columns in place.
    InsertColumn(kNameColumn, "Name", LVCFMT_LEFT, 100);
    InsertColumn(kFolderColumn, "Folder", LVCFMT_LEFT, 100);
    InsertColumn(kSizeColumn, "Size", LVCFMT_RIGHT, 60);
    InsertColumn(kTurnColumn, "Turn", LVCFMT_LEFT, 60);
    InsertColumn(kCheckColumn, "Check", LVCFMT_LEFT, 60);
    FitColumns();
}

void CFileListCtrl::SetView(ListView view)
{
    // Set before the style changes: OnSize, OnGetDispInfo and OnCustomDraw go by m_view, and the
    // change can bring their messages.
    m_view = view;
    if (view == ListView::Pictures)
        SetUpPicturesView();
    // Owner data has no positions of its own: the icons are placed by their index, again after each
    // change of the count.
    ModifyStyle(LVS_TYPEMASK | LVS_AUTOARRANGE, view == ListView::Pictures ? LVS_ICON | LVS_AUTOARRANGE : LVS_REPORT);
    SendMessage(LVM_ARRANGE, LVA_DEFAULT);
    Invalidate();
}

void CFileListCtrl::SetApplyOrientation(bool bApply)
{
    if (bApply == m_bApplyOrientation)
        return;
    m_bApplyOrientation = bApply;
    // Details shows no thumbnails, so there the new setting needs no redraw.
    if (m_view == ListView::Pictures)
        Invalidate();
}

void CFileListCtrl::FitColumns()
{
    RECT client = {};
    GetClientRect(&client);
    const int width = client.right - client.left;
    // Measured in the list's current font, so the font has to be set before the columns are
    // fitted.
    auto textWidth = [this](const char* text) {
        return static_cast<int>(SendMessage(LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text))) + kColumnPadding;
    };
    const int sizeWidth = textWidth(kWidestSize);
    const int turnWidth = textWidth(kWidestTurn);
    const int checkWidth = textWidth(kWidestCheck);
    // With a width of 801 and 360 for the three fixed columns, 441 is left: Name gets 220 and
    // Folder 221, the odd pixel included. In a list too narrow for the fixed columns both shrink
    // to 0.
    const int rest = std::max(0, width - sizeWidth - turnWidth - checkWidth);
    const int nameWidth = rest / 2;
    SendMessage(LVM_SETCOLUMNWIDTH, kNameColumn, MAKELPARAM(nameWidth, 0));
    SendMessage(LVM_SETCOLUMNWIDTH, kFolderColumn, MAKELPARAM(rest - nameWidth, 0));
    SendMessage(LVM_SETCOLUMNWIDTH, kSizeColumn, MAKELPARAM(sizeWidth, 0));
    SendMessage(LVM_SETCOLUMNWIDTH, kTurnColumn, MAKELPARAM(turnWidth, 0));
    SendMessage(LVM_SETCOLUMNWIDTH, kCheckColumn, MAKELPARAM(checkWidth, 0));
}

void CFileListCtrl::SetEmptyText(LPCTSTR pszText)
{
    m_emptyText = WideFromNarrow(pszText);
    Invalidate();
}

void CFileListCtrl::ShowModel(const std::vector<int>& selected)
{
    ShowRows(m_pModel ? m_pModel->Count() : 0, selected);
}

void CFileListCtrl::RedrawPictures(const std::vector<PictureId>& ids)
{
    if (!m_pModel || ids.empty())
        return;
    // A set keeps this to one pass over the rows, however many ids came. The id of a picture no
    // longer in the list matches no row.
    const std::unordered_set<PictureId> wanted(ids.begin(), ids.end());
    RECT client = {};
    GetClientRect(&client);
    for (int row = 0; row < m_pModel->Count(); ++row) {
        if (!wanted.count(m_pModel->Row(row).id))
            continue;
        // LVM_GETITEMRECT reads from the left member which rectangle is wanted, then overwrites
        // the whole structure.
        RECT item = {}, both = {};
        item.left = LVIR_BOUNDS;
        // Only what shows is drawn again, and only there: a whole screen of thumbnails drawn for
        // each look that came held the window up.
        if (SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)) &&
            ::IntersectRect(&both, &item, &client))
            ::InvalidateRect(m_hWnd, &item, FALSE);
    }
}

std::string CFileListCtrl::CellText(int nRow, int nColumn) const
{
    // A row outside the model gives empty text rather than reaching past its end.
    if (!m_pModel || nRow < 0 || nRow >= m_pModel->Count())
        return "";
    const PictureInfo& info = m_pModel->Info(nRow);
    switch (nColumn) {
    case kNameColumn:
        return info.name;
    case kFolderColumn:
        return info.folder;
    case kSizeColumn:
        // A size not known is left blank, so that it can't be taken for an empty file.
        return info.sizeKnown ? ByteSizeText(info.size) : "";
    case kTurnColumn:
        return TurnText(m_pModel->Row(nRow).turn);
    case kCheckColumn:
        // Blank while the picture is neither passed nor refused.
        return info.check == PictureCheck::Fine ? "OK" : info.check == PictureCheck::Refused ? info.reason : "";
    default:
        return "";
    }
}

void CFileListCtrl::OnGetDispInfo(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    LVITEMA& item = reinterpret_cast<NMLVDISPINFOA*>(pNotify)->item;
    if (item.mask & LVIF_TEXT) {
        // The list takes the text from our buffer, whatever its length, before it asks again.
        m_cellText = CellText(item.iItem, item.iSubItem);
        // The pointer is read after this handler has returned, so the text lives in a member and
        // not in a local.
        item.pszText = const_cast<LPSTR>(m_cellText.c_str());
    }
    // Image 0 is the blank one in m_images: it keeps the room that the thumbnail is drawn into
    // after the item's own painting. Details asks for no image at all.
    if (item.mask & LVIF_IMAGE)
        item.iImage = m_view == ListView::Pictures ? 0 : I_IMAGENONE;
}

void CFileListCtrl::OnGetInfoTip(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    auto* tip = reinterpret_cast<NMLVGETINFOTIPA*>(pNotify);
    if (!m_pModel || tip->iItem < 0 || tip->iItem >= m_pModel->Count() || tip->cchTextMax <= 0)
        return;
    const PictureInfo& info = m_pModel->Info(tip->iItem);
    std::string text = info.path;
    // A refused row shows its detail, or "name: reason" where there is none; other rows show the
    // full path.
    if (info.check == PictureCheck::Refused)
        text = info.detail.empty() ? info.name + ": " + info.reason : info.detail;
    // Cuts the text to the list's buffer, closing null included.
    lstrcpynA(tip->pszText, text.c_str(), tip->cchTextMax);
}

void CFileListCtrl::OnCustomDraw(NMHDR* pNotify, LRESULT* pResult)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNotify);
    *pResult = CDRF_DODEFAULT;
    // Each stage has to be asked for in the answer to the one before: the list's prepaint asks for
    // the items, and an item's prepaint asks for its postpaint, where the thumbnail is drawn.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *pResult = CDRF_NOTIFYITEMDRAW;
    } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && m_pModel) {
        const int row = static_cast<int>(draw->nmcd.dwItemSpec);
        // Asked from the drawing itself, so looks are requested for the rows the list draws and
        // not for the whole model.
        AskForLook(row);
        if (row >= 0 && row < m_pModel->Count() && m_pModel->Info(row).check == PictureCheck::Refused) {
            draw->clrText = kRefusedColour;
            *pResult = CDRF_NEWFONT;
        }
        // Added to the answer rather than replacing it: a refused row in Pictures needs both its
        // colour and the later call.
        if (m_view == ListView::Pictures)
            *pResult |= CDRF_NOTIFYPOSTPAINT;
    } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPOSTPAINT && m_view == ListView::Pictures) {
        DrawPicture(*draw);
    }
}

void CFileListCtrl::OnPaint()
{
    // The list paints first, since its own painting would cover the hint.
    CReorderListCtrl::OnPaint();
    if (GetItemCount() == 0 && !m_emptyText.empty())
        DrawEmptyText();
}

void CFileListCtrl::DrawEmptyText()
{
    RECT area = {};
    GetClientRect(&area);
    // The header lies over the top of the client area in Details, so the hint's area starts below
    // it.
    if (HWND header = GetHeaderCtrl(); header && m_view == ListView::Details) {
        RECT headerRect = {};
        ::GetWindowRect(header, &headerRect);
        area.top += headerRect.bottom - headerRect.top;
    }
    // An eighth of the height left, used at the left, right and top. A client area 400 high with a
    // header of 20 leaves 380, so the margin is 47 and the text starts at 67.
    const int margin = (area.bottom - area.top) / 8;
    ::InflateRect(&area, -margin, 0);
    area.top += margin;

    CClientDC dc(this);
    // The font belongs to the control: it is only borrowed, and the previous one goes back before
    // the device context is released.
    HGDIOBJ previousFont = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, m_emptyText.c_str(), -1, &area, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(dc, previousFont);
}

void CFileListCtrl::OnSize(UINT, LPARAM)
{
    // The control takes in its new size first; the fitting below then works from that.
    Default();
    // Sizes can arrive before SetUp has inserted every column, and FitColumns sets the widths of
    // all five.
    if (GetHeaderCtrl() && Header_GetItemCount(GetHeaderCtrl()) == kColumnCount)
        FitColumns();
    if (m_view == ListView::Pictures)
        FitPictures();
}
