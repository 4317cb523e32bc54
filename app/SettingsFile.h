// The per-user settings file: %APPDATA%\Quillbay\settings.txt, UTF-8. Reading never fails (a missing
// or damaged file gives the defaults), and a write replaces the file whole or leaves it as it was.
#pragma once
#include "Settings.h"

#include <string>

// Empty when the system names no application-data folder for the user.
std::string DefaultSettingsPath();

Settings LoadSettings(const std::string& path);
// FALSE when the file could not be written; the program then goes on without it.
bool SaveSettings(const Settings& settings, const std::string& path);
