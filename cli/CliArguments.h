// quillbay-cli's command line read into what it asks for; nothing is touched on disk here.
#pragma once
#include "PageOptions.h"
#include "PdfProperties.h"

#include <string>
#include <vector>

struct CliRequest {
    enum class Action { Convert, ShowHelp, ShowVersion };
    Action action = Action::Convert;
    std::string outputPath;
    std::vector<std::string> inputs;  // files, folders and patterns, as given
    PageOptions pageOptions;
    bool sort = false;
    bool force = false;
    bool quiet = false;
    bool skipBad = false;  // refused pictures left out instead of ending the run
    PdfProperties properties;
    bool titleGiven = false;  // without --title, the title is the output's name
    bool bookmarks = false;
};

struct ParsedArguments {
    bool ok = false;
    CliRequest request;
    std::string error;  // when !ok: what is wrong, naming the argument
};

// arguments: the program's arguments without its own name, in the process code page.
ParsedArguments ParseArguments(const std::vector<std::string>& arguments);
