// The list of pictures: name, folder and size columns over the rows' paths, and the empty list's hint.
#include "CFileListCtrl.h"

#include "ByteSizeText.h"
#include "CClientDC.h"
#include "PathParts.h"
#include "SystemPath.h"

#include <limits>

namespace {

enum Column { kNameColumn, kFolderColumn, kSizeColumn };

// Item data of a row whose size could not be read.
const LPARAM kUnknownSize = -1;
// Room for the widest size the column shows, and the list's own padding around a text.
const char kWidestSize[] = "999.9 MB";
const int kColumnPadding = 16;

LPARAM SizeOfFile(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(SystemPath(path.c_str()).c_str(), GetFileExInfoStandard, &data))
        return kUnknownSize;
    unsigned long long size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    // The 32-bit build's item data holds up to 2 GB, far beyond any picture a page takes.
    const LPARAM largest = std::numeric_limits<LPARAM>::max();
    return size > static_cast<unsigned long long>(largest) ? largest : static_cast<LPARAM>(size);
}

}  // namespace

BEGIN_MESSAGE_MAP(CFileListCtrl, CReorderListCtrl)
    ON_MESSAGE(WM_PAINT, OnPaint)
    ON_MESSAGE(WM_SIZE, OnSize)
END_MESSAGE_MAP()

void CFileListCtrl::SetUpColumns()
{
    SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    InsertColumn(kNameColumn, "Name", LVCFMT_LEFT, 100);
    InsertColumn(kFolderColumn, "Folder", LVCFMT_LEFT, 100);
    InsertColumn(kSizeColumn, "Size", LVCFMT_RIGHT, 60);
    FitColumns();
}

void CFileListCtrl::FitColumns()
{
    RECT client = {};
    GetClientRect(&client);
    const int width = client.right - client.left;
    const int sizeWidth = static_cast<int>(SendMessage(LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(kWidestSize))) +
                          kColumnPadding;
    const int nameWidth = (width - sizeWidth) / 2;
    SendMessage(LVM_SETCOLUMNWIDTH, kNameColumn, MAKELPARAM(nameWidth, 0));
    SendMessage(LVM_SETCOLUMNWIDTH, kFolderColumn, MAKELPARAM(width - sizeWidth - nameWidth, 0));
    SendMessage(LVM_SETCOLUMNWIDTH, kSizeColumn, MAKELPARAM(sizeWidth, 0));
}

void CFileListCtrl::SetEmptyText(LPCTSTR pszText)
{
    m_emptyText = WideFromNarrow(pszText);
    Invalidate();
}

int CFileListCtrl::AddFile(const std::string& path)
{
    const PathParts parts = SplitPath(path);
    const std::string& folder = parts.folder;
    const std::string& name = parts.name;
    const LPARAM size = SizeOfFile(path);

    LVITEM item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = GetItemCount();
    item.pszText = const_cast<LPSTR>(name.c_str());
    item.lParam = size;
    int row = InsertItem(&item);
    if (row < 0)
        return row;
    SetItemText(row, kFolderColumn, folder.c_str());
    SetItemText(row, kSizeColumn, size == kUnknownSize ? "" : ByteSizeText(static_cast<unsigned long long>(size)).c_str());
    return row;
}

std::string CFileListCtrl::GetPath(int nRow) const
{
    return JoinPath(static_cast<LPCTSTR>(GetItemText(nRow, kFolderColumn)),
                    static_cast<LPCTSTR>(GetItemText(nRow, kNameColumn)));
}

std::vector<std::string> CFileListCtrl::GetPaths() const
{
    std::vector<std::string> paths;
    const int count = GetItemCount();
    paths.reserve(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row)
        paths.push_back(GetPath(row));
    return paths;
}

unsigned long long CFileListCtrl::GetTotalBytes() const
{
    unsigned long long total = 0;
    const int count = GetItemCount();
    for (int row = 0; row < count; ++row) {
        LVITEM item = {};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        if (GetItem(&item) && item.lParam != kUnknownSize)
            total += static_cast<unsigned long long>(item.lParam);
    }
    return total;
}

void CFileListCtrl::OnPaint()
{
    Default();
    if (GetItemCount() == 0 && !m_emptyText.empty())
        DrawEmptyText();
}

void CFileListCtrl::DrawEmptyText()
{
    RECT area = {};
    GetClientRect(&area);
    if (HWND header = GetHeaderCtrl()) {
        RECT headerRect = {};
        ::GetWindowRect(header, &headerRect);
        area.top += headerRect.bottom - headerRect.top;
    }
    const int margin = (area.bottom - area.top) / 8;
    ::InflateRect(&area, -margin, 0);
    area.top += margin;

    CClientDC dc(this);
    HGDIOBJ previousFont = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, m_emptyText.c_str(), -1, &area, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(dc, previousFont);
}

void CFileListCtrl::OnSize(UINT, LPARAM)
{
    Default();
    if (GetHeaderCtrl() && Header_GetItemCount(GetHeaderCtrl()) == 3)
        FitColumns();
}
