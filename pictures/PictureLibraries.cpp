// The versions the libraries report themselves, so that the text follows the build.
#include "PictureLibraries.h"

#include <cstdio>
#include <cstring>

#include <gif_lib.h>
#include <jpeglib.h>
#include <libdeflate.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

namespace {

// libtiff's text is "LIBTIFF, Version 4.5.0" and a copyright after it.
std::string TiffVersion()
{
    const char* text = TIFFGetVersion();
    const char* version = std::strstr(text, "Version ");
    if (version == nullptr) return text;
    version += std::strlen("Version ");
    return std::string(version, std::strcspn(version, " \r\n"));
}

}  // namespace

std::string PictureLibraryVersions()
{
    char jpeg[32], gif[32];
    const int jpegNumber = LIBJPEG_TURBO_VERSION_NUMBER;  // 2001005 for 2.1.5
    std::snprintf(jpeg, sizeof jpeg, "%d.%d.%d", jpegNumber / 1000000, jpegNumber / 1000 % 1000, jpegNumber % 1000);
    std::snprintf(gif, sizeof gif, "%d.%d.%d", GIFLIB_MAJOR, GIFLIB_MINOR, GIFLIB_RELEASE);
    return std::string("libjpeg-turbo ") + jpeg + ", zlib " + zlibVersion() +
           ", libpng " + png_get_libpng_ver(nullptr) + ", libtiff " + TiffVersion() + ", giflib " + gif +
           ", libdeflate " LIBDEFLATE_VERSION_STRING;
}
