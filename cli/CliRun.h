// One run of quillbay-cli from its arguments to its exit code.
#pragma once
#include <string>
#include <vector>

// arguments: without the program's name, in the process code page. Writes to the standard streams.
int RunCommandLine(const std::vector<std::string>& arguments);
