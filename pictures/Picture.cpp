// Every kind of picture proved by its own reader, chosen by the bytes.
#include "Picture.h"

#include "BmpReader.h"
#include "GifReader.h"
#include "JpegPicture.h"
#include "PngReader.h"
#include "TiffReader.h"

namespace {

using Prover = PictureVerdict (*)(const unsigned char*, size_t, const std::atomic<bool>*, ProvenPicture*, RowSink*,
                                  PageStreams);
using MemoryOf = unsigned long long (*)(const unsigned char*, size_t);

struct Reader {
    PictureKind kind;
    Prover prove;
    MemoryOf memory;
};

// The kinds a reader proves; any other kind is refused (a kind the PDF cannot carry unchanged, or
// none known).
const Reader kReaders[] = {
    {PictureKind::Jpeg,
     // A JPEG's page is the file as it is: nothing to make.
     [](const unsigned char* data, size_t size, const std::atomic<bool>* stop, ProvenPicture* out, RowSink*,
        PageStreams) { return ProveJpeg(data, size, stop, out); },
     JpegProvingMemory},
    {PictureKind::Png, ProvePng, PngProvingMemory},
    // ProvePicture proves a TIFF itself, with its helpers.
    {PictureKind::Tiff,
     [](const unsigned char* data, size_t size, const std::atomic<bool>* stop, ProvenPicture* out, RowSink* rows,
        PageStreams streams) { return ProveTiff(data, size, stop, out, rows, nullptr, streams); },
     TiffProvingMemory},
    {PictureKind::Gif, ProveGif, GifProvingMemory},
    {PictureKind::Bmp, ProveBmp, BmpProvingMemory},
};

const Reader* ReaderOf(PictureKind kind)
{
    for (const Reader& reader : kReaders)
        if (reader.kind == kind)
            return &reader;
    return nullptr;
}

}  // namespace

PictureVerdict ProvePicture(const unsigned char* data, size_t size, const std::atomic<bool>* stop,
                            ProvenPicture* out)
{
    return ProvePicture(data, size, stop, out, nullptr);
}

PictureVerdict ProvePicture(const unsigned char* data, size_t size, const std::atomic<bool>* stop,
                            ProvenPicture* out, RowSink* rows, IProofHelpers* helpers, PageStreams streams)
{
    const PictureKind kind = KindOf(data, size);
    // Only a TIFF has pages to share.
    if (kind == PictureKind::Tiff)
        return ProveTiff(data, size, stop, out, rows, helpers, streams);
    if (const Reader* reader = ReaderOf(kind))
        return reader->prove(data, size, stop, out, rows, streams);
    *out = ProvenPicture();
    out->kind = kind;
    return kind == PictureKind::Unknown ? PictureVerdict::NotAPicture : PictureVerdict::NotCarriable;
}

unsigned long long ProvingMemoryOf(const unsigned char* data, size_t size)
{
    const Reader* reader = ReaderOf(KindOf(data, size));
    return reader ? reader->memory(data, size) : 0;
}
