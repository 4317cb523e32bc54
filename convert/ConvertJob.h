// One conversion as it was asked for, copied when it starts: nothing done to the list or the window
// afterwards changes what it converts.
#pragma once
#include "PageOptions.h"
#include "PdfProperties.h"

#include <string>
#include <vector>

// Paths are 8-bit text in the process's code page, which the manifest makes UTF-8.
struct ConvertJob {
    std::vector<std::string> paths;  // the pictures, in page order
    // How far the user turned each picture, in quarter turns clockwise, on top of its camera's
    // orientation; missing entries are 0.
    std::vector<int> turns;
    std::string outputPath;
    PageOptions options;
    // A refused picture is left out and the run goes on, instead of ending with nothing written.
    bool leaveOutRefused = false;
    PdfProperties properties;  // the PDF's title, author, subject and keywords
    bool bookmarks = false;    // one bookmark per page, named after its picture's file
};
