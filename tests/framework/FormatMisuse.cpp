// Not part of any suite: compiled once per misuse by the format_misuse tests, each of which passes
// only when the build's flags turn that misuse into a compile error.
#include "CString.h"

void Misuse(CString& text, const CString& path, LPCTSTR pszFromOutside)
{
#if defined(CSTRING_ARGUMENT)
    text.Format("Image load error! : %s", path);
#elif defined(FORMAT_FROM_OUTSIDE)
    text.Format(pszFromOutside);
#elif defined(FORMAT_FROM_OUTSIDE_WITH_ARGUMENTS)
    text.Format(pszFromOutside, 1);
#endif
    (void)text, (void)path, (void)pszFromOutside;
}
