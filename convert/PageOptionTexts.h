// A page margin and a resolution as a person types them, in the window or on the command line.
#pragma once
#include <string>

// A number of millimetres from 0 to kMaxMarginMm, blanks around it allowed; false for anything
// else (no number, other text after it, out of range), marginMm then unchanged.
bool ParseMarginMm(const std::string& text, double& marginMm);
// A whole number of dots per inch from kMinDpi to kMaxDpi, blanks around it allowed; false for
// anything else, dpi then unchanged.
bool ParseDpi(const std::string& text, int& dpi);
