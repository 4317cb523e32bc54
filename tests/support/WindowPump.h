// For suites whose tests make their own windows: a window class registered once, and a message pump
// that waits for messages and, when given, a handle; a thread's dialog windows.
#pragma once
#include <windows.h>

#include <functional>
#include <vector>

// Registers a top-level window class of the dialog colour with proc, once per name, and the list
// view and progress bar classes of the common controls. False when the class cannot be had.
bool RegisterTestWindowClass(const char* className, WNDPROC proc);

// Handles this thread's messages until done() holds; false when a safety limit passed first. wake,
// when given, is a handle whose signal makes done() worth asking again.
bool PumpMessagesUntil(const std::function<bool()>& done, HANDLE wake = nullptr);

// The visible dialog-class windows (dialogs, message boxes, the system's file dialogs) of a thread.
std::vector<HWND> ThreadDialogWindows(DWORD threadId);
