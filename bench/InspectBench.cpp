// Times the JPEG inspection against a plain full-size decode of the same bytes, with the decoder's
// buffers kept between pictures and fresh each time, and measures the inspection's peak memory.
// Prints figures; judges nothing.
//
//   inspect_bench time ROUNDS FILE...   every decode of every file, interleaved, ROUNDS times
//   inspect_bench stop FILE             how long an inspection takes to end once its stop flag is set
//   inspect_bench memory inspect|full FILE
//                                       peak memory of one decode above the idle process, the
//                                       file's bytes already read
#include "JpegDecoder.h"
#include "Clock.h"
#include "PeakMemory.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

std::vector<unsigned char> ReadFile(const char* path)
{
    std::vector<unsigned char> bytes;
    if (FILE* file = std::fopen(path, "rb")) {
        unsigned char block[1 << 16];
        for (size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;)
            bytes.insert(bytes.end(), block, block + n);
        std::fclose(file);
    }
    if (bytes.empty()) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(2);
    }
    return bytes;
}

JpegFacts Decode(const std::vector<unsigned char>& bytes, JpegDecodeMode mode)
{
    JpegFacts facts = {};
    if (DecodeJpeg(bytes.data(), bytes.size(), mode, nullptr, &facts) != JpegVerdict::Decoded) {
        std::fprintf(stderr, "cannot decode a file\n");
        std::exit(2);
    }
    return facts;
}

double TimeDecode(const std::vector<unsigned char>& bytes, JpegDecodeMode mode)
{
    double start = Seconds();
    Decode(bytes, mode);
    return Seconds() - start;
}

// As every inspection was before the buffers were kept: fresh pages from the system.
double TimeInspectionWithFreshBuffers(const std::vector<unsigned char>& bytes)
{
    ReleaseKeptDecoderMemory();
    return TimeDecode(bytes, JpegDecodeMode::Inspect);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double MiB(unsigned long long bytes)
{
    return bytes / (1024.0 * 1024.0);
}

int RunTimes(int rounds, int fileCount, char** files)
{
    double fullTotal = 0, inspectTotal = 0, freshTotal = 0;
    for (int f = 0; f < fileCount; ++f) {
        const std::vector<unsigned char> bytes = ReadFile(files[f]);
        std::vector<double> full, inspect, fresh;
        Decode(bytes, JpegDecodeMode::PlainFullSize);  // warm the code and the kept buffers
        const JpegFacts facts = Decode(bytes, JpegDecodeMode::Inspect);
        for (int r = 0; r < rounds; ++r) {
            full.push_back(TimeDecode(bytes, JpegDecodeMode::PlainFullSize));
            fresh.push_back(TimeInspectionWithFreshBuffers(bytes));
            Decode(bytes, JpegDecodeMode::Inspect);  // the buffers kept again
            inspect.push_back(TimeDecode(bytes, JpegDecodeMode::Inspect));
        }
        const double fullMedian = Median(full), inspectMedian = Median(inspect), freshMedian = Median(fresh);
        std::printf("%-40s full %7.1f ms  inspection %7.1f ms  ratio %.2f  (fresh buffers %7.1f ms)  "
                    "decoder %.1f MiB, estimate %.1f MiB\n",
                    files[f], fullMedian * 1000, inspectMedian * 1000, inspectMedian / fullMedian,
                    freshMedian * 1000, MiB(facts.decoderBytes), MiB(InspectionMemoryOf(bytes.data(), bytes.size())));
        fullTotal += fullMedian;
        inspectTotal += inspectMedian;
        freshTotal += freshMedian;
    }
    std::printf("buffers kept against fresh: inspection %.1f ms against %.1f ms, ratio %.2f\n", inspectTotal * 1000,
                freshTotal * 1000, inspectTotal / freshTotal);
    std::printf("all files: full-size decode %.1f ms, inspection %.1f ms, ratio %.2f\n", fullTotal * 1000,
                inspectTotal * 1000, inspectTotal / fullTotal);
    return 0;
}

// The flag is set halfway through an inspection, on another thread.
int RunStop(const char* path)
{
    const std::vector<unsigned char> bytes = ReadFile(path);
    Decode(bytes, JpegDecodeMode::Inspect);  // the buffers kept, as in a run
    const double whole = TimeDecode(bytes, JpegDecodeMode::Inspect);
    std::atomic<bool> stop(false);
    JpegVerdict verdict = JpegVerdict::Decoded;
    double ended = 0;
    std::thread inspection([&] {
        JpegFacts facts = {};
        verdict = InspectJpeg(bytes.data(), bytes.size(), &stop, &facts);
        ended = Seconds();
    });
    Sleep(static_cast<DWORD>(whole * 1000 / 2));
    const double asked = Seconds();
    stop = true;
    inspection.join();
    std::printf("%s: inspection %.1f ms; stop set after %.1f ms, ended %s %.1f ms later\n", path, whole * 1000,
                whole * 500, verdict == JpegVerdict::Stopped ? "Stopped" : "anyway", (ended - asked) * 1000);
    return 0;
}

// One decode in a fresh process, so that what the heap keeps from it counts as well.
int RunMemory(const char* path, JpegDecodeMode mode)
{
    const std::vector<unsigned char> bytes = ReadFile(path);
    size_t idle = PrivateBytes();
    CPeakSampler sampler;
    Decode(bytes, mode);
    size_t peak = sampler.Finish();
    std::printf("peak private bytes above the idle process, %s: %.2f MiB\n",
                mode == JpegDecodeMode::Inspect ? "inspection" : "full-size decode", MiB(peak - idle));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "time") == 0)
        return RunTimes(std::max(1, std::atoi(argv[2])), argc - 3, argv + 3);
    if (argc == 3 && std::strcmp(argv[1], "stop") == 0)
        return RunStop(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "memory") == 0)
        return RunMemory(argv[3], std::strcmp(argv[2], "full") == 0 ? JpegDecodeMode::PlainFullSize
                                                                    : JpegDecodeMode::Inspect);
    std::fprintf(stderr, "usage: inspect_bench time ROUNDS FILE... | inspect_bench stop FILE | "
                         "inspect_bench memory inspect|full FILE\n");
    return 1;
}
