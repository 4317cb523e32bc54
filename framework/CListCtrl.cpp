// A list-view control: thin calls over the LVM_ messages the program uses.
#include "CListCtrl.h"

#include "CImageList.h"

// Each method packs its arguments into the structure or parameters one LVM_ message expects, sends
// it to the attached window and casts the answer back, so columns, items and states live in the
// control and not here. The convenience forms of InsertColumn and InsertItem fill a structure and
// go through the structure forms. Reading a text is layered the same way: the CString form calls
// the buffer form until the text fits.
int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = nFormat;
    column.cx = nWidth;
    column.pszText = const_cast<LPSTR>(lpszColumnHeading);
    if (nSubItem >= 0) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn)
{
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    // The structure's text pointer serves reading and writing alike, hence the cast; an insertion
    // only reads through it.
    item.pszText = const_cast<LPSTR>(lpszItem);
    return InsertItem(&item);
}

int CListCtrl::InsertItem(const LVITEM* pItem)
{
    return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(pItem)));
}

BOOL CListCtrl::GetItem(LVITEM* pItem) const
{
    return static_cast<BOOL>(SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(pItem)));
}

BOOL CListCtrl::SetItem(const LVITEM* pItem)
{
    return static_cast<BOOL>(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(pItem)));
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // A text that fills the buffer may be longer: grow and read again.
    CString text;
    // A text of 300 characters is cut to 256 on the first pass, which is not below the capacity,
    // so the second pass reads it whole with room for 512. The limit of 1 << 30 ends the loop
    // before doubling would overflow an int.
    for (int capacity = 256;; capacity *= 2) {
        int length = GetItemText(nItem, nSubItem, text.GetBuffer(capacity), capacity + 1);
        if (length < capacity || capacity >= (1 << 30)) {
            // Cuts off the padding zeros that GetBuffer added behind the text.
            text.ReleaseBuffer(length);
            return text;
        }
    }
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const
{
    // Without room for one character, both writes of a zero below would land outside the buffer.
    if (nLen <= 0)
        return 0;
    LVITEMA item = {};
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    // If the control writes nothing, the result is an empty text and not what the buffer held
    // before.
    lpszText[0] = '\0';
    SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item));
    // Wine's list view fills the whole buffer with a text that does not fit, leaving out the zero,
    // and its count is then wrong: end the text ourselves and count it.
    lpszText[nLen - 1] = '\0';
    return lstrlenA(lpszText);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    LVITEMA item = {};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), static_cast<LPARAM>(nMask)));
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    // Only the bits in nMask change: nState 0 with nMask LVIS_SELECTED deselects the item and
    // leaves its focus alone.
    LVITEMA item = {};
    item.state = nState;
    item.stateMask = nMask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0)));
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    // The message reads the wanted part of the item from the rectangle's left field before
    // overwriting it, so lpRect must not be null and this must come before the send.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
}

int CListCtrl::HitTest(POINT pt, UINT* pFlags) const
{
    LVHITTESTINFO info = {};
    info.pt = pt;
    int item = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    // The flags are handed out even when the index is -1, as they then tell where outside the
    // items the point lies.
    if (pFlags)
        *pFlags = info.flags;
    return item;
}

CImageList* CListCtrl::CreateDragImage(int nItem, LPPOINT lpPoint)
{
    // Gives the message a place to write the image's position when the caller passes no point.
    POINT origin = {};
    HIMAGELIST list = reinterpret_cast<HIMAGELIST>(
        SendMessage(LVM_CREATEDRAGIMAGE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpPoint ? lpPoint : &origin)));
    if (!list)
        return nullptr;
    CImageList* image = new CImageList;
    // Cannot be refused: the object is new and the handle is not null. From here on, deleting the
    // object destroys the list.
    image->Attach(list);
    return image;
}
