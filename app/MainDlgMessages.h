// The main dialog's private message to itself.
#pragma once
#include <windows.h>

// Posted once per burst of list notifications: the buttons are worked out again when it is over.
const UINT WM_REFRESH_COMMANDS = WM_APP + 0x10;

// Posted by the look pool when results wait for the window.
const UINT WM_PICTURES_LOOKED = WM_APP + 0x11;
