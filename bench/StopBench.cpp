// Times a stop: the engine runs over a batch (slow pictures, so that the stop comes inside a read,
// an inspection or a wait for the pool), the stop is set after the given number of pages, and the
// time from the stop to Run's return is printed. The window's close and the command line's Ctrl+C
// end a run the same way, so this is also how long a close waits for the run. Judges nothing.
//
//   stop_bench OUTPUT.pdf LIST.txt PAGES
//
// Prints one line: stop ms T pages N
#include "Clock.h"
#include "ConvertEngine.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Sets the stop once enough pages are written, and notes when.
class StopAfterPages : public IConvertObserver {
public:
    StopAfterPages(std::atomic<bool>& stop, int pages) : m_stop(stop), m_pages(pages) {}
    double stoppedAt = 0;
    int pagesWritten = 0;
    void OnConvertEvent(const ConvertEvent& event) override
    {
        pagesWritten = event.pagesWritten;
        if (event.state == ConvertState::Page && event.pagesWritten >= m_pages && !m_stop) {
            m_stop = true;
            stoppedAt = Seconds();
        }
    }

private:
    std::atomic<bool>& m_stop;
    int m_pages;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: stop_bench OUTPUT.pdf LIST.txt PAGES\n");
        return 1;
    }
    ConvertJob job;
    job.outputPath = argv[1];
    std::ifstream list(argv[2]);
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            job.paths.push_back(line);
    }
    std::atomic<bool> stop{false};
    StopAfterPages observer(stop, std::atoi(argv[3]));
    CConvertEngine engine;
    const ConvertState end = engine.Run(job, stop, observer);
    const double ended = Seconds();
    if (end != ConvertState::Stopped || observer.stoppedAt == 0) {
        std::fprintf(stderr, "the run was not stopped inside its pictures\n");
        return 2;
    }
    std::printf("stop ms %.0f pages %d\n", (ended - observer.stoppedAt) * 1000, observer.pagesWritten);
    return 0;
}
