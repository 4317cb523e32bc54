// The paths the program was started with: quillbay.exe a.jpg b.jpg, Explorer's entry, files dropped
// on its icon. There are no options: every argument is a file or folder.
#pragma once
#include <string>
#include <vector>

// The arguments after the program's own name, as full paths (relative ones are taken from the
// current folder, as the shell gives them).
std::vector<std::wstring> WidePathsFromCommandLine(const wchar_t* commandLine);
// The paths in the program's 8-bit text. A name with no form in it (a Windows that ignored the
// manifest's UTF-8, a lone surrogate) is left out and added to *pUnnamed.
std::vector<std::string> NarrowGivenPaths(const std::vector<std::wstring>& paths, int* pUnnamed);
// Both at once, *pUnnamed counted from 0: what the window opens with.
std::vector<std::string> PathsFromCommandLine(const wchar_t* commandLine, int* pUnnamed = nullptr);
