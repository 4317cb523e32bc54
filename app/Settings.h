// What the window remembers between runs, kept in one per-user file (SettingsFile.h).
#pragma once
#include "PageOptions.h"
#include "WindowState.h"

#include <windows.h>

#include <string>

struct WindowPlace {
    bool known = false;  // false: the window opens where the system puts it, at its template's size
    RECT normal = {};    // the restored window's rectangle, in workspace coordinates
    bool maximized = false;
};

struct Settings {
    std::string addFolder;   // where the next Add Files opens
    std::string outputPath;  // the last output chosen: its folder and name
    WindowPlace window;
    PageOptions pageOptions;
    ListView listView = ListView::Details;
};
