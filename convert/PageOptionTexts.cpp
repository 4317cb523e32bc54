// A page margin and a resolution as a person types them, in the window or on the command line.
#include "PageOptionTexts.h"

#include "PageOptions.h"

#include <cerrno>
#include <cstdlib>

bool ParseMarginMm(const std::string& text, double& marginMm)
{
    const char* start = text.c_str();
    char* end = nullptr;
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

bool ParseDpi(const std::string& text, int& dpi)
{
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos || last - first + 1 > 4)
        return false;
    int value = 0;
    for (size_t i = first; i <= last; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    if (!IsDpiInRange(value))
        return false;
    dpi = value;
    return true;
}
