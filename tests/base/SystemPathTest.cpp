// Names between the program's UTF-8 and the system's UTF-16, and the long-path form the wide calls take.
#include "DriveFolder.h"
#include "SystemPath.h"
#include "TempDir.h"

#include <gtest/gtest.h>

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

}  // namespace
