// Paths handed over by a later start of the program (Explorer starts one for each picture chosen):
// they are added as a drop's are.
#include "CMainDlg.h"

#include "HandoffMessage.h"

LRESULT CMainDlg::OnCopyData(WPARAM, LPARAM lParam)
{
    // Any program on the desktop may send WM_COPYDATA: only our own kind, whole, is read.
    HandedPaths handed;
    if (!ReadHandoff(reinterpret_cast<const COPYDATASTRUCT*>(lParam), &handed))
        return FALSE;
    // The list is the running job's and read-only: the start opens a window of its own for them,
    // which the other pictures chosen with them join.
    if (m_runState != RunState::Idle)
        return FALSE;
    AddGivenPaths(handed.paths, handed.unnamed);
    return kHandoffTaken;
}
