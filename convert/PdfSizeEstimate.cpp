// What a job's PDF comes to at least, from its pictures' sizes on disk.
#include "PdfSizeEstimate.h"

#include "TemporaryOutput.h"

namespace {

// A page's own objects and its share of the closing sections come to well under this.
constexpr unsigned long long kBytesBesideEachPicture = 1024;
// The header, the catalog, the properties in both forms and the trailer.
constexpr unsigned long long kBytesOfTheDocument = 16 << 10;
// The stop is looked at between files: a few thousand sizes take a fraction of a second.
constexpr size_t kFilesBetweenStopChecks = 256;

}  // namespace

bool EstimatePdfBytes(const std::vector<std::string>& paths, const std::atomic<bool>& stop,
                      unsigned long long* bytes)
{
    unsigned long long total = kBytesOfTheDocument;
    for (size_t k = 0; k < paths.size(); ++k) {
        if (k % kFilesBetweenStopChecks == 0 && stop)
            return false;
        total += FileSizeOf(paths[k]) + kBytesBesideEachPicture;
    }
    *bytes = total;
    return true;
}
