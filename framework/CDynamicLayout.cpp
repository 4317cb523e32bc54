// Moving a dialog's controls with the edges they are anchored to.
#include "CDynamicLayout.h"

namespace {

// One axis: an edge anchored only to the far side moves with it, both sides stretch.
void Follow(LONG& nearEdge, LONG& farEdge, bool anchoredNear, bool anchoredFar, int growth)
{
    if (anchoredFar) {
        farEdge += growth;
        if (!anchoredNear)
            nearEdge += growth;
    }
}

}  // namespace

void CDynamicLayout::Start(HWND hDialog)
{
    m_hDialog = hDialog;
    m_items.clear();
    RECT client = {};
    ::GetClientRect(hDialog, &client);
    m_startClient = {client.right - client.left, client.bottom - client.top};
}

BOOL CDynamicLayout::Add(int nID, unsigned anchors)
{
    HWND control = ::GetDlgItem(m_hDialog, nID);
    if (!control)
        return FALSE;
    RECT place = {};
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(nullptr, m_hDialog, reinterpret_cast<POINT*>(&place), 2);
    m_items.push_back({nID, place, anchors});
    return TRUE;
}

void CDynamicLayout::Apply()
{
    if (!m_hDialog || ::IsIconic(m_hDialog))
        return;
    RECT client = {};
    ::GetClientRect(m_hDialog, &client);
    const int growX = client.right - client.left - m_startClient.cx;
    const int growY = client.bottom - client.top - m_startClient.cy;

    HDWP positions = ::BeginDeferWindowPos(static_cast<int>(m_items.size()));
    for (const Item& item : m_items) {
        RECT place = item.start;
        Follow(place.left, place.right, item.anchors & kLeft, item.anchors & kRight, growX);
        Follow(place.top, place.bottom, item.anchors & kTop, item.anchors & kBottom, growY);
        HWND control = ::GetDlgItem(m_hDialog, item.id);
        if (positions)
            positions = ::DeferWindowPos(positions, control, nullptr, place.left, place.top, place.right - place.left,
                                         place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (positions)
        ::EndDeferWindowPos(positions);
    // Centred and sunken texts are drawn for their old width otherwise.
    ::InvalidateRect(m_hDialog, nullptr, TRUE);
}
