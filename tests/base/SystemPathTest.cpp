// Names between the program's UTF-8 and the system's UTF-16, and the long-path form the wide calls take.
#include "DriveFolder.h"
#include "SystemPath.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(SystemPath, NamesOfEveryScriptGoToUtf16AndBackUnchanged)
{
    ASSERT_EQ(GetACP(), static_cast<UINT>(CP_UTF8)) << "the test program's manifest asks for UTF-8";
    struct Case {
        const char* narrow;
        const wchar_t* wide;
    } const cases[] = {
        {"Отпуск.jpg", L"Отпуск.jpg"},
        {"写真.jpg", L"写真.jpg"},
        {"صورة.jpg", L"صورة.jpg"},
        {"\xF0\x9F\x93\xB7.jpg", L"\xD83D\xDCF7.jpg"},  // an emoji: a surrogate pair in UTF-16
        {"Cafe\xCC\x81.jpg", L"Cafe\x0301.jpg"},         // e and a combining accent
        {"café.jpg", L"caf\x00E9.jpg"},
        {"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.narrow);
        EXPECT_EQ(WideFromNarrow(c.narrow), c.wide);
        bool lossy = true;
        EXPECT_EQ(NarrowFromWide(c.wide, &lossy), c.narrow);
        EXPECT_FALSE(lossy);
    }
}

TEST(SystemPath, ALoneSurrogateIsReportedLost)
{
    // NTFS allows such a name; UTF-8 has no form for it, so the program could never open it again.
    bool lossy = false;
    NarrowFromWide(L"a\xD800z.jpg", &lossy);
    EXPECT_TRUE(lossy);
}

TEST(SystemPath, PathsFromMaxPathOnCarryThePrefixAndShortOnesStayPlain)
{
    EXPECT_EQ(SystemPath("C:\\photos\\a.jpg"), L"C:\\photos\\a.jpg");
    EXPECT_EQ(SystemPath("C:\\photos\\..\\a.jpg"), L"C:\\a.jpg");
    const std::string deep = "C:\\" + std::string(300, 'd') + "\\a.jpg";
    EXPECT_EQ(SystemPath(deep.c_str()), L"\\\\?\\" + WideFromNarrow(deep.c_str()));
    const std::string share = "\\\\server\\share\\" + std::string(300, 's') + ".jpg";
    EXPECT_EQ(SystemPath(share.c_str()), L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L's') + L".jpg");
}

TEST(SystemPath, AFileOfAnyNameAndALongPathAreWrittenAndReadBack)
{
    TempDir dir;
    std::string folder = dir.Path();
    // Deep enough that the whole path passes 300 characters.
    for (int level = 0; level < 5; ++level) {
        folder += "\\" + std::string(60, static_cast<char>('a' + level));
        ASSERT_TRUE(CreateDirectoryW(SystemPath(folder.c_str()).c_str(), nullptr)) << folder;
    }
    for (const std::string& path : {dir.Path("写真 \xF0\x9F\x93\xB7 Отпуск.jpg"), folder + "\\Ωμέγα.jpg"}) {
        SCOPED_TRACE(path);
        FILE* file = OpenFileStream(path.c_str(), L"wb");
        ASSERT_NE(file, nullptr);
        fputs("bytes", file);
        fclose(file);
        EXPECT_NE(PathAttributes(path.c_str()), INVALID_FILE_ATTRIBUTES);
        HANDLE handle = OpenFileHandle(path.c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        char read[8] = {};
        DWORD count = 0;
        ReadFile(handle, read, sizeof read, &count, nullptr);
        CloseHandle(handle);
        EXPECT_EQ(std::string(read, count), "bytes");
    }
}

TEST(SystemPath, ANameIsMadeFullInItsDrivesOwnCurrentFolder)
{
    TempDir dir;
    DriveFolder drive(dir.Path());
    EXPECT_EQ(FullPathName(drive.Relative("out.pdf")), dir.Path("out.pdf"));
    EXPECT_EQ(FullPathName(dir.Path("x\\..\\out.pdf")), dir.Path("out.pdf"));
    EXPECT_EQ(FullPathName(""), "");
}

// Wine writes past a block of the process's heap when a drive-relative name's full path is asked for
// by size first, over what lies beside it (the runtime's environment, once): small blocks freed
// beside blocks kept, then the name made full again and again, must leave every kept block as it was.
TEST(SystemPath, ANameMadeFullInItsDrivesFolderWritesNothingPastItsMemory)
{
    TempDir dir;
    DriveFolder drive(dir.Path());
    const std::wstring wide = WideFromNarrow(drive.Relative("out.pdf").c_str());
    const HANDLE heap = GetProcessHeap();
    constexpr int kBlocks = 64;
    for (int round = 0; round < 200; ++round) {
        unsigned char* blocks[kBlocks];
        for (int b = 0; b < kBlocks; ++b) {
            blocks[b] = static_cast<unsigned char*>(HeapAlloc(heap, 0, 8 + b * 8));
            memset(blocks[b], 0xAB, 8 + b * 8);
        }
        for (int b = 0; b < kBlocks; b += 2)
            HeapFree(heap, 0, blocks[b]);
        const std::string full = FullPathName(drive.Relative("out.pdf"));
        const std::string fullOfWide = NarrowFromWide(FullWidePath(wide.c_str()).c_str());
        int written = -1, at = 0;
        for (int b = 1; b < kBlocks && written < 0; b += 2) {
            for (int i = 0; i < 8 + b * 8 && written < 0; ++i)
                written = blocks[b][i] == 0xAB ? -1 : (at = i, 8 + b * 8);
        }
        for (int b = 1; b < kBlocks; b += 2)
            HeapFree(heap, 0, blocks[b]);
        ASSERT_EQ(written, -1) << "a block of " << written << " bytes was written at " << at;
        ASSERT_EQ(full, dir.Path("out.pdf"));
        ASSERT_EQ(fullOfWide, dir.Path("out.pdf"));
    }
}

}  // namespace
