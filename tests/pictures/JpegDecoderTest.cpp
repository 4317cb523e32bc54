// The JPEG inspection from memory over made fixtures and damaged copies of them, held against a
// full-size decode of the same bytes; stopping it, several threads at once, and its memory.
#include "FileBytes.h"
#include "HostTools.h"
#include "JpegDecoder.h"
#include "JpegEdits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

const char* NameOf(JpegVerdict verdict)
{
    static const char* const kNames[] = {"Decoded", "NotJpeg",      "NoPictureData", "Incomplete", "Damaged",
                                         "NotCarriable", "TooLarge", "OutOfMemory", "Stopped"};
    return kNames[static_cast<int>(verdict)];
}

struct Expected {
    JpegVerdict verdict;
    unsigned width;
    unsigned height;
    int components;
    bool adobe;
};

Expected Refused(JpegVerdict verdict)
{
    return {verdict, 0, 0, 0, false};
}

const Expected kRgb96x64 = {JpegVerdict::Decoded, 96, 64, 3, false};
const Expected kGrey96x64 = {JpegVerdict::Decoded, 96, 64, 1, false};
const Expected kCmykPlain = {JpegVerdict::Decoded, 96, 64, 4, false};

struct Sample {
    std::string name;
    std::string bytes;
    Expected expected;
};

JpegVerdict Inspect(const std::string& bytes, JpegFacts* facts, const std::atomic<bool>* stop = nullptr)
{
    return InspectJpeg(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), stop, facts);
}

unsigned long long MemoryOf(const std::string& bytes)
{
    return InspectionMemoryOf(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Inspects the bytes and checks the verdict and facts, and that the engine's estimate of the
// decoder's memory was not short. A plain full-size decode of the same bytes as a file must decide
// the same: the inspection's smaller output and skipped rows miss nothing. The bounds hold for the
// inspection only (a plain decode would spend what they spare), so TooLarge is not compared.
void ExpectInspection(const std::string& bytes, const Expected& expected)
{
    JpegFacts facts = {};
    const JpegVerdict verdict = Inspect(bytes, &facts);
    ASSERT_STREQ(NameOf(expected.verdict), NameOf(verdict));
    if (verdict == JpegVerdict::Decoded) {
        EXPECT_EQ(expected.width, facts.width);
        EXPECT_EQ(expected.height, facts.height);
        EXPECT_EQ(expected.components, facts.components);
        EXPECT_EQ(expected.adobe, facts.hasAdobeMarker);
        EXPECT_LE(facts.decoderBytes, MemoryOf(bytes));
    }
    if (verdict == JpegVerdict::TooLarge)
        return;

    JpegFacts full = {};
    const JpegVerdict fullVerdict = DecodeJpeg(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                               JpegDecodeMode::PlainFullSize, nullptr, &full);
    EXPECT_STREQ(NameOf(verdict), NameOf(fullVerdict)) << "the full-size decode decided otherwise";
    if (verdict == JpegVerdict::Decoded) {
        EXPECT_EQ(facts.width, full.width);
        EXPECT_EQ(facts.components, full.components);
        EXPECT_EQ(facts.hasAdobeMarker, full.hasAdobeMarker);
    }
}

std::vector<Sample> FixtureSamples()
{
    const struct {
        const char* file;
        Expected expected;
    } fixtures[] = {
        {"rgb-baseline.jpg", kRgb96x64},
        {"rgb-444.jpg", kRgb96x64},
        // Each chroma layout takes its own way through the rows the inspection skips.
        {"rgb-422.jpg", kRgb96x64},
        {"rgb-440.jpg", kRgb96x64},
        {"rgb-411.jpg", kRgb96x64},
        {"rgb-progressive.jpg", kRgb96x64},
        {"rgb-restart.jpg", kRgb96x64},
        {"rgb-optimized.jpg", kRgb96x64},
        {"grey-baseline.jpg", kGrey96x64},
        {"grey-progressive.jpg", kGrey96x64},
        {"rgb-13x7.jpg", {JpegVerdict::Decoded, 13, 7, 3, false}},
        {"rgb-13x7-411.jpg", {JpegVerdict::Decoded, 13, 7, 3, false}},
        {"rgb-1x1.jpg", {JpegVerdict::Decoded, 1, 1, 3, false}},
        // As many scans as libjpeg's own scan scripts allow.
        {"rgb-98-scans.jpg", kRgb96x64},
        {"cmyk-adobe.jpg", {JpegVerdict::Decoded, 96, 64, 4, true}},
        {"exif-rotated.jpg", kRgb96x64},
        {"noise-400x300.jpg", {JpegVerdict::Decoded, 400, 300, 3, false}},
        // PDF readers cannot decode arithmetic coding under the DCT filter.
        {"rgb-arithmetic.jpg", Refused(JpegVerdict::NotCarriable)},
        {"png-named.jpg", Refused(JpegVerdict::NotJpeg)},
        {"bmp-named.jpg", Refused(JpegVerdict::NotJpeg)},
        {"text-named.jpg", Refused(JpegVerdict::NotJpeg)},
        {"empty.jpg", Refused(JpegVerdict::NotJpeg)},
    };
    std::vector<Sample> samples;
    for (const auto& fixture : fixtures)
        samples.push_back({fixture.file, ReadFileBytes(FixturePath(fixture.file)), fixture.expected});
    return samples;
}

// Where in the scan data damage goes: past the first third, off any 0xFF and its stuffed zero.
size_t InsideFirstScan(const std::string& jpeg)
{
    const size_t scan = FindScan(jpeg, 1);
    size_t at = scan + SegmentSize(jpeg, scan) + (jpeg.size() - scan) / 3;
    while (jpeg[at - 1] == '\xFF' || jpeg[at] == '\0')
        ++at;
    return at;
}

void CutInFirstScan(std::string* jpeg)
{
    jpeg->resize(InsideFirstScan(*jpeg));
}

void Insert(std::string* jpeg, size_t at, const std::string& bytes)
{
    ASSERT_NE(std::string::npos, at);
    jpeg->insert(at, bytes);
}

const std::string kStrayBytes("\x12\x34\x56\x78\x9A", 5);

std::vector<Sample> DamagedSamples()
{
    const struct {
        const char* name;
        const char* base;
        std::function<void(std::string*)> damage;
        Expected expected;
    } cases[] = {
        // Data that ends early: grey or white where it is missing.
        {"cut in the middle of the scan", "rgb-baseline.jpg", CutInFirstScan, Refused(JpegVerdict::Incomplete)},
        {"4:2:2 cut in the middle of the scan", "rgb-422.jpg", CutInFirstScan, Refused(JpegVerdict::Incomplete)},
        {"the first 20 KB of a larger photo", "noise-400x300.jpg", [](std::string* j) { j->resize(20000); },
         Refused(JpegVerdict::Incomplete)},
        {"progressive cut in its last scan", "rgb-progressive.jpg", [](std::string* j) { j->resize(j->size() - 20); },
         Refused(JpegVerdict::Incomplete)},
        {"progressive cut between two scans", "rgb-progressive.jpg",
         [](std::string* j) { j->resize(FindScan(*j, 4)); }, Refused(JpegVerdict::Incomplete)},
        // Nothing is missing but the end marker.
        {"baseline without its end marker", "rgb-baseline.jpg", [](std::string* j) { j->resize(j->size() - 2); },
         kRgb96x64},
        {"progressive without its end marker", "rgb-progressive.jpg",
         [](std::string* j) { j->resize(j->size() - 2); }, kRgb96x64},

        // A header and no picture.
        {"start and end markers only", "rgb-baseline.jpg", [](std::string* j) { *j = "\xFF\xD8\xFF\xD9"; },
         Refused(JpegVerdict::NoPictureData)},
        {"start marker only", "rgb-baseline.jpg", [](std::string* j) { *j = "\xFF\xD8"; },
         Refused(JpegVerdict::NoPictureData)},
        {"header cut before its tables end", "rgb-baseline.jpg",
         [](std::string* j) { j->resize(FindMarker(*j, 0xC4) + 10); }, Refused(JpegVerdict::NoPictureData)},
        {"a baseline header claiming 20000 x 15000, nothing after it", "grey-baseline.jpg",
         [](std::string* j) {
             *j = HeaderOnly(*j);
             SetFrameSize(j, 20000, 15000);
         },
         Refused(JpegVerdict::NoPictureData)},
        {"the 148-byte baseline header claiming 20000 x 15000", "rgb-baseline.jpg",
         [](std::string* j) {
             *j = BareBaselineHeader(20000, 15000);
             ASSERT_EQ(148u, j->size());
         },
         Refused(JpegVerdict::NoPictureData)},
        {"a header and the end marker", "rgb-baseline.jpg", [](std::string* j) { *j = HeaderOnly(*j) + "\xFF\xD9"; },
         Refused(JpegVerdict::NoPictureData)},

        // Damage the decoder meets in the scan data.
        {"the end marker inside the scan data", "rgb-baseline.jpg",
         [](std::string* j) { Insert(j, InsideFirstScan(*j), "\xFF\xD9"); }, Refused(JpegVerdict::Damaged)},
        {"a second frame header inside the scan data", "rgb-baseline.jpg",
         [](std::string* j) {
             Insert(j, InsideFirstScan(*j), std::string("\xFF\xC0\x00\x0B\x08\x00\x40\x00\x60\x01\x01\x11\x00", 13));
         },
         Refused(JpegVerdict::Damaged)},
        // Sixteen one bits make no code of any Huffman table.
        {"a bad Huffman code", "rgb-optimized.jpg",
         [](std::string* j) { j->replace(InsideFirstScan(*j), 6, std::string("\xFF\x00\xFF\x00\xFF\x00", 6)); },
         Refused(JpegVerdict::Damaged)},
        // The decoder ended the scan before its data did: it misread it.
        {"padding after the last scan", "rgb-baseline.jpg",
         [](std::string* j) { Insert(j, j->size() - 2, std::string(300, '\0')); }, Refused(JpegVerdict::Damaged)},
        {"padding after the last progressive scan", "rgb-progressive.jpg",
         [](std::string* j) { Insert(j, j->size() - 2, std::string(300, '\0')); }, Refused(JpegVerdict::Damaged)},
        {"stray bytes right after a progressive scan", "rgb-progressive.jpg",
         [](std::string* j) { Insert(j, EndOfScanData(*j, 2), std::string(16, '\x55')); },
         Refused(JpegVerdict::Damaged)},
        {"stray bytes before a restart marker", "rgb-restart.jpg",
         [](std::string* j) { Insert(j, FindRestart(*j, 2), kStrayBytes); }, Refused(JpegVerdict::Damaged)},
        {"a restart marker out of turn", "rgb-restart.jpg",
         [](std::string* j) { (*j)[FindRestart(*j, 2) + 1] = '\xD6'; }, Refused(JpegVerdict::Damaged)},
        {"second scan names a component the frame lacks", "grey-progressive.jpg",
         [](std::string* j) { (*j)[FindScan(*j, 2) + 5] = 7; }, Refused(JpegVerdict::Damaged)},
        {"quantisation table index out of range", "rgb-baseline.jpg",
         [](std::string* j) { (*j)[FindMarker(*j, 0xDB) + 4] = 0x05; }, Refused(JpegVerdict::Damaged)},
        {"zero height", "rgb-baseline.jpg", [](std::string* j) { SetFrameSize(j, 96, 0); },
         Refused(JpegVerdict::Damaged)},

        // Harmless: nothing of the picture is lost.
        {"stray bytes before an APPn marker", "rgb-baseline.jpg", [](std::string* j) { Insert(j, 2, kStrayBytes); },
         kRgb96x64},
        {"stray bytes before a table", "rgb-baseline.jpg",
         [](std::string* j) { Insert(j, FindMarker(*j, 0xC4), kStrayBytes); }, kRgb96x64},
        {"stray bytes before a table between progressive scans", "rgb-progressive.jpg",
         [](std::string* j) { Insert(j, EndOfScanData(*j, 2) + SegmentSize(*j, EndOfScanData(*j, 2)), kStrayBytes); },
         kRgb96x64},
        {"padding after the end marker", "rgb-restart.jpg", [](std::string* j) { j->append(4096, '\0'); },
         kRgb96x64},
        {"CMYK without its Adobe marker", "cmyk-adobe.jpg", RemoveAdobeMarker, kCmykPlain},
        // The header's facts count: this CMYK is not stored inverted.
        {"Adobe marker after the scan data", "cmyk-adobe.jpg", MoveAdobeMarkerToTheEnd, kCmykPlain},

        // Kinds a PDF page cannot carry.
        {"12-bit precision", "rgb-baseline.jpg", [](std::string* j) { (*j)[FindMarker(*j, 0xC0) + 4] = 12; },
         Refused(JpegVerdict::NotCarriable)},
        {"lossless frame", "rgb-baseline.jpg", [](std::string* j) { (*j)[FindMarker(*j, 0xC0) + 1] = '\xC3'; },
         Refused(JpegVerdict::NotCarriable)},

        // Claims of a size no 32-bit program could hold in full are refused before any decoding.
        {"60000 x 60000 claimed", "rgb-baseline.jpg", [](std::string* j) { SetFrameSize(j, 60000, 60000); },
         Refused(JpegVerdict::TooLarge)},
        {"just over 1 GiB of grey", "grey-baseline.jpg", [](std::string* j) { SetFrameSize(j, 32768, 32769); },
         Refused(JpegVerdict::TooLarge)},
        // 1 GiB of grey may be decoded in full, but progressively it needs a 2 GiB buffer: refused
        // before the buffer is allocated.
        {"progressive 32768 x 32768 grey", "grey-progressive.jpg",
         [](std::string* j) { SetFrameSize(j, 32768, 32768); }, Refused(JpegVerdict::TooLarge)},
        // 300 scans of 375,000 blocks each, in about 55 KB.
        {"a pass over 6000 x 4000 in each of 300 scans", "grey-progressive.jpg",
         [](std::string* j) { *j = CheapScansJpeg(6000, 4000, 300); }, Refused(JpegVerdict::TooLarge)},
    };
    std::vector<Sample> samples;
    for (const auto& c : cases) {
        Sample sample = {c.name, ReadFileBytes(FixturePath(c.base)), c.expected};
        c.damage(&sample.bytes);
        samples.push_back(sample);
    }
    return samples;
}

TEST(JpegInspection, Fixtures)
{
    for (const Sample& sample : FixtureSamples()) {
        SCOPED_TRACE(sample.name);
        ASSERT_FALSE(sample.name != "empty.jpg" && sample.bytes.empty());
        ExpectInspection(sample.bytes, sample.expected);
    }
}

TEST(JpegInspection, DamagedAndHarmlessFaults)
{
    for (const Sample& sample : DamagedSamples()) {
        SCOPED_TRACE(sample.name);
        ExpectInspection(sample.bytes, sample.expected);
    }
}

// A grey progressive picture of 6000 x 4000 whose scans each pass over every block: 190 of them
// stay within the work bound and take a second or more.
std::string SlowJpeg()
{
    return CheapScansJpeg(6000, 4000, 190);
}

// A stop set while the inspection is under way ends it, in a picture of one scan (the rows it
// skips) as in one of many (the scans decoded before any row comes out). Without the stop each
// takes a second or more and passes, so a decoder that missed the flag would say Decoded.
TEST(JpegInspection, StopEndsAnInspectionUnderWay)
{
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"one scan, 20000 x 20000", FlatBaselineJpeg(20000, 20000)},
        {"190 scans", SlowJpeg()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JpegFacts facts = {};
        ASSERT_STREQ("Decoded", NameOf(Inspect(c.bytes, &facts)));
        std::atomic<bool> stop(false);
        JpegVerdict verdict = JpegVerdict::Decoded;
        std::thread inspection([&] {
            JpegFacts stopped = {};
            verdict = Inspect(c.bytes, &stopped, &stop);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        stop = true;
        inspection.join();
        EXPECT_STREQ("Stopped", NameOf(verdict));
    }
}

TEST(JpegInspection, SameVerdictsFromSeveralThreadsAtOnce)
{
    std::vector<Sample> samples = FixtureSamples();
    for (Sample& sample : DamagedSamples())
        if (sample.expected.verdict != JpegVerdict::TooLarge)  // the slowest; bounds are tested above
            samples.push_back(sample);
    // Buffers large enough to be kept, so that the threads take and give back the same ones.
    samples.push_back({"progressive 2000 x 1500", CheapScansJpeg(2000, 1500, 10),
                       {JpegVerdict::Decoded, 2000, 1500, 1, false}});
    samples.push_back({"progressive 1500 x 2400", CheapScansJpeg(1500, 2400, 10),
                       {JpegVerdict::Decoded, 1500, 2400, 1, false}});

    constexpr int kThreads = 4;
    std::vector<std::vector<JpegVerdict>> verdicts(kThreads);
    std::vector<std::vector<unsigned>> widths(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (size_t i = 0; i < samples.size(); ++i) {
                    // Each thread in its own order, so that different pictures meet.
                    const Sample& sample = samples[(i * (t + 1) + round) % samples.size()];
                    JpegFacts facts = {};
                    verdicts[t].push_back(Inspect(sample.bytes, &facts));
                    widths[t].push_back(verdicts[t].back() == JpegVerdict::Decoded ? facts.width : 0);
                }
        });
    for (std::thread& thread : threads)
        thread.join();

    for (int t = 0; t < kThreads; ++t) {
        size_t n = 0;
        for (int round = 0; round < 3; ++round)
            for (size_t i = 0; i < samples.size(); ++i, ++n) {
                const Sample& sample = samples[(i * (t + 1) + round) % samples.size()];
                SCOPED_TRACE(sample.name);
                EXPECT_STREQ(NameOf(sample.expected.verdict), NameOf(verdicts[t][n]));
                EXPECT_EQ(sample.expected.width, widths[t][n]);
            }
    }
}

TEST(JpegInspection, MemoryEstimateFromTheHeader)
{
    const std::string progressive = CheapScansJpeg(6000, 4000, 10);
    JpegFacts facts = {};
    ASSERT_STREQ("Decoded", NameOf(Inspect(progressive, &facts)));
    // Its coefficients alone: 750 x 500 blocks of 128 bytes.
    EXPECT_GE(facts.decoderBytes, 750ull * 500 * 128);
    EXPECT_LE(facts.decoderBytes, MemoryOf(progressive));
    EXPECT_LE(MemoryOf(progressive), facts.decoderBytes + (4ull << 20)) << "the estimate is far from the use";

    EXPECT_EQ(0u, MemoryOf(ReadFileBytes(FixturePath("png-named.jpg"))));
    EXPECT_EQ(0u, MemoryOf("\xFF\xD8\xFF"));
    // Past the bound the decoder refuses before it takes the memory.
    std::string huge = ReadFileBytes(FixturePath("grey-progressive.jpg"));
    SetFrameSize(&huge, 32768, 32768);
    EXPECT_GT(MemoryOf(huge), 0u);
    EXPECT_LE(MemoryOf(huge), static_cast<unsigned long long>(kMaxDecoderMemory));
}

TEST(JpegInspection, TheDecodersLargeBuffersAreKeptForTheNextPicture)
{
    ReleaseKeptDecoderMemory();
    EXPECT_EQ(0u, KeptDecoderMemory());
    const std::string progressive = CheapScansJpeg(6000, 4000, 10);
    JpegFacts facts = {};
    ASSERT_STREQ("Decoded", NameOf(Inspect(progressive, &facts)));
    const unsigned long long kept = KeptDecoderMemory();
    EXPECT_GE(kept, 750ull * 500 * 128);

    // The same picture again takes the kept buffers and gives them back: nothing more is kept.
    ASSERT_STREQ("Decoded", NameOf(Inspect(progressive, &facts)));
    EXPECT_EQ(kept, KeptDecoderMemory());

    // Larger pictures push the older buffers out: the kept memory stays within its bound.
    for (unsigned height : {6000u, 8000u}) {
        ASSERT_STREQ("Decoded", NameOf(Inspect(CheapScansJpeg(6000, height, 4), &facts)));
        EXPECT_LE(KeptDecoderMemory(), kKeptDecoderMemory);
    }
    ReleaseKeptDecoderMemory();
    EXPECT_EQ(0u, KeptDecoderMemory());
}

}  // namespace
