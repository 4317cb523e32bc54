// Every kind of picture proved by its own reader, chosen by the bytes.
#include "Picture.h"

#include "BmpReader.h"
#include "GifReader.h"
#include "JpegPicture.h"
#include "PngReader.h"
#include "TiffReader.h"

namespace {

using Prover = PictureVerdict (*)(const unsigned char*, size_t, const std::atomic<bool>*, ProvenPicture*);
using MemoryOf = unsigned long long (*)(const unsigned char*, size_t);

struct Reader {
    PictureKind kind;
    Prover prove;
    MemoryOf memory;
};

// A TIFF proved without helpers; ProvePicture gives its own to a TIFF.
PictureVerdict ProveTiffAlone(const unsigned char* data, size_t size, const std::atomic<bool>* stop, ProvenPicture* out)
{
    return ProveTiff(data, size, stop, out);
}

// The kinds a reader proves; any other kind is refused (a kind the PDF cannot carry unchanged, or
// none known).
const Reader kReaders[] = {
    {PictureKind::Jpeg, ProveJpeg, JpegProvingMemory},
    {PictureKind::Png, ProvePng, PngProvingMemory},
    {PictureKind::Tiff, ProveTiffAlone, TiffProvingMemory},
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
                            ProvenPicture* out, IProofHelpers* helpers)
{
    const PictureKind kind = KindOf(data, size);
    // Only a TIFF has pages to share.
    if (kind == PictureKind::Tiff)
        return ProveTiff(data, size, stop, out, helpers);
    if (const Reader* reader = ReaderOf(kind))
        return reader->prove(data, size, stop, out);
    *out = ProvenPicture();
    out->kind = kind;
    return kind == PictureKind::Unknown ? PictureVerdict::NotAPicture : PictureVerdict::NotCarriable;
}

unsigned long long ProvingMemoryOf(const unsigned char* data, size_t size)
{
    const Reader* reader = ReaderOf(KindOf(data, size));
    return reader ? reader->memory(data, size) : 0;
}
