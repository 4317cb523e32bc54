// The early look: the proof the engine will make, with every kind's rows averaged into the thumbnail
// as they pass (a JPEG's at the inspection's reduced scale, or the camera's own thumbnail when it
// fits) and the pages' streams left unmade: the look writes nothing.
#include "PictureLook.h"

#include "ExifThumbnail.h"
#include "JpegDecoder.h"
#include "JpegPicture.h"
#include "Picture.h"
#include "SystemPath.h"
#include "ThumbnailRows.h"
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
    ThumbnailRows rows(box);
    JpegPreview preview{box, &rows};
    JpegFacts small = {};
    if (InspectJpeg(exif.data, exif.size, nullptr, &small, &preview) != JpegVerdict::Decoded ||
        std::max(small.width, small.height) < box || !HasShapeOf(small.width, small.height, width, height))
        return {};
    return rows.Take();
}

}  // namespace

PictureLook LookAtBytes(const unsigned char* data, size_t size, unsigned box, const std::atomic<bool>* stop)
{
    PictureLook look;
    ProvenPicture proven;
    PictureVerdict verdict;
    if (KindOf(data, size) == PictureKind::Jpeg) {
        // Without the camera's thumbnail, the inspection hands its reduced rows over for one.
        look.thumbnail = ThumbnailFromExif(data, size, box);
        ThumbnailRows rows(box);
        JpegPreview preview{box, &rows};
        const bool keepRows = look.thumbnail.Empty();
        verdict = ProveJpegKeepingRows(data, size, stop, &proven, keepRows ? &preview : nullptr);
        if (verdict == PictureVerdict::Proven && keepRows)
            look.thumbnail = rows.Take();
    } else {
        // Other kinds' readers hand their rows over as they prove them.
        ThumbnailRows rows(box);
        verdict = ProvePicture(data, size, stop, &proven, &rows, nullptr, PageStreams::NotMade);
        if (verdict == PictureVerdict::Proven)
            look.thumbnail = rows.Take();
    }
    // Out of memory says nothing of the picture: alone, in the run, it may pass.
    if (verdict == PictureVerdict::Stopped || verdict == PictureVerdict::OutOfMemory)
        return PictureLook{};
    if (verdict != PictureVerdict::Proven)
        look.thumbnail = Thumbnail{};
    look.checked = true;
    look.problem = ProblemOfVerdict(verdict);
    look.pages = static_cast<int>(proven.pages.size());
    if (!proven.pages.empty())
        look.orientation = proven.pages.front().orientation;
    look.kind = proven.kind;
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
