// A picture file proved whole, and the pages it becomes: what every kind's reader gives the engine.
// The kinds are told by the bytes, never by the name. Any number of threads may prove pictures at
// once; nothing here touches a window or a file (the bytes are the file as read once, in memory).
#pragma once
#include "PdfImage.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class PictureKind {
    Unknown,  // none we know of: text, an empty file, anything else
    Jpeg,
    Png,
    Tiff,
    Gif,
    Bmp,
    // Known, and refused: a PDF cannot carry them unchanged.
    WebP,
    Heif,
    Avif,
    JpegXl,
    Jpeg2000,
    CameraRaw,
};

// From the first bytes (a dozen are enough for every kind).
PictureKind KindOf(const unsigned char* data, size_t size);
// "JPEG", "PNG", "TIFF", "GIF", "BMP", "WebP", "HEIC/HEIF", "AVIF", "JPEG XL", "JPEG 2000", "camera RAW".
const char* KindName(PictureKind kind);

enum class PictureVerdict {
    Proven,
    NotAPicture,    // PictureKind::Unknown
    NotCarriable,   // a kind, or a variant of a kind, the PDF cannot carry (WebP..., 12-bit JPEG...)
    NoPictureData,  // a header and no picture after it
    Incomplete,     // the picture data ends early
    Damaged,        // a CRC, a code, a strip, a scan that does not decode as it must
    TooLarge,       // more than a proof may spend: its size, its memory or its work (decoding bombs)
    OutOfMemory,    // the system had no memory; alone, the picture may pass
    Stopped,        // the stop flag was set
};

// One page of a picture (a TIFF may have several).
struct PicturePage {
    PdfImage image;
    PdfImage softMask;    // used when hasSoftMask: image.softMask points to it once the page is final
    bool hasSoftMask = false;
    int orientation = 1;  // Exif's 1 to 8, from Exif, eXIf or a TIFF Orientation tag
    double xDpi = 0;      // the resolution the file records; 0 for none
    double yDpi = 0;
};

// Things the user is told that do not refuse the picture.
enum class PictureNote {
    ProfileLeftOut,     // an ICC profile that contradicts the picture was not used
    FirstFrameOnly,     // an animated GIF: only its first frame is a page
};

struct ProvenPicture {
    PictureKind kind = PictureKind::Unknown;
    std::vector<PicturePage> pages;
    std::vector<PictureNote> notes;
    // Bytes the pages' streams point into beside the file's own: what was decoded and compressed
    // again, joined profiles, palettes.
    std::vector<std::unique_ptr<unsigned char[]>> buffers;
    unsigned long long heldBytes = 0;  // the size of buffers, for the engine's memory budget
};

// Threads that may share a proof's work: the pages of a multi-page TIFF are proved side by side by
// the thread proving it and any that join.
class IProofHelpers {
public:
    // Runs work on this thread, and on idle threads that join while it runs; returns once it has
    // returned here and on every thread that joined. work returns when nothing is left for it.
    virtual void Share(const std::function<void()>& work) = 0;

protected:
    ~IProofHelpers() = default;
};

// Proves the picture from its bytes: decoded in full, row by row, within the bounds on size, memory
// and work. The pages are filled only when the verdict is Proven; its pages point into data and into its
// own buffers, so both must outlive the page's writing. out->kind is set whatever the verdict, so
// that a refusal can name the kind. stop, when given, ends a proof within 0.1 s.
PictureVerdict ProvePicture(const unsigned char* data, size_t size, const std::atomic<bool>* stop,
                            ProvenPicture* out);

// Whether a proof makes its pages' streams: what is decoded and written again (compressed), for
// the engine. A look that writes nothing (the window's early look) leaves them unmade: the same
// verdict, pages, notes and rows, for the decoding alone, holding no stream's buffer. Making a
// stream refuses a picture for want of memory only, so the verdict is the same both ways but for
// OutOfMemory.
enum class PageStreams {
    Made,
    NotMade,  // a stream that would be made is left empty: the pages cannot be written
};

class RowSink;
// The same, handing the first page's rows to rows as they are decoded (for a thumbnail: PNG, TIFF,
// GIF and BMP; a JPEG hands its reduced rows over through ProveJpegKeepingRows and JpegPreview).
// helpers, when given, may share the work.
PictureVerdict ProvePicture(const unsigned char* data, size_t size, const std::atomic<bool>* stop,
                            ProvenPicture* out, RowSink* rows, IProofHelpers* helpers = nullptr,
                            PageStreams streams = PageStreams::Made);

// The most a proof of these bytes can hold at once (decoders, rows, the compressed copy), worked out
// from the header, for the engine's memory budget; 0 when no header can be read.
unsigned long long ProvingMemoryOf(const unsigned char* data, size_t size);
