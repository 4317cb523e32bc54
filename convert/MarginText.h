// A page margin as a person types it, in the window or on the command line.
#pragma once
#include <string>

// A number of millimetres from 0 to kMaxMarginMm, blanks around it allowed; false for anything
// else (no number, other text after it, out of range), marginMm then unchanged.
bool ParseMarginMm(const std::string& text, double& marginMm);
