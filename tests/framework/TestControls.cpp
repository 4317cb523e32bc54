// Framework classes derived the way the program derives them, for the tests.
#include "TestControls.h"

namespace {
const UINT_PTR kSafetyTimer = 99;
const UINT kSafetyMilliseconds = 15000;
}  // namespace

// An insertion shows up twice, by different routes: LVM_INSERTITEMA is sent to the list, and
// LVN_INSERTITEM is what the list then sends to its parent, reflected back here.
BEGIN_MESSAGE_MAP(RecordingList, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBeginDrag)
    ON_NOTIFY_REFLECT(LVN_INSERTITEM, OnItemInserted)
    ON_MESSAGE(LVM_INSERTITEMA, OnInsertItem)
END_MESSAGE_MAP()

void RecordingList::OnBeginDrag(NMHDR* pNotify, LRESULT* pResult)
{
    // Copies the whole structure, because the sender's notification is only good for the length of
    // the call.
    beginDrags.push_back(*reinterpret_cast<NMLISTVIEW*>(pNotify));
    *pResult = beginDragResult;
}

void RecordingList::OnItemInserted(NMHDR*, LRESULT*)
{
    ++insertNotifications;
}

LRESULT RecordingList::OnInsertItem(WPARAM, LPARAM)
{
    ++insertMessages;
    // Lets the control do the real insertion; its answer, the new item's index, goes back to the
    // caller.
    return Default();
}

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
    ON_MESSAGE(WM_TIMER, OnTimer)
    ON_MESSAGE(WM_TEST_END, OnTestEnd)
END_MESSAGE_MAP()

BOOL TestDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Started before onInit, so the limit already counts while the test's own code runs.
    SetTimer(kSafetyTimer, kSafetyMilliseconds);
    if (onInit)
        onInit(*this);
    return TRUE;
}

void TestDialog::DoDataExchange(CDataExchange* pDX)
{
    for (const auto& exchange : exchanges)
        DDX_Control(pDX, exchange.first, *exchange.second);
}

void TestDialog::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kSafetyTimer)
        EndDialog(static_cast<int>(kSafetyEnd));
    else
        CDialog::OnTimer(nIDEvent);
}

LRESULT TestDialog::OnTestEnd(WPARAM wParam, LPARAM)
{
    EndDialog(static_cast<int>(wParam));
    return 0;
}
