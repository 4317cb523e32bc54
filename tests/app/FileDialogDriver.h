// Working the system's Open and Save dialogs from a test, the way a user types into them.
#pragma once
#include <windows.h>

#include <string>

// The text of the file name box.
std::string FileNameText(HWND fileDialog);
// Types text into the file name box and presses the dialog's OK (Open or Save) button.
void EnterFileName(HWND fileDialog, const std::string& text);
// The folder the dialog shows now.
std::string ShownFolder(HWND fileDialog);
// Types a folder into the file name box, presses OK and waits until the dialog shows it.
bool GoToFolder(HWND fileDialog, const std::string& folder);
// Selects every file the dialog's view shows, as Ctrl+A does.
bool SelectAllShownFiles(HWND fileDialog);
