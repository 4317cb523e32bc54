// The private message the conversion worker sends to the window that started the job.
#pragma once
#include <windows.h>

// Sent (SendMessage, so synchronously) by the worker thread to the window for each state of the
// run's stream, in order; the worker waits until the handler has returned. wParam: 0. lParam: the
// const ConvertEvent*, valid only during the call. The last state of a run is Refused, Stopped,
// Done or Failed; the worker takes a new job as soon as that handler has returned.
constexpr UINT WM_CONVERT_EVENT = WM_USER + 0x51;
