// Runs the program's conversion engine over a batch of JPEG files, as the window's worker runs it,
// and prints how long the run took from its start to its last state, its rate, and the peak private
// bytes of the process meanwhile. Judges nothing.
//
//   convert_bench OUTPUT.pdf LIST.txt [THREADS] [shrink=SIZE] [dpi=N|recorded[:N]]
//       LIST.txt: one input path per line, in page order; THREADS: the pool's, one per core when
//       left out; shrink and dpi as quillbay-cli's --shrink and --dpi
//
// The figures come on one line, for the benchmark script to read:
//   pages N bytes B ms T pages/s P MB/s M idle-MiB I peak-MiB K status "TEXT"
#include "Clock.h"
#include "ConvertEngine.h"
#include "ConvertTexts.h"
#include "PageOptionTexts.h"
#include "PeakMemory.h"

#include <windows.h>

#include <atomic>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

const double kMiB = 1024.0 * 1024.0;

// Keeps the run's last state and when it came.
class LastState : public IConvertObserver {
public:
    ConvertEvent last;
    double at = 0;
    void OnConvertEvent(const ConvertEvent& event) override
    {
        last = event;
        at = Seconds();
    }
};

bool ReadList(const char* listPath, std::vector<std::string>* paths, unsigned long long* totalBytes)
{
    std::ifstream list(listPath);
    std::string line;
    while (std::getline(list, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(line.c_str(), GetFileExInfoStandard, &data)) {
            std::fprintf(stderr, "cannot find %s\n", line.c_str());
            return false;
        }
        *totalBytes += (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        paths->push_back(line);
    }
    return !paths->empty();
}

// "shrink=..." or "dpi=..." into the job's options; false for anything else.
bool ReadOption(const std::string& argument, PageOptions* options)
{
    if (argument.rfind("shrink=", 0) == 0)
        return ParseShrink(argument.substr(7), options->shrink);
    if (argument == "dpi=recorded") {
        options->size = PageSize::Recorded;
        return true;
    }
    if (argument.rfind("dpi=recorded:", 0) == 0) {
        options->size = PageSize::Recorded;
        return ParseDpi(argument.substr(13), options->dpi);
    }
    if (argument.rfind("dpi=", 0) == 0) {
        options->size = PageSize::PictureAtDpi;
        return ParseDpi(argument.substr(4), options->dpi);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: convert_bench OUTPUT.pdf LIST.txt [THREADS] [shrink=SIZE] [dpi=N|recorded[:N]]\n");
        return 1;
    }
    ConvertJob job;
    job.outputPath = argv[1];
    unsigned long long totalBytes = 0;
    if (!ReadList(argv[2], &job.paths, &totalBytes)) {
        std::fprintf(stderr, "no pictures listed in %s\n", argv[2]);
        return 1;
    }
    int threads = 0;
    for (int i = 3; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.find('=') == std::string::npos) {
            threads = std::atoi(argv[i]);
        } else if (!ReadOption(argument, &job.options)) {
            std::fprintf(stderr, "not an option: %s\n", argv[i]);
            return 1;
        }
    }
    CConvertEngine engine(threads);
    std::atomic<bool> stop{false};
    LastState observer;

    const size_t idle = PrivateBytes();
    CPeakSampler sampler;
    const double start = Seconds();
    const ConvertState end = engine.Run(job, stop, observer);
    const size_t peak = sampler.Finish();
    const double seconds = observer.at - start;
    const size_t pages = job.paths.size();

    std::printf("pages %zu bytes %llu ms %.0f pages/s %.1f MB/s %.1f idle-MiB %.1f peak-MiB %.1f status \"%s\"\n",
                pages, totalBytes, seconds * 1000, pages / seconds, totalBytes / 1e6 / seconds, idle / kMiB,
                peak / kMiB, StateText(observer.last).c_str());
    return end == ConvertState::Done ? 0 : 2;
}
