// A page margin as a person types it, in the window or on the command line.
#include "MarginText.h"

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
