// The root of everything that has a message map: windows and the application object.
#include "CCmdTarget.h"

// Finds a command's handler in chained static tables, starting from the one the virtual
// GetMessageMap returns and following base links until there is none. This root table holds only
// the end mark, so a search that reaches it fails. The wait cursor is separate, kept by a depth
// count.
const MessageMap* CCmdTarget::GetThisMessageMap()
{
    static const MessageMapEntry entries[] = {MessageMapEntry::End()};
    static const MessageMap map = {nullptr, entries};
    return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const MessageMapEntry* CCmdTarget::FindMessageEntry(MessageKind kind, UINT message, UINT id) const
{
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* entry = map->entries; entry->kind != MessageKind::End; ++entry) {
            if (entry->kind == kind && entry->message == message && entry->id == id)
                return entry;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, UINT nCode)
{
    const MessageMapEntry* entry = FindMessageEntry(MessageKind::Command, nCode, nID);
    if (!entry)
        return FALSE;
    entry->call(*this, 0, 0);
    return TRUE;
}

void CCmdTarget::BeginWaitCursor()
{
    HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    // Only the outermost call saves the cursor; a nested one would save the hourglass itself.
    if (m_nWaitCursorDepth++ == 0)
        m_hcurBeforeWait = previous;
}

void CCmdTarget::EndWaitCursor()
{
    // An unmatched call is ignored, so the depth never goes below zero.
    if (m_nWaitCursorDepth == 0)
        return;
    if (--m_nWaitCursorDepth == 0)
        ::SetCursor(m_hcurBeforeWait);
}
