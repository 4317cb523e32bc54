// What the user reads about names this Windows cannot give the program.
#include "NameTexts.h"

#include <windows.h>

#include <string>

namespace {

// A box with thousands of lines would not fit on the screen.
const size_t kNamesShown = 10;

}  // namespace

const char* const kOldCodePageNotice =
    "Only names in this Windows' own script can be added. Others need Windows 10 version 1903 or later.";

std::wstring UnusableNamesMessage(const wchar_t* what, const std::vector<std::wstring>& names)
{
    std::wstring text = what;
    text += L", because this Windows cannot pass their names to Quillbay:\n\n";
    for (size_t i = 0; i < names.size() && i < kNamesShown; ++i)
        text += names[i] + L"\n";
    if (names.size() > kNamesShown)
        text += L"and " + std::to_wstring(names.size() - kNamesShown) + L" more\n";
    // Under UTF-8 every valid name has its form: only a name with a lone surrogate is left out.
    if (::GetACP() == CP_UTF8)
        text += L"\nThese names are not valid Unicode. Rename the files, then try again.";
    else
        text += L"\nNames in other scripts than this Windows' own need Windows 10 version 1903 or later. "
                L"Rename the files with letters of this Windows' language, or use a newer Windows.";
    return text;
}
