// quillbay-cli's own texts: the help, the version line and the words around a problem. The
// conversion's states and problems come from the engine's texts.
#pragma once
#include <string>

std::string HelpText();
std::string VersionText();
// One line on standard error: every line the program writes there starts with its name.
std::string MessageLine(const std::string& problem);
// Added after a problem with the arguments.
std::string HelpHint();
