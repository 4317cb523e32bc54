// Names in every script and a path past MAX_PATH through a whole run: each picture is read, inspected
// and copied under its own name, and the PDF, itself under a non-Latin name, holds them in order.
#include "ConvertEngine.h"
#include "FileBytes.h"
#include "HostTools.h"
#include "PdfChecks.h"
#include "SystemPath.h"
#include "TempDir.h"
#include "WideFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

class Ignore : public IConvertObserver {
public:
    void OnConvertEvent(const ConvertEvent&) override {}
};

TEST(NamesRun, PicturesNamedInEveryScriptBecomeTheirPagesInOrder)
{
    const std::wstring names[] = {
        L"\u0424\u043e\u0442\u043e.jpg",         // Cyrillic
        L"\u03a6\u03c9\u03c4\u03bf.jpg",         // Greek
        L"\u0635\u0648\u0631\u0629.jpg",         // Arabic
        L"\u5199\u771f.jpg",                     // CJK
        L"\U0001F4F7.jpg",                       // an emoji, a surrogate pair in UTF-16
        L"e\u0301te\u0301.jpg",                  // combining accents
        L"why\uff1f.jpg",                        // '?' itself is not allowed: the full-width one is
        L"caf\u00e9.jpg",                        // in the ANSI code pages too
    };
    const std::string pictures[] = {FixturePath("red.jpg"), FixturePath("blue.jpg"), FixturePath("rgb-13x7.jpg")};

    TempDir dir;
    std::vector<std::string> paths;
    for (const std::wstring& name : names)
        paths.push_back(dir.Path(NarrowFromWide(name.c_str())));
    const std::string deep = dir.Path(std::string(120, 'd'));
    ASSERT_TRUE(MakeFolder(deep));
    paths.push_back(deep + "\\" + std::string(180, 'n') + ".jpg");
    ASSERT_GT(paths.back().size(), 300u);

    ConvertJob job;
    for (size_t i = 0; i < paths.size(); ++i) {
        ASSERT_TRUE(WriteFileBytes(paths[i], ReadFileBytes(pictures[i % 3]))) << paths[i];
        job.paths.push_back(paths[i]);
    }
    job.outputPath = dir.Path(NarrowFromWide(L"\u0410\u043b\u044c\u0431\u043e\u043c \u5199\u771f.pdf"));

    std::atomic<bool> stop{false};
    Ignore ignore;
    ASSERT_EQ(CConvertEngine(2).Run(job, stop, ignore), ConvertState::Done);

    const std::vector<ImageStream> images = ImageStreams(ReadFileBytes(job.outputPath));
    ASSERT_EQ(images.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(images[i].bytes, ReadFileBytes(paths[i])) << "page " << i + 1 << ", " << paths[i];
    EXPECT_EQ(QpdfFaults(job.outputPath), "");
}

}  // namespace
