// The main dialog's private message to itself.
#pragma once
#include <windows.h>

// Posted once per burst of list notifications: the buttons are worked out again when it is over.
const UINT WM_REFRESH_COMMANDS = WM_APP + 0x10;
