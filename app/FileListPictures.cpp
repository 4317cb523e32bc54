// The Pictures view of the list: each picture's thumbnail, turned as its page will be, drawn where
// the list keeps room for an icon, with the selection and the engine's refusal marked around it.
// A row drawn without its look asks the pool for it first.
#include "CFileListCtrl.h"

#include "ExifOrientation.h"
#include "ScopedBitmap.h"
#include "SystemPath.h"

#include <algorithm>

namespace {

const COLORREF kRefusedColour = RGB(192, 0, 0);
const COLORREF kPlaceholderColour = RGB(236, 236, 236);
const COLORREF kPlaceholderEdge = RGB(200, 200, 200);

void FillFrame(HDC dc, const RECT& inner, int thickness, COLORREF colour)
{
    RECT outer = inner;
    ::InflateRect(&outer, thickness, thickness);
    HBRUSH brush = ::CreateSolidBrush(colour);
    for (int i = 0; i < thickness; ++i) {
        ::FrameRect(dc, &outer, brush);
        ::InflateRect(&outer, -1, -1);
    }
    ::DeleteObject(brush);
}

void FillSolid(HDC dc, const RECT& area, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &area, brush);
    ::DeleteObject(brush);
}

// A width x height rectangle in the middle of area.
RECT Centred(const RECT& area, int width, int height)
{
    RECT rect;
    rect.left = area.left + (area.right - area.left - width) / 2;
    rect.top = area.top + (area.bottom - area.top - height) / 2;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return rect;
}

void DrawPixels(HDC dc, const RECT& at, const Thumbnail& thumbnail)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(thumbnail.width);
    info.bmiHeader.biHeight = -static_cast<LONG>(thumbnail.height);  // rows top first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::SetDIBitsToDevice(dc, at.left, at.top, thumbnail.width, thumbnail.height, 0, 0, 0, thumbnail.height,
                        thumbnail.pixels.data(), &info, DIB_RGB_COLORS);
}

// A round red mark with a "!" in the thumbnail's top right corner.
void DrawRefusedBadge(HDC dc, const RECT& picture, int size)
{
    RECT badge = {picture.right - size + size / 3, picture.top - size / 3, 0, 0};
    badge.right = badge.left + size;
    badge.bottom = badge.top + size;
    HBRUSH brush = ::CreateSolidBrush(kRefusedColour);
    HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ oldBrush = ::SelectObject(dc, brush);
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    ::Ellipse(dc, badge.left, badge.top, badge.right, badge.bottom);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(pen);
    ::DeleteObject(brush);
    ::SetTextColor(dc, RGB(255, 255, 255));
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, L"!", 1, &badge, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

unsigned CFileListCtrl::ThumbnailBox() const
{
    return m_pLooks ? m_pLooks->Box() : 0;
}

void CFileListCtrl::SetUpPicturesView()
{
    const int box = static_cast<int>(ThumbnailBox());
    if (box <= 0)
        return;
    if (!m_images.GetSafeHandle()) {
        // The list keeps an icon's room for each picture from this list's size; its one image is
        // blank, since the thumbnail is drawn over it.
        m_images.Create(box, box, ILC_COLOR24 | ILC_MASK, 1, 0);
        HDC screen = ::GetDC(nullptr);
        ScopedBitmap blank(::CreateCompatibleBitmap(screen, box, box));
        ::ReleaseDC(nullptr, screen);
        HDC memory = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(memory, blank.Get());
        RECT all = {0, 0, box, box};
        FillSolid(memory, all, RGB(255, 0, 255));
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        m_images.Add(blank.Get(), RGB(255, 0, 255));
        SendMessage(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(m_images.GetSafeHandle()));
    }
    FitPictures();
}

void CFileListCtrl::FitPictures()
{
    const int box = static_cast<int>(ThumbnailBox());
    if (box <= 0)
        return;
    // Two lines of name under each thumbnail, and the columns spread over the width left beside a
    // vertical scroll bar, so that no horizontal one is needed. The width is the same whether the bar
    // shows or not: when it came, every icon moved, and each move redrew its place twice (2,000 photos
    // added took a third of a second more to show).
    TEXTMETRICA metrics = {};
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    ::GetTextMetricsA(dc, &metrics);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(m_hWnd, dc);
    RECT client = {};
    GetClientRect(&client);
    const int gap = box / 6;
    const int clientWidth = client.right - client.left;
    const int width = (GetStyle() & WS_VSCROLL) ? clientWidth : clientWidth - ::GetSystemMetrics(SM_CXVSCROLL);
    const int columns = std::max(1, width / (box + 2 * gap));
    const int across = std::max(box + 4, width / columns);
    SendMessage(LVM_SETICONSPACING, 0, MAKELPARAM(across, box + 2 * metrics.tmHeight + gap + 8));
    if (m_view == ListView::Pictures)
        SendMessage(LVM_ARRANGE, LVA_DEFAULT);
}

void CFileListCtrl::AskForLook(int nRow)
{
    if (!m_pModel || !m_pLooks || nRow < 0 || nRow >= m_pModel->Count())
        return;
    const PictureInfo& info = m_pModel->Info(nRow);
    const PictureId id = m_pModel->Row(nRow).id;
    // A thumbnail dropped from the cache is made again once its row shows in the Pictures view.
    const bool lostThumbnail = m_view == ListView::Pictures && info.hasThumbnail && m_pThumbnails &&
                               !m_pThumbnails->Has(id);
    if (info.check == PictureCheck::Waiting || lostThumbnail)
        m_pLooks->Prefer({id, info.path});
}

void CFileListCtrl::DrawPicture(const NMLVCUSTOMDRAW& draw)
{
    const int row = static_cast<int>(draw.nmcd.dwItemSpec);
    if (!m_pModel || row < 0 || row >= m_pModel->Count())
        return;
    RECT icon = {};
    icon.left = LVIR_ICON;
    if (!SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&icon)))
        return;
    const int box = static_cast<int>(ThumbnailBox());
    const RECT area = Centred(icon, box, box);
    const PictureInfo& info = m_pModel->Info(row);
    const PictureRow& place = m_pModel->Row(row);
    HDC dc = draw.nmcd.hdc;
    RECT picture = {};
    const Thumbnail* stored = m_pThumbnails ? m_pThumbnails->Find(place.id) : nullptr;
    if (stored && !stored->Empty()) {
        const int orientation = TurnOrientation(m_bApplyOrientation ? info.orientation : 1, place.turn);
        const Thumbnail shown = OrientThumbnail(*stored, orientation);
        picture = Centred(area, static_cast<int>(shown.width), static_cast<int>(shown.height));
        DrawPixels(dc, picture, shown);
    } else {
        // Until the look comes, or for a picture that gives none: a blank page with its kind.
        picture = Centred(area, box * 3 / 4, box);
        FillSolid(dc, picture, kPlaceholderColour);
        FillFrame(dc, picture, 1, kPlaceholderEdge);
        const std::wstring kind = WideFromNarrow(info.kind.c_str());
        ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
        ::SetBkMode(dc, TRANSPARENT);
        RECT text = picture;
        ::DrawTextW(dc, kind.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    const bool selected = (SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) & LVIS_SELECTED) != 0;
    const int frame = std::max(2, box / 48);
    const bool refused = info.check == PictureCheck::Refused;
    if (refused)
        FillFrame(dc, picture, frame, kRefusedColour);
    if (selected) {
        RECT outside = picture;
        if (refused)
            ::InflateRect(&outside, frame, frame);
        FillFrame(dc, outside, frame, ::GetSysColor(COLOR_HIGHLIGHT));
    }
    if (refused)
        DrawRefusedBadge(dc, picture, std::max(12, box / 6));
}
