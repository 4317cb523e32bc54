// Runs the host's own tools (qpdf, pdftoppm, ImageMagick) from a test that runs under Wine.
#pragma once
#include <string>

struct HostToolResult {
    int exitCode;        // -1 when the tool could not be started at all
    std::string output;  // standard output and standard error together
};

// Runs a /bin/sh command line on the host and waits for it, for five minutes at most; a tool that
// takes longer gives exit code -1 and says so in its output.
HostToolResult RunHostTool(const std::string& shellCommand);

// The host path of a Windows path, for handing files to host tools.
std::string UnixPathOf(const std::string& windowsPath);

// A single-quoted shell word.
std::string ShellQuote(const std::string& text);

// Windows path of a file the build generated into the fixture folder.
std::string FixturePath(const std::string& name);
