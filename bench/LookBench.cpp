// The window's early look at a picture timed against the engine's whole proof of it with the same
// thumbnail: what leaving the pages' streams unmade saves, kind by kind. One thread, every file
// read into memory first, the two interleaved round by round. Prints figures; judges nothing.
//
//   look_bench ROUNDS FOLDER...      each folder's pictures (any kind), the medians of ROUNDS rounds
//   look_bench memory whole|look FILE
//                                    peak memory of one proof or look above the idle process, the
//                                    file's bytes already read
#include "Clock.h"
#include "PeakMemory.h"
#include "Picture.h"
#include "PictureLook.h"
#include "ThumbnailRows.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const unsigned kBox = 128;  // the window's thumbnail at 96 dots per inch

std::vector<unsigned char> ReadWhole(const std::string& path)
{
    std::vector<unsigned char> bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        unsigned char block[1 << 16];
        for (size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;)
            bytes.insert(bytes.end(), block, block + n);
        std::fclose(file);
    }
    return bytes;
}

std::vector<std::vector<unsigned char>> ReadFolder(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            // Not the generators' stamps (.complete).
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && found.cFileName[0] != '.')
                names.push_back(found.cFileName);
        } while (::FindNextFileA(find, &found));
        ::FindClose(find);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::vector<unsigned char>> files;
    for (const std::string& name : names)
        files.push_back(ReadWhole(folder + "\\" + name));
    return files;
}

// The look as it was: the engine's whole proof with a thumbnail sink.
double TimeWholeProofs(const std::vector<std::vector<unsigned char>>& files, unsigned long long* held)
{
    const double start = Seconds();
    *held = 0;
    for (const std::vector<unsigned char>& file : files) {
        ProvenPicture proven;
        ThumbnailRows rows(kBox);
        if (ProvePicture(file.data(), file.size(), nullptr, &proven, &rows) != PictureVerdict::Proven ||
            rows.Take().Empty()) {
            std::fprintf(stderr, "a picture did not prove\n");
            std::exit(2);
        }
        *held = std::max(*held, proven.heldBytes);
    }
    return Seconds() - start;
}

double TimeLooks(const std::vector<std::vector<unsigned char>>& files)
{
    const double start = Seconds();
    for (const std::vector<unsigned char>& file : files) {
        const PictureLook look = LookAtBytes(file.data(), file.size(), kBox, nullptr);
        if (look.problem != ConvertProblem::None || look.thumbnail.Empty()) {
            std::fprintf(stderr, "a picture was not looked at\n");
            std::exit(2);
        }
    }
    return Seconds() - start;
}

// One process a side: memory freed by the first would hide the second's peak.
int RunMemory(bool whole, const char* path)
{
    const std::vector<std::vector<unsigned char>> files = {ReadWhole(path)};
    unsigned long long held = 0;
    const size_t idle = PrivateBytes();
    CPeakSampler sampler;
    const double seconds = whole ? TimeWholeProofs(files, &held) : TimeLooks(files);
    const size_t peak = sampler.Finish();
    std::printf("%s: peak private bytes above the idle process %.1f MiB (%.0f ms)\n",
                whole ? "whole proof" : "look", (peak - idle) / 1048576.0, seconds * 1000);
    return 0;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "memory") == 0)
        return RunMemory(std::strcmp(argv[2], "whole") == 0, argv[3]);
    if (argc < 3) {
        std::fprintf(stderr, "usage: look_bench ROUNDS FOLDER... | look_bench memory whole|look FILE\n");
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[1]));
    for (int i = 2; i < argc; ++i) {
        const auto files = ReadFolder(argv[i]);
        if (files.empty()) {
            std::fprintf(stderr, "no pictures in %s\n", argv[i]);
            return 2;
        }
        std::vector<double> whole, looks;
        unsigned long long held = 0;
        for (int round = 0; round < rounds; ++round) {
            whole.push_back(TimeWholeProofs(files, &held));
            looks.push_back(TimeLooks(files));
        }
        const double wholeMs = Median(whole) * 1000 / files.size(), lookMs = Median(looks) * 1000 / files.size();
        std::printf("%s: %zu pictures, median of %d rounds: whole proof %.1f ms, look %.1f ms a picture "
                    "(%.0f%% saved); page buffers of the largest whole proof %.1f MiB\n",
                    argv[i], files.size(), rounds, wholeMs, lookMs, 100 * (1 - lookMs / wholeMs),
                    held / 1048576.0);
    }
    return 0;
}
