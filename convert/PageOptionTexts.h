// A page margin, a resolution and a smaller PDF's limits as a person types them, in the window or
// on the command line.
#pragma once
#include "PageOptions.h"

#include <string>

// A number of millimetres from 0 to kMaxMarginMm, blanks around it allowed; false for anything
// else (no number, other text after it, out of range), marginMm then unchanged.
bool ParseMarginMm(const std::string& text, double& marginMm);
// A whole number of dots per inch from kMinDpi to kMaxDpi, blanks around it allowed; false for
// anything else, dpi then unchanged.
bool ParseDpi(const std::string& text, int& dpi);
// A whole number from low to high, blanks around it allowed; false for anything else, value then
// unchanged.
bool ParseWholeNumber(const std::string& text, int low, int high, int& value);

// email, screen, or PIXELS[:QUALITY] (the quality 85 when not given), in any case; false for
// anything else, shrink then unchanged.
bool ParseShrink(const std::string& text, ShrinkOptions& shrink);
// What ParseShrink reads back the same: "email", "screen" or "PIXELS:QUALITY"; "off" for none.
std::string ShrinkText(const ShrinkOptions& shrink);
