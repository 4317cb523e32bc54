// The window's early looks, timed: the thumbnails and verdicts of a batch of photos against a plain
// one-eighth decode of the same batch shared over the cores, and the real main window given 2,000
// photos: how long the list takes to show, how long the first screen of thumbnails takes, and the
// longest the interface thread takes to answer a message meanwhile. Prints figures; judges nothing.
//
//   window_bench LIST ROUNDS     LIST: a file of photo paths, one a line (the 200-photo batch)
#include "CConverterApp.h"
#include "CMainDlg.h"
#include "Clock.h"
#include "LookPool.h"
#include "SystemPath.h"
#include "resource.h"

#include <windows.h>

#include <jpeglib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

CConverterApp theBenchApp;

namespace {

const unsigned kBox = 128;  // the thumbnail's side at 96 dots per inch
const int kWindowPhotos = 2000;

std::vector<std::string> ReadList(const char* path)
{
    std::vector<std::string> paths;
    std::ifstream list(path);
    for (std::string line; std::getline(list, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (!line.empty())
            paths.push_back(line);
    }
    return paths;
}

int Cores()
{
    SYSTEM_INFO system = {};
    GetSystemInfo(&system);
    return static_cast<int>(std::max<DWORD>(1, system.dwNumberOfProcessors));
}

// What a plain thumbnailer does: the file read, and libjpeg's decode at one eighth, every row.
void DecodeAtAnEighth(const std::string& path)
{
    FILE* file = OpenFileStream(path.c_str(), L"rb");
    if (!file)
        return;
    std::vector<unsigned char> bytes;
    unsigned char block[1 << 16];
    for (size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;)
        bytes.insert(bytes.end(), block, block + n);
    std::fclose(file);
    jpeg_decompress_struct cinfo = {};
    jpeg_error_mgr errors = {};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = 8;
    jpeg_start_decompress(&cinfo);
    std::vector<unsigned char> row(static_cast<size_t>(cinfo.output_width) * cinfo.output_components);
    JSAMPROW rows[1] = {row.data()};
    while (cinfo.output_scanline < cinfo.output_height)
        jpeg_read_scanlines(&cinfo, rows, 1);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

double TimeScaledDecodes(const std::vector<std::string>& paths)
{
    std::atomic<size_t> next{0};
    const double start = Seconds();
    std::vector<std::thread> threads;
    for (int i = 0; i < Cores(); ++i) {
        threads.emplace_back([&] {
            for (size_t at; (at = next++) < paths.size();)
                DecodeAtAnEighth(paths[at]);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    return Seconds() - start;
}

// The window's pool over the batch, until every result is in; the posted message goes to a
// message-only window nobody reads.
double TimeLooks(const std::vector<std::string>& paths, int* thumbnails)
{
    HWND sink = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    const double start = Seconds();
    CLookPool pool;
    pool.Start(sink, WM_APP, kBox);
    std::vector<LookRequest> requests;
    for (size_t i = 0; i < paths.size(); ++i)
        requests.push_back({static_cast<PictureId>(i + 1), paths[i]});
    pool.SetWaiting(requests);
    size_t done = 0;
    *thumbnails = 0;
    while (done < paths.size()) {
        for (const LookResult& result : pool.TakeResults()) {
            ++done;
            *thumbnails += result.look.problem == ConvertProblem::None && !result.look.thumbnail.Empty();
        }
        Sleep(1);
    }
    const double seconds = Seconds() - start;
    pool.Stop();
    DestroyWindow(sink);
    return seconds;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The main window, given the photos once it shows, in its Pictures view.
class BenchDlg : public CMainDlg {
public:
    std::vector<std::string> photos;
    double listShownMs = 0;
    double firstScreenMs = -1;
    double allLookedS = 0;
    int firstScreenRows = 0;
    std::atomic<bool> measuring{false};
    std::atomic<double> longestStallMs{0};

protected:
    BOOL OnInitDialog() override
    {
        CMainDlg::OnInitDialog();
        SendMessage(WM_COMMAND, MAKEWPARAM(IDM_VIEW_PICTURES, 0), 0);
        ::SetTimer(m_hWnd, 1, 200, Tick);
        return TRUE;
    }

private:
    static void CALLBACK Tick(HWND window, UINT, UINT_PTR id, DWORD)
    {
        auto* dialog = static_cast<BenchDlg*>(CWnd::FromHandlePermanent(window));
        if (dialog)
            dialog->Step(id);
    }

    void Step(UINT_PTR id)
    {
        if (id == 1) {
            ::KillTimer(m_hWnd, 1);
            m_start = Seconds();
            AddGivenPaths(photos);
            m_list.UpdateWindow();
            listShownMs = (Seconds() - m_start) * 1000;
            RECT client = {};
            m_list.GetClientRect(&client);
            // The screen's rows follow one another, in reading order: the search ends after them. A
            // rectangle costs this list view almost half a millisecond, and asking for all 2,000 held
            // the window for most of a second inside the time being measured.
            for (int row = 0; row < m_pictures.Count(); ++row) {
                RECT item = {}, both = {};
                item.left = LVIR_BOUNDS;
                if (m_list.SendMessage(LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item)) &&
                    ::IntersectRect(&both, &item, &client))
                    m_visible.push_back(row);
                else if (!m_visible.empty())
                    break;
            }
            firstScreenRows = static_cast<int>(m_visible.size());
            measuring = true;
            m_stalls = std::thread([this] { MeasureStalls(); });
            ::SetTimer(m_hWnd, 2, 5, Tick);
            return;
        }
        if (firstScreenMs < 0 && std::all_of(m_visible.begin(), m_visible.end(), [this](int row) {
                return m_thumbnails.Has(m_pictures.Row(row).id);
            }))
            firstScreenMs = (Seconds() - m_start) * 1000;
        for (int row = 0; row < m_pictures.Count(); ++row) {
            if (m_pictures.Info(row).check == PictureCheck::Waiting)
                return;
        }
        allLookedS = Seconds() - m_start;
        ::KillTimer(m_hWnd, 2);
        measuring = false;
        // The measuring thread's last message may be on its way: it is answered here, or the join
        // would wait out its 10 s timeout and count that as a stall.
        while (!m_stallsEnded) {
            MSG message;
            ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
            ::Sleep(1);
        }
        m_stalls.join();
        EndDialog(IDOK);
    }

    // Another thread's messages to the window, one every 5 ms: how long each waits for its answer.
    void MeasureStalls()
    {
        while (measuring) {
            const double sent = Seconds();
            DWORD_PTR answer = 0;
            ::SendMessageTimeoutA(m_hWnd, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);
            const double ms = (Seconds() - sent) * 1000;
            if (ms > longestStallMs)
                longestStallMs = ms;
            ::Sleep(5);
        }
        m_stallsEnded = true;
    }

    double m_start = 0;
    std::vector<int> m_visible;
    std::thread m_stalls;
    std::atomic<bool> m_stallsEnded{false};
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_bench LIST ROUNDS\n");
        return 2;
    }
    const std::vector<std::string> photos = ReadList(argv[1]);
    const int rounds = std::max(1, std::atoi(argv[2]));
    if (photos.empty()) {
        std::fprintf(stderr, "no photos in %s\n", argv[1]);
        return 2;
    }

    std::vector<double> decodes, looks;
    int thumbnails = 0;
    for (int round = 0; round < rounds; ++round) {
        decodes.push_back(TimeScaledDecodes(photos));
        looks.push_back(TimeLooks(photos, &thumbnails));
    }
    std::printf("%zu photos on %d threads, median of %d rounds: one-eighth decodes %.2f s, thumbnails and "
                "verdicts %.2f s (%d thumbnails)\n",
                photos.size(), Cores(), rounds, Median(decodes), Median(looks), thumbnails);

    BenchDlg dialog;
    for (int i = 0; i < kWindowPhotos; ++i)
        dialog.photos.push_back(photos[static_cast<size_t>(i) % photos.size()]);
    dialog.DoModal();
    std::printf("window: %d photos listed in %.0f ms; the first screen of thumbnails (%d rows) in %.0f ms; all "
                "looked at in %.1f s\n",
                kWindowPhotos, dialog.listShownMs, dialog.firstScreenRows, dialog.firstScreenMs, dialog.allLookedS);
    std::printf("ratio thumbnails/scaled-decode %.2f\n", Median(looks) / Median(decodes));
    std::printf("ui longest stall ms %.0f\n", dialog.longestStallMs.load());
    return 0;
}
