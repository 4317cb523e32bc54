// Keeps a resizable dialog's controls in place: each control's edges follow the dialog's edges they
// are anchored to, so buttons stay at their corners and the controls anchored on both sides grow.
#pragma once
#include <windows.h>

#include <vector>

class CDynamicLayout {
public:
    enum Anchor : unsigned {
        kLeft = 1,
        kTop = 2,
        kRight = 4,   // with kLeft: grows with the width; alone: moves with the right edge
        kBottom = 8,  // likewise for the height
    };

    // Remembers the dialog's client size now, as the size the controls' places are given for.
    void Start(HWND hDialog);
    // Remembers the control's place now; FALSE when the dialog has no such control.
    BOOL Add(int nID, unsigned anchors);
    // Moves every control for the dialog's client size now, all at once.
    void Apply();

private:
    struct Item {
        int id;
        RECT start;
        unsigned anchors;
    };

    HWND m_hDialog = nullptr;
    SIZE m_startClient = {};
    std::vector<Item> m_items;
};
