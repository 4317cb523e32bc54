// Whole-file reads and writes for building fixtures and checking outputs.
#pragma once
#include <string>

// Empty when the file cannot be read; use FileExists to tell that apart from an empty file.
std::string ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
