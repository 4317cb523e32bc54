// A file's size as a person reads it: "512 bytes", "3.5 MB", "120 KB" (1 KB = 1024 bytes).
#pragma once
#include <string>

std::string ByteSizeText(unsigned long long bytes);
