// What the user reads about names this Windows cannot give the program.
#pragma once
#include <string>
#include <vector>

// Said once at start on a Windows that ignored the manifest's UTF-8 (before Windows 10 version 1903).
extern const char* const kOldCodePageNotice;

// The box for names that were not taken: which they are, why, and what to do. `what` says what
// happened to them ("These files were not added").
std::wstring UnusableNamesMessage(const wchar_t* what, const std::vector<std::wstring>& names);
