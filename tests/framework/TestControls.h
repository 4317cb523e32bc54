// Framework classes derived the way the program derives them: a list control with its own map and
// reflected notifications, and a template dialog whose tests plug in what it does when it starts.
#pragma once
#include "CDialog.h"
#include "CListCtrl.h"
#include "TestResources.h"

#include <functional>
#include <utility>
#include <vector>

// A private message of these tests (the program's own messages stay with their owners).
constexpr UINT WM_TEST_END = WM_USER + 0x50;

// Records its own messages and the notifications reflected back to it; passes the rest on.
class RecordingList : public CListCtrl {
public:
    std::vector<NMLISTVIEW> beginDrags;
    int insertNotifications = 0;
    int insertMessages = 0;
    LRESULT beginDragResult = 0;  // what OnBeginDrag answers

protected:
    void OnBeginDrag(NMHDR* pNotify, LRESULT* pResult);
    void OnItemInserted(NMHDR* pNotify, LRESULT* pResult);
    LRESULT OnInsertItem(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// IDD_TEST_DIALOG. WM_TEST_END ends it with its wParam; a safety timer ends it with kSafetyEnd
// so that a test that fails to end it fails instead of hanging.
class TestDialog : public CDialog {
public:
    static constexpr INT_PTR kSafetyEnd = 999;

    explicit TestDialog(CWnd* pParent = nullptr) : CDialog(IDD_TEST_DIALOG, pParent) {}

    std::function<void(TestDialog&)> onInit;          // runs after the base's OnInitDialog
    std::vector<std::pair<int, CWnd*>> exchanges;     // DDX_Control calls, in order

    using CDialog::PreModal;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnTestEnd(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
