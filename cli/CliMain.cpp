// quillbay-cli's entry: the arguments arrive wide, whatever the code page, and become the
// program's 8-bit text.
#include "CliRun.h"
#include "CliTexts.h"
#include "ConsoleStream.h"
#include "ExitCodes.h"
#include "SystemPath.h"

#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        bool lossy = false;
        arguments.push_back(NarrowFromWide(argv[i], &lossy));
        if (lossy) {
            // Only where the system ignored the manifest's UTF-8 (before Windows 10 1903).
            ConsoleStream(STD_ERROR_HANDLE)
                .WriteLine(MessageLine("argument " + std::to_string(i) + " (\"" + arguments.back() + "\")" +
                                       " holds characters this system's code page cannot hold; "
                                       "rename the file, or use Windows 10 version 1903 or later"));
            return kExitBadArguments;
        }
    }
    return RunCommandLine(arguments);
}
