// The picture libraries built into the program, with their versions: for --version and bug reports.
#pragma once
#include <string>

// "libjpeg-turbo 2.1.5, zlib 1.2.13, ..." as linked, one line without an ending.
std::string PictureLibraryVersions();
