// The root of everything that has a message map: windows and the application object.
#pragma once
#include <windows.h>

#include "MessageMap.h"

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Runs the handler that this object's map, or a base's, binds to the command; FALSE when none does.
    BOOL OnCmdMsg(UINT nID, UINT nCode);

    // The hourglass while a handler works without pumping messages; calls nest.
    void BeginWaitCursor();
    void EndWaitCursor();

protected:
    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;

    // The first entry of the most derived table that matches, or null.
    const MessageMapEntry* FindMessageEntry(MessageKind kind, UINT message, UINT id) const;

private:
    int m_nWaitCursorDepth = 0;
    HCURSOR m_hcurBeforeWait = nullptr;
};
