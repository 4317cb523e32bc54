// The title a PDF gets when the user typed none.
#include "DocumentTitle.h"

#include "PathParts.h"

#include <cstring>

std::string TitleFromOutput(const std::string& outputPath)
{
    std::string name = SplitPath(outputPath).name;
    if (name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".pdf") == 0)
        name.erase(name.size() - 4);
    return name;
}
