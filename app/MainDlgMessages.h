// The main dialog's private message to itself.
#pragma once
#include <windows.h>

// Posted once per burst of list notifications: the buttons are worked out again when it is over.
const UINT WM_REFRESH_COMMANDS = WM_APP + 0x10;

// Posted by the look pool when results wait for the window.
const UINT WM_PICTURES_LOOKED = WM_APP + 0x11;

// Posted after files were dropped through OLE, so that the source is not kept waiting while they
// are added.
const UINT WM_FILES_DROPPED = WM_APP + 0x12;
