// Times the JPEG inspection against a plain full-size decode of the same files, and measures the
// inspection's peak memory. Prints figures; judges nothing.
//
//   inspect_bench time ROUNDS FILE...   both decodes of every file, interleaved, ROUNDS times
//   inspect_bench memory inspect|full FILE
//                                       peak memory of one decode above the idle process
#include "JpegDecoder.h"
#include "JpegImage.h"
#include "Clock.h"
#include "PeakMemory.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double TimeDecode(const char* path, JpegDecodeMode mode)
{
    JpegFacts facts;
    double start = Seconds();
    if (!DecodeJpegFile(path, mode, &facts)) {
        std::fprintf(stderr, "cannot decode %s\n", path);
        std::exit(2);
    }
    return Seconds() - start;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int RunTimes(int rounds, int fileCount, char** files)
{
    double fullTotal = 0, inspectTotal = 0;
    for (int f = 0; f < fileCount; ++f) {
        std::vector<double> full, inspect;
        TimeDecode(files[f], JpegDecodeMode::PlainFullSize);  // warm the file cache
        for (int r = 0; r < rounds; ++r) {
            full.push_back(TimeDecode(files[f], JpegDecodeMode::PlainFullSize));
            inspect.push_back(TimeDecode(files[f], JpegDecodeMode::Inspect));
        }
        double fullMedian = Median(full), inspectMedian = Median(inspect);
        std::printf("%-40s full %8.1f ms  inspection %8.1f ms  ratio %.2f\n", files[f], fullMedian * 1000,
                    inspectMedian * 1000, inspectMedian / fullMedian);
        fullTotal += fullMedian;
        inspectTotal += inspectMedian;
    }
    std::printf("all files: full-size decode %.1f ms, inspection %.1f ms, ratio %.2f\n", fullTotal * 1000,
                inspectTotal * 1000, inspectTotal / fullTotal);
    return 0;
}

size_t PeakAboveIdle(const char* path, JpegDecodeMode mode)
{
    size_t idle = PrivateBytes();
    CPeakSampler sampler;
    JpegFacts facts;
    bool decoded = DecodeJpegFile(path, mode, &facts);
    size_t peak = sampler.Finish();
    if (!decoded) {
        std::fprintf(stderr, "cannot decode %s\n", path);
        std::exit(2);
    }
    return peak - idle;
}

// One decode in a fresh process, so that what the heap keeps from it counts as well.
int RunMemory(const char* path, JpegDecodeMode mode)
{
    std::printf("peak private bytes above the idle process, %s: %.2f MiB\n",
                mode == JpegDecodeMode::Inspect ? "inspection" : "full-size decode",
                PeakAboveIdle(path, mode) / (1024.0 * 1024.0));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "time") == 0)
        return RunTimes(std::max(1, std::atoi(argv[2])), argc - 3, argv + 3);
    if (argc == 4 && std::strcmp(argv[1], "memory") == 0)
        return RunMemory(argv[3], std::strcmp(argv[2], "full") == 0 ? JpegDecodeMode::PlainFullSize
                                                                    : JpegDecodeMode::Inspect);
    std::fprintf(stderr, "usage: inspect_bench time ROUNDS FILE... | inspect_bench memory inspect|full FILE\n");
    return 1;
}
