// Runs the program's own conversion (the worker, with real list, progress and status windows, kept
// hidden) over a batch of JPEG files and prints how long it took from StartConvert to
// WM_CONVERT_DONE, its rate, and the peak private bytes of the process meanwhile. Judges nothing.
//
//   convert_bench OUTPUT.pdf LIST.txt     LIST.txt: one input path per line, in page order
//
// The figures come on one line, for the benchmark script to read:
//   pages N bytes B ms T pages/s P MB/s M idle-MiB I peak-MiB K status "TEXT"
#include "CListCtrl.h"
#include "Clock.h"
#include "CProgressCtrl.h"
#include "ConvertMessages.h"
#include "ConvertWorker.h"
#include "PeakMemory.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char kHostClass[] = "QuillbayBenchHost";
const double kMiB = 1024.0 * 1024.0;

// What the host window learns from the worker's completion message.
struct Completion {
    WPARAM result = 0;
    double at = 0;
};
Completion g_completion;

LRESULT CALLBACK HostProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_CONVERT_DONE)
        return DefWindowProcA(hWnd, message, wParam, lParam);
    g_completion.at = Seconds();
    g_completion.result = wParam;
    // A sent message is handled inside GetMessage, which returns only for a posted one.
    PostQuitMessage(0);
    return 0;
}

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

// The dialog's stand-in: a hidden top-level window that receives the completion message, with the
// three controls the worker talks to as its children.
struct Windows {
    HWND hHost = nullptr;
    HWND hStatus = nullptr;
    CListCtrl list;
    CProgressCtrl progress;
};

bool CreateWindows(const std::vector<std::string>& paths, Windows* windows)
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    WNDCLASSA hostClass = {};
    hostClass.lpfnWndProc = HostProc;
    hostClass.hInstance = GetModuleHandleA(nullptr);
    hostClass.lpszClassName = kHostClass;
    RegisterClassA(&hostClass);
    windows->hHost = CreateWindowA(kHostClass, "convert_bench", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr,
                                   nullptr, hostClass.hInstance, nullptr);
    HWND hList = CreateWindowA(WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT, 0, 0, 580, 300, windows->hHost, nullptr,
                               hostClass.hInstance, nullptr);
    HWND hProgress = CreateWindowA(PROGRESS_CLASSA, "", WS_CHILD, 0, 310, 580, 20, windows->hHost, nullptr,
                                   hostClass.hInstance, nullptr);
    windows->hStatus = CreateWindowA("STATIC", "", WS_CHILD, 0, 340, 580, 20, windows->hHost, nullptr,
                                     hostClass.hInstance, nullptr);
    if (!windows->hHost || !hList || !hProgress || !windows->hStatus || !windows->list.SubclassWindow(hList) ||
        !windows->progress.SubclassWindow(hProgress))
        return false;
    windows->list.InsertColumn(0, "Path", LVCFMT_LEFT, 560);
    for (size_t i = 0; i < paths.size(); ++i)
        windows->list.InsertItem(static_cast<int>(i), paths[i].c_str());
    return windows->list.GetItemCount() == static_cast<int>(paths.size());
}

std::string WindowText(HWND hWnd)
{
    char text[1024] = "";
    GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: convert_bench OUTPUT.pdf LIST.txt\n");
        return 1;
    }
    std::vector<std::string> paths;
    unsigned long long totalBytes = 0;
    if (!ReadList(argv[2], &paths, &totalBytes)) {
        std::fprintf(stderr, "no pictures listed in %s\n", argv[2]);
        return 1;
    }
    Windows windows;
    if (!CreateWindows(paths, &windows)) {
        std::fprintf(stderr, "cannot make the windows\n");
        return 2;
    }

    CConvertWorker worker;
    worker.SetWindows(windows.hHost, &windows.progress, windows.hStatus);
    if (!worker.StartThread(0)) {
        std::fprintf(stderr, "cannot start the worker\n");
        return 2;
    }
    const size_t idle = PrivateBytes();
    CPeakSampler sampler;
    const double start = Seconds();
    if (!worker.StartConvert(&windows.list, argv[1])) {
        std::fprintf(stderr, "the worker refused the job\n");
        return 2;
    }
    // The worker sends to these windows and waits: this thread keeps handling messages until it is done.
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    const size_t peak = sampler.Finish();
    const double seconds = g_completion.at - start;
    const std::string status = WindowText(windows.hStatus);

    std::printf("pages %zu bytes %llu ms %.0f pages/s %.1f MB/s %.1f idle-MiB %.1f peak-MiB %.1f status \"%s\"\n",
                paths.size(), totalBytes, seconds * 1000, paths.size() / seconds, totalBytes / 1e6 / seconds,
                idle / kMiB, peak / kMiB, status.c_str());
    return g_completion.result == 1 ? 0 : 2;
}
