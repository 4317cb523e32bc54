// The settings file's text, "key=value" lines: written whole, read forgivingly. A line or value that
// cannot be read leaves that one setting at its default; keys not known are passed over.
#pragma once
#include "Settings.h"

#include <string>

// Both in the program's 8-bit text; SettingsFile turns it to and from UTF-8.
std::string FormatSettings(const Settings& settings);
Settings ParseSettings(const std::string& text);
