// A page margin, a resolution and a smaller PDF's limits as a person types them.
#include "PageOptionTexts.h"

#include "PageOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Turns typed text into page option values, and shrink limits back into text. Each parser works on
// local values and writes its output only once the whole text has passed. Resolutions and both
// shrink numbers go through ParseWholeNumber, which takes digits only, while margins go through
// strtod and may have a fraction.
bool ParseMarginMm(const std::string& text, double& marginMm)
{
    const char* start = text.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old value would refuse a good
    // number.
    errno = 0;
    const double value = std::strtod(start, &end);
    if (end == start || errno != 0)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    // Also false for a value that is not a number at all.
    if (*end != '\0' || !(value >= 0.0 && value <= kMaxMarginMm))
        return false;
    marginMm = value;
    return true;
}

bool ParseWholeNumber(const std::string& text, int low, int high, int& value)
{
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    // At most nine characters, leading zeros included, so the largest value, 999999999, fits an
    // int. A blank between digits fails the digit test below.
    if (first == std::string::npos || last - first + 1 > 9)
        return false;
    long long number = 0;
    for (size_t i = first; i <= last; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        number = number * 10 + (text[i] - '0');
    }
    if (number < low || number > high)
        return false;
    value = static_cast<int>(number);
    return true;
}

bool ParseDpi(const std::string& text, int& dpi)
{
    return ParseWholeNumber(text, kMinDpi, kMaxDpi, dpi);
}

bool ParseShrink(const std::string& text, ShrinkOptions& shrink)
{
    if (_stricmp(text.c_str(), "email") == 0 || _stricmp(text.c_str(), "e-mail") == 0) {
        shrink = kShrinkForEmail;
        return true;
    }
    if (_stricmp(text.c_str(), "screen") == 0) {
        shrink = kShrinkForScreen;
        return true;
    }
    // With no colon, substr(0, npos) is the whole text and quality keeps its default: "1200" gives
    // 1200 and 85, "1200:70" gives 1200 and 70. "1200:" is refused, its quality being empty.
    const size_t colon = text.find(':');
    ShrinkOptions read;
    if (!ParseWholeNumber(text.substr(0, colon), kMinShrinkSide, kMaxShrinkSide, read.longSide))
        return false;
    if (colon != std::string::npos && !ParseWholeNumber(text.substr(colon + 1), kMinShrinkQuality, 100, read.quality))
        return false;
    shrink = read;
    return true;
}

std::string ShrinkText(const ShrinkOptions& shrink)
{
    if (shrink.longSide <= 0)
        return "off";
    // Both numbers must match a preset: 1600 with 80 gives "email", 1600 with 85 gives "1600:85".
    if (shrink.longSide == kShrinkForEmail.longSide && shrink.quality == kShrinkForEmail.quality)
        return "email";
    if (shrink.longSide == kShrinkForScreen.longSide && shrink.quality == kShrinkForScreen.quality)
        return "screen";
    return std::to_string(shrink.longSide) + ":" + std::to_string(shrink.quality);
}
