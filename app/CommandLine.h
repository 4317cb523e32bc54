// The paths the program was started with: quillbay.exe a.jpg b.jpg, Send To, files dropped on its
// icon. There are no options: every argument is a file or folder.
#pragma once
#include <string>
#include <vector>

// The arguments after the program's own name, as full paths in the program's 8-bit text (relative
// ones are taken from the current folder, as the shell gives them). A name with no form in that text
// (a Windows that ignored the manifest's UTF-8, a lone surrogate) is left out and counted in pUnnamed.
std::vector<std::string> PathsFromCommandLine(const wchar_t* commandLine, int* pUnnamed = nullptr);
