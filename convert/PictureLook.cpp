// The early look: the inspection the engine will make, with its reduced decode kept for the
// thumbnail (or the camera's own thumbnail when it fits).
#include "PictureLook.h"

#include "ExifOrientation.h"
#include "ExifThumbnail.h"
#include "JpegDecoder.h"
#include "Picture.h"
#include "SystemPath.h"
#include "VerdictProblem.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// The camera's thumbnail, when it has the picture's shape and is large enough for the square.
Thumbnail ThumbnailFromExif(const unsigned char* data, size_t size, unsigned box)
{
    unsigned width = 0, height = 0;
    const ExifThumbnailBytes exif = FindExifThumbnail(data, size);
    if (!exif.data || !JpegFrameSize(data, size, &width, &height))
        return {};
    JpegPreview preview;
    preview.longestSide = box;
    JpegFacts small = {};
    if (InspectJpeg(exif.data, exif.size, nullptr, &small, &preview) != JpegVerdict::Decoded ||
        std::max(small.width, small.height) < box || !HasShapeOf(small.width, small.height, width, height))
        return {};
    return ThumbnailFromPixels(preview.pixels.data(), preview.width, preview.height, preview.components,
                               small.hasAdobeMarker, box);
}

PictureLook LookAtJpeg(const unsigned char* data, size_t size, unsigned box, const std::atomic<bool>* stop)
{
    PictureLook look;
    look.orientation = ReadExifOrientation(data, size);
    look.thumbnail = ThumbnailFromExif(data, size, box);
    // Without the camera's thumbnail, the inspection keeps its reduced rows for one.
    JpegFacts facts = {};
    JpegPreview preview;
    preview.longestSide = box;
    const bool keepRows = look.thumbnail.Empty();
    const JpegVerdict verdict = InspectJpeg(data, size, stop, &facts, keepRows ? &preview : nullptr);
    // Out of memory says nothing of the picture: alone, in the run, it may pass.
    if (verdict == JpegVerdict::Stopped || verdict == JpegVerdict::OutOfMemory)
        return PictureLook{};
    if (verdict != JpegVerdict::Decoded)
        look.thumbnail = Thumbnail{};
    else if (keepRows)
        look.thumbnail = ThumbnailFromPixels(preview.pixels.data(), preview.width, preview.height, preview.components,
                                             facts.hasAdobeMarker, box);
    look.checked = true;
    look.problem = ProblemOfVerdict(verdict);
    look.pages = verdict == JpegVerdict::Decoded ? 1 : 0;
    return look;
}

}  // namespace

PictureLook LookAtBytes(const unsigned char* data, size_t size, unsigned box, const std::atomic<bool>* stop)
{
    const PictureKind kind = KindOf(data, size);
    PictureLook look;
    if (kind == PictureKind::Jpeg)
        look = LookAtJpeg(data, size, box, stop);
    else {
        // The engine takes JPEG pictures only, for now.
        look.checked = true;
        look.problem = ConvertProblem::NotJpeg;
    }
    if (kind != PictureKind::Unknown)
        look.kind = KindName(kind);
    return look;
}

PictureLook LookAtPicture(const std::string& path, unsigned box, const std::atomic<bool>* stop)
{
    PictureLook look;
    HANDLE file = OpenFileHandle(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        look.checked = true;
        look.problem = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ConvertProblem::NotFound
                                                                                       : ConvertProblem::CannotRead;
        return look;
    }
    // A pipe or a device tells nothing of its data until it is read, and a read may wait on it for
    // good: the run reads those.
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        return look;
    }
    LARGE_INTEGER length = {};
    std::unique_ptr<unsigned char[]> bytes;
    size_t size = 0;
    bool read = false;
    if (::GetFileSizeEx(file, &length) && static_cast<unsigned long long>(length.QuadPart) <= kLargestLookedAt) {
        size = static_cast<size_t>(length.QuadPart);
        bytes.reset(new (std::nothrow) unsigned char[size + 1]);
        if (!bytes) {  // no memory for it now: the run reads it
            ::CloseHandle(file);
            return look;
        }
        read = true;
        // In pieces, so that a stop is seen between them.
        const DWORD kPiece = 4u << 20;
        for (size_t done = 0; read && done < size;) {
            if (stop && stop->load(std::memory_order_relaxed))
                read = false;
            DWORD got = 0;
            const DWORD want = static_cast<DWORD>(std::min<size_t>(kPiece, size - done));
            if (read && (!::ReadFile(file, bytes.get() + done, want, &got, nullptr) || got == 0))
                read = false;
            done += got;
        }
    }
    const bool tooLarge = static_cast<unsigned long long>(length.QuadPart) > kLargestLookedAt;
    ::CloseHandle(file);
    if (tooLarge || (stop && stop->load()))
        return look;
    if (!read) {
        look.checked = true;
        look.problem = ConvertProblem::CannotRead;
        return look;
    }
    return LookAtBytes(bytes.get(), size, box, stop);
}
