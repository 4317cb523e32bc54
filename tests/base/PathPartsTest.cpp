// A path's folder and name, split and joined back, for every form of path the program meets.
#include "PathParts.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(PathParts, SplitsEveryFormOfPathAndJoinsItBack)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* joined = nullptr;  // the two joined again, when that is not the path itself
    } const cases[] = {
        {"C:\\photos\\a.jpg", "C:\\photos", "a.jpg"},
        {"C:\\a", "C:\\", "a"},
        {"C:\\", "C:\\", ""},
        {"\\a.jpg", "\\", "a.jpg"},
        {"\\\\server\\share\\x", "\\\\server\\share", "x"},
        {"D:out.pdf", "D:", "out.pdf"},
        {"name", "", "name"},
        {"", "", ""},
        {"C:\\photos\\", "C:\\photos", ""},
        {"C:/photos/a.jpg", "C:/photos", "a.jpg", "C:/photos\\a.jpg"},
        {"..\\a.jpg", "..", "a.jpg"},
        {"\\\\?\\C:\\a", "\\\\?\\C:\\", "a"},
        {"\\\\?\\C:\\long\\x.jpg", "\\\\?\\C:\\long", "x.jpg"},
        {"\\\\?\\UNC\\server\\share\\x", "\\\\?\\UNC\\server\\share", "x"},
        // After the prefix '/' is a character of the name, not a separator.
        {"\\\\?\\C:\\a/b", "\\\\?\\C:\\", "a/b"},
        {"写真\\Отпуск.jpg", "写真", "Отпуск.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const PathParts parts = SplitPath(c.path);
        EXPECT_EQ(parts.folder, c.folder);
        EXPECT_EQ(parts.name, c.name);
        EXPECT_EQ(JoinPath(parts.folder, parts.name), c.joined ? c.joined : c.path);
    }
}

TEST(PathParts, DoubledSeparatorsAreDroppedFromTheFolder)
{
    const PathParts parts = SplitPath("C:\\photos\\\\a.jpg");
    EXPECT_EQ(parts.folder, "C:\\photos");
    EXPECT_EQ(parts.name, "a.jpg");
}

TEST(PathParts, ADoubleByteCharacterWhoseSecondByteIsABackslashIsNoSeparator)
{
    // In Shift-JIS "表" is 0x95 0x5C: its second byte has the value of '\'.
    const std::string folder = "C:\\\x95\x5C";
    const PathParts parts = SplitPath(folder + "\\a.jpg", 932);
    EXPECT_EQ(parts.folder, folder);
    EXPECT_EQ(parts.name, "a.jpg");
    EXPECT_EQ(SplitPath("\x95\x5C", 932).name, "\x95\x5C");
}

}  // namespace
