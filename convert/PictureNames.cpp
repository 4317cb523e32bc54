// Which file names are pictures.
#include "PictureNames.h"

#include "SystemPath.h"

#include <cwchar>

namespace {

// Tests a name's ending against one table of extensions and spells out the same table for
// messages, so an entry added here changes both.
const wchar_t* const kPictureExtensions[] = {
    L".jpg", L".jpeg", L".jpe", L".jfif", L".png", L".tif", L".tiff", L".gif", L".bmp", L".dib",
};

bool EndsWithIgnoringCase(const wchar_t* name, const wchar_t* ending)
{
    const size_t nameLength = wcslen(name);
    const size_t endingLength = wcslen(ending);
    // The length test comes first, since a shorter name would put the pointer before its start.
    // For "a.jpg" and ".jpg", 5 - 4 compares from index 1.
    return nameLength >= endingLength && _wcsicmp(name + nameLength - endingLength, ending) == 0;
}

}  // namespace

bool IsPictureName(const wchar_t* name)
{
    for (const wchar_t* extension : kPictureExtensions) {
        if (EndsWithIgnoringCase(name, extension))
            return true;
    }
    return false;
}

bool IsPictureName(const std::string& name)
{
    return IsPictureName(WideFromNarrow(name.c_str()).c_str());
}

std::string PictureExtensionsText()
{
    std::string text;
    const size_t count = sizeof kPictureExtensions / sizeof kPictureExtensions[0];
    for (size_t at = 0; at < count; ++at) {
        // With ten entries, at 9 gets " or ", 1 to 8 get a comma.
        if (at > 0)
            text += at + 1 == count ? " or " : ", ";
        text += NarrowFromWide(kPictureExtensions[at]);
    }
    return text;
}
