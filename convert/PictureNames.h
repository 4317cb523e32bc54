// Which file names are pictures: the extensions of the picture kinds Quillbay takes, in one place
// for folders, wildcards and the window's additions.
#pragma once
#include <string>

// Whether the name ends in one of the pictures' extensions, in any case.
bool IsPictureName(const wchar_t* name);
bool IsPictureName(const std::string& name);

// The extensions for a message: ".jpg, .jpeg, ... or .dib".
std::string PictureExtensionsText();
