// Working the system's Open and Save dialogs from a test, the way a user types into them.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// The text of the file name box.
std::string FileNameText(HWND fileDialog);
// Types text into the file name box and presses the dialog's Open or Save button.
void EnterFileName(HWND fileDialog, const std::string& text);
// Goes to a folder, typed into the file name box, and waits until the view lists `shownName`, a file
// there; the box is emptied again.
bool GoToFolder(HWND fileDialog, const std::string& folder, const std::string& shownName);
// The names the dialog's file view shows.
std::vector<std::string> ShownFiles(HWND fileDialog);
// Selects every file the view shows, as Ctrl+A does there.
bool SelectAllShownFiles(HWND fileDialog);
