// Empty files and folders made through the wide calls, for tests of names beyond the code page and
// paths past MAX_PATH, which the 8-bit calls cannot make.
#pragma once
#include <string>

bool MakeEmptyFile(const std::string& path);
bool MakeFolder(const std::string& path);
