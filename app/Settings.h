// What the window remembers between runs, kept in one per-user file (SettingsFile.h).
#pragma once
#include "PageOptions.h"
#include "PdfProperties.h"
#include "WindowState.h"

#include <windows.h>

#include <string>

struct WindowPlace {
    bool known = false;  // false: the window opens where the system puts it, at its template's size
    RECT normal = {};    // the restored window's rectangle, in workspace coordinates
    bool maximized = false;
};

// What the Properties dialog sets for the next PDFs.
struct DocumentChoices {
    PdfProperties properties;  // an empty title: the output's file name
    bool bookmarks = false;    // one bookmark per page, named after its picture's file
};

struct Settings {
    std::string addFolder;   // where the next Add Files opens
    std::string outputPath;  // the last output chosen: its folder and name
    WindowPlace window;
    PageOptions pageOptions;
    DocumentChoices document;
    ListView listView = ListView::Details;
};
