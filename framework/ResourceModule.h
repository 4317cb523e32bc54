// The module whose resources (templates, strings, icons) the program uses. Apart from the
// application object, so that strings load without pulling the window layer into a program.
#pragma once
#include <windows.h>

// The module set last, or the executable's when none was set.
HINSTANCE AfxGetResourceHandle();
// Null goes back to the executable's.
void AfxSetResourceHandle(HINSTANCE hModule);
