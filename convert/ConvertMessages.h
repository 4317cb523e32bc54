// The private message the conversion worker sends to the window that started the job.
#pragma once
#include <windows.h>

// Sent (SendMessage, so synchronously) by the worker thread to the dialog after each conversion job,
// once the worker's m_bBusy is already clear; the worker waits until the handler has returned.
// wParam: the job's result, 1 when the run ended without a failure (a run stopped on request
// included), 0 when it failed. lParam: 0.
constexpr UINT WM_CONVERT_DONE = WM_USER + 0x50;
