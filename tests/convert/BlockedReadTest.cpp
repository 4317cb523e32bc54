// Pictures whose reads wait: a pipe tells no size, so it is read to the end of its data, and a
// pipe nobody writes to holds its read as a drive that stopped answering does, until a stop ends
// the run there with the pages written. Pipes are the host's FIFOs, so this runs under Wine only.
#include "ConvertEngine.h"
#include "FileBytes.h"
#include "HeldPipe.h"
#include "HostTools.h"
#include "PdfChecks.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

const std::string kRed = FixturePath("red.jpg");    // 40x30
const std::string kBlue = FixturePath("blue.jpg");  // 20x10

class LastState : public IConvertObserver {
public:
    ConvertEvent last;
    std::function<void(const ConvertEvent&)> onEvent;

    void OnConvertEvent(const ConvertEvent& event) override
    {
        last = event;
        if (onEvent)
            onEvent(event);
    }
};

ConvertJob Job(const Strings& paths, const std::string& output)
{
    ConvertJob job;
    job.paths = paths;
    job.outputPath = output;
    return job;
}

// Writes the bytes into the pipe on a thread of its own, then lets go of it, which ends its data.
class PipeWriter {
public:
    PipeWriter(HeldPipe& pipe, std::string bytes) : m_pipe(pipe), m_bytes(std::move(bytes))
    {
        m_thread = CreateThread(nullptr, 0, [](LPVOID self) -> DWORD {
            PipeWriter& writer = *static_cast<PipeWriter*>(self);
            writer.m_written = writer.m_pipe.Write(writer.m_bytes);
            writer.m_pipe.LetGo();
            return 0;
        }, this, 0, nullptr);
    }
    // When the reader never came, the write still waits: the bytes are read here so that it ends.
    ~PipeWriter()
    {
        if (WaitForSingleObject(m_thread, 0) == WAIT_TIMEOUT)
            ReadFileBytes(m_pipe.Path());
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
    }
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;

    bool Written()
    {
        WaitForSingleObject(m_thread, INFINITE);
        return m_written;
    }

private:
    HeldPipe& m_pipe;
    const std::string m_bytes;
    HANDLE m_thread = nullptr;
    bool m_written = false;
};

// Larger than the pipe holds, so its writer waits for the run's read: the data comes as it is read.
TEST(BlockedRead, APictureFromAPipeIsReadToTheEndOfItsData)
{
    TempDir pipes, dir;
    const std::string noise = ReadFileBytes(FixturePath("noise-400x300.jpg"));
    const std::string piped = pipes.Path("piped.jpg");
    HeldPipe pipe(piped);
    ASSERT_TRUE(pipe.Held());
    PipeWriter writer(pipe, noise);
    const std::string output = dir.Path("piped.pdf");
    std::atomic<bool> stop{false};
    LastState observer;
    CConvertEngine engine;
    ASSERT_EQ(engine.Run(Job({kRed, piped, kBlue}, output), stop, observer), ConvertState::Done)
        << static_cast<int>(observer.last.problem);
    EXPECT_TRUE(writer.Written());
    const std::vector<ImageStream> images = ImageStreams(ReadFileBytes(output));
    ASSERT_EQ(images.size(), 3u);
    EXPECT_TRUE(images[1].bytes == noise) << "the page holds " << images[1].bytes.size() << " bytes of "
                                          << noise.size();
    EXPECT_EQ(PageSizes(output), (Strings{"40x30", "400x300", "20x10"}));
}

// The second picture never gives a byte. The stop comes a fraction of a second after the first page,
// while the run waits on that read: a run that took the pipe for an empty file would have refused it
// by then, and one that could not give up the read would never end.
TEST(BlockedRead, AStopEndsARunWhoseNextPictureGivesNoData)
{
    TempDir pipes, dir;
    const std::string silent = pipes.Path("silent.jpg");
    HeldPipe pipe(silent);
    ASSERT_TRUE(pipe.Held());
    const std::string output = dir.Path("stopped.pdf");
    std::atomic<bool> stop{false};
    HANDLE stopper = nullptr;
    LastState observer;
    observer.onEvent = [&](const ConvertEvent& event) {
        if (event.state == ConvertState::Page && event.item == 0)
            stopper = CreateThread(nullptr, 0, [](LPVOID flag) -> DWORD {
                Sleep(300);
                *static_cast<std::atomic<bool>*>(flag) = true;
                return 0;
            }, &stop, 0, nullptr);
    };
    CConvertEngine engine;
    EXPECT_EQ(engine.Run(Job({kRed, silent, kBlue}, output), stop, observer), ConvertState::Stopped);
    ASSERT_NE(stopper, nullptr);
    WaitForSingleObject(stopper, INFINITE);
    CloseHandle(stopper);
    EXPECT_EQ(observer.last.pagesWritten, 1);
    EXPECT_EQ(PageSizes(output), Strings{"40x30"});
    EXPECT_EQ(QpdfFaults(output), "");
}

}  // namespace
