// The settings file: what is written reads back the same; a missing, damaged or unwritable file
// gives the defaults (or keeps what was there) and never fails the program.
#include "SettingsFile.h"
#include "SettingsText.h"

#include "FileBytes.h"
#include "SystemPath.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// Settings go through two routes here: through a file on disk with SaveSettings() and
// LoadSettings(), and through text alone with FormatSettings() and ParseSettings(). Sample()
// supplies a value for each field that ExpectSame() compares, so the pair shows whether a round
// trip, or a save that was refused, left the contents as they should be. Failures are expected as
// a false return or as default settings, and cases that write to disk do so in a TempDir of their
// own.
Settings Sample()
{
    Settings settings;
    // The accented letters are written as escapes in a wide literal and then narrowed, so the
    // expected name does not depend on how this source is encoded.
    settings.addFolder = NarrowFromWide(L"C:\\Pictures\\\u00e9t\u00e9 2024");
    // The '=' in the file name is also the character between a key and its value, so this path
    // comes back whole only if a line is split at its first '='.
    settings.outputPath = "D:\\Out\\book=1.pdf";
    settings.window.known = true;
    // RECT order is left, top, right, bottom: 920 wide and 670 high. The negative left edge is a
    // valid position and must keep its sign.
    settings.window.normal = {-20, 30, 900, 700};
    settings.window.maximized = true;
    settings.pageOptions.applyOrientation = false;
    settings.pageOptions.size = PageSize::Recorded;
    settings.pageOptions.dpi = 1200;
    // 12.5 has an exact binary form, which lets ExpectSame() compare it without a tolerance.
    settings.pageOptions.marginMm = 12.5;
    settings.pageOptions.shrink = {1200, 70};
    // Another " = " inside a value, letters of two more scripts, a comma and an empty string: each
    // has to come back exactly, the empty one as empty.
    settings.document.properties = {NarrowFromWide(L"\u041e\u0442\u043f\u0443\u0441\u043a = 2024"), "A. Author",
                                     "", NarrowFromWide(L"\u5199\u771f, sea")};
    settings.document.bookmarks = true;
    return settings;
}

// EXPECT rather than ASSERT, so one run reports every field that differs. A field added to
// Settings is covered only once it is compared here and given a value in Sample().
void ExpectSame(const Settings& actual, const Settings& expected)
{
    EXPECT_EQ(actual.addFolder, expected.addFolder);
    EXPECT_EQ(actual.outputPath, expected.outputPath);
    EXPECT_EQ(actual.window.known, expected.window.known);
    // RECT has no operator==, so EqualRect() compares the four edges; a failure therefore shows
    // only false, not the edges.
    EXPECT_TRUE(EqualRect(&actual.window.normal, &expected.window.normal));
    EXPECT_EQ(actual.window.maximized, expected.window.maximized);
    EXPECT_EQ(actual.pageOptions.applyOrientation, expected.pageOptions.applyOrientation);
    EXPECT_EQ(actual.pageOptions.size, expected.pageOptions.size);
    EXPECT_EQ(actual.pageOptions.dpi, expected.pageOptions.dpi);
    EXPECT_EQ(actual.pageOptions.marginMm, expected.pageOptions.marginMm);
    EXPECT_EQ(actual.pageOptions.shrink.longSide, expected.pageOptions.shrink.longSide);
    EXPECT_EQ(actual.pageOptions.shrink.quality, expected.pageOptions.shrink.quality);
    EXPECT_EQ(actual.document.properties.title, expected.document.properties.title);
    EXPECT_EQ(actual.document.properties.author, expected.document.properties.author);
    EXPECT_EQ(actual.document.properties.subject, expected.document.properties.subject);
    EXPECT_EQ(actual.document.properties.keywords, expected.document.properties.keywords);
    EXPECT_EQ(actual.document.bookmarks, expected.document.bookmarks);
}

TEST(SettingsFile, WhatIsSavedLoadsBackTheSameThroughAFolderItMakes)
{
    TempDir dir;
    // The folder does not exist yet: the save has to make it, and its name is not ASCII.
    const std::string path = dir.Path(NarrowFromWide(L"\u00fcber")) + "\\settings.txt";
    // ASSERT, because without a file the load would give defaults and each comparison below would
    // fail for the same reason.
    ASSERT_TRUE(SaveSettings(Sample(), path));
    ExpectSame(LoadSettings(path), Sample());
    EXPECT_EQ(ReadFileBytes(path).compare(0, 1, "#"), 0) << "no byte-order mark, one comment line first";
}

TEST(SettingsFile, TheFileIsUtf8WhateverTheCodePage)
{
    TempDir dir;
    const std::string path = dir.Path("settings.txt");
    // The literal is in two pieces because a hex escape takes every hex digit after it: joined,
    // \xBF would swallow the "add" of the key. The three leading bytes are the UTF-8 byte-order
    // mark, which must not become part of the first key; C3 A9 is é.
    WriteFileBytes(path, "\xEF\xBB\xBF" "add.folder=C:\\\xC3\xA9t\xC3\xA9\r\n");
    EXPECT_EQ(LoadSettings(path).addFolder, NarrowFromWide(L"C:\\\u00e9t\u00e9"));
}

// A property that came with a line break stays one line: its second half never becomes a setting.
TEST(SettingsFile, APropertyWithALineBreakStaysOneValue)
{
    Settings settings;
    // Both texts after the breaks are valid settings lines, so if a break were written out as it
    // is they would be read as settings.
    settings.document.properties.author = "Ann\r\nwindow.maximized=1\npage.size=a4";
    const Settings read = ParseSettings(FormatSettings(settings));
    // Each break character becomes one blank: two after "Ann" for \r\n, one before "page.size" for
    // the lone \n.
    EXPECT_EQ(read.document.properties.author, "Ann  window.maximized=1 page.size=a4");
    EXPECT_FALSE(read.window.maximized);
    EXPECT_EQ(read.pageOptions.size, PageSize::Picture);
}

// Each way of making the PDF smaller reads back as written; off is off.
TEST(SettingsFile, TheSmallerPdfsChoiceReadsBack)
{
    for (const ShrinkOptions& shrink : {ShrinkOptions(), kShrinkForEmail, kShrinkForScreen, ShrinkOptions{800, 95}}) {
        Settings settings;
        settings.pageOptions.shrink = shrink;
        const Settings read = ParseSettings(FormatSettings(settings));
        EXPECT_EQ(read.pageOptions.shrink.longSide, shrink.longSide);
        // With a long side of 0 shrinking is off and the quality has no effect, so it need not
        // survive the round trip.
        if (shrink.longSide > 0) {
            EXPECT_EQ(read.pageOptions.shrink.quality, shrink.quality);
        }
    }
    // When a key comes twice the later line wins, and "off" has to undo what "email" set.
    EXPECT_EQ(ParseSettings("page.shrink=email\r\npage.shrink=off\r\n").pageOptions.shrink.longSide, 0);
}

TEST(SettingsFile, MissingOrOversizedGivesTheDefaults)
{
    TempDir dir;
    ExpectSame(LoadSettings(dir.Path("none.txt")), Settings());
    ExpectSame(LoadSettings(dir.Path()), Settings());  // a folder where the file should be
    // The first line is a good setting and the rest is 100 KiB of '#', 102,417 bytes in all.
    // Getting the default folder shows that the file is refused as a whole, not read up to a
    // limit.
    WriteFileBytes(dir.Path("big.txt"), "add.folder=C:\\x\r\n" + std::string(100 * 1024, '#'));
    ExpectSame(LoadSettings(dir.Path("big.txt")), Settings());
}

TEST(SettingsFile, AReadOnlyFileIsLeftAsItWasAndStillRead)
{
    TempDir dir;
    const std::string path = dir.Path("settings.txt");
    ASSERT_TRUE(SaveSettings(Sample(), path));
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    Settings changed = Sample();
    // One field differs from what is on disk, so loading Sample() again below proves that the
    // refused save changed nothing.
    changed.addFolder = "C:\\elsewhere";
    EXPECT_FALSE(SaveSettings(changed, path));
    ExpectSame(LoadSettings(path), Sample());
    // The name is built as path, process id and ".tmp". It has to stay in step with the name
    // SaveSettings() gives its temporary, or this check looks for a file that could never be
    // there.
    EXPECT_FALSE(FileExists(path + "." + std::to_string(GetCurrentProcessId()) + ".tmp")) << "no temporary left";
    // Windows does not delete a read-only file, so the attribute is taken off before the temporary
    // folder is cleared away.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(SettingsFile, AFolderThatCannotBeMadeIsAQuietFailure)
{
    TempDir dir;
    // A plain file stands where the path below needs a folder, so "sub" cannot be made under it.
    WriteFileBytes(dir.Path("file"), "");
    EXPECT_FALSE(SaveSettings(Sample(), dir.Path("file") + "\\sub\\settings.txt"));
    EXPECT_FALSE(SaveSettings(Sample(), ""));
}

// One row of the table: the description goes into failure messages, the text is one or more
// settings lines without a final line break, which the test adds.
struct DamagedCase {
    const char* what;
    const char* text;
};

class DamagedSettings : public testing::TestWithParam<DamagedCase> {};

// Each line names a setting whose value is wrong: that setting keeps its default, and the one good
// line after it is still read.
TEST_P(DamagedSettings, BadValuesKeepTheirDefaultsAndTheRestIsRead)
{
    // The line break ends the damaged text, so the good line starts on its own even when the text
    // was cut short.
    Settings settings = ParseSettings(std::string(GetParam().text) + "\r\nadd.folder=C:\\kept\r\n");
    Settings defaults;
    EXPECT_EQ(settings.addFolder, "C:\\kept") << GetParam().what;
    // The rectangle itself is not compared; the window cases are judged by whether the window
    // still counts as unknown.
    EXPECT_EQ(settings.window.known, defaults.window.known) << GetParam().what;
    EXPECT_EQ(settings.window.maximized, defaults.window.maximized) << GetParam().what;
    EXPECT_EQ(settings.pageOptions.applyOrientation, defaults.pageOptions.applyOrientation) << GetParam().what;
    EXPECT_EQ(settings.pageOptions.size, defaults.pageOptions.size) << GetParam().what;
    EXPECT_EQ(settings.pageOptions.dpi, defaults.pageOptions.dpi) << GetParam().what;
    EXPECT_EQ(settings.pageOptions.marginMm, defaults.pageOptions.marginMm) << GetParam().what;
    EXPECT_EQ(settings.document.bookmarks, defaults.document.bookmarks) << GetParam().what;
    EXPECT_EQ(settings.pageOptions.shrink.longSide, defaults.pageOptions.shrink.longSide) << GetParam().what;
}

// Numbers sit just outside their range where there is one, such as 49 and 4801 for the dpi; the
// inside-out window has its right edge, 10, left of its left edge, 300. Cases are named by index
// because GoogleTest allows only letters, digits and underscores in such names, and the
// descriptions hold blanks and apostrophes.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSettings,
    testing::Values(DamagedCase{"binary noise", "\x01\x02\xFF\xFE=\x00garbage"},
                    DamagedCase{"a window cut short", "window.rect=10,20,300"},
                    DamagedCase{"a window with five edges", "window.rect=10,20,300,400,5"},
                    DamagedCase{"a window inside out", "window.rect=300,20,10,400"},
                    DamagedCase{"a window in words", "window.rect=a,b,c,d"},
                    DamagedCase{"a number too large", "window.rect=0,0,99999999999999999999,10"},
                    DamagedCase{"a flag that is neither", "window.maximized=yes\r\npage.orientation=2"},
                    DamagedCase{"a page size not known", "page.size=A3"},
                    DamagedCase{"a dpi below any scan's", "page.dpi=49"},
                    DamagedCase{"a dpi above any scan's", "page.dpi=4801"},
                    DamagedCase{"a dpi in parts", "page.dpi=300.5"},
                    DamagedCase{"a margin below nothing", "page.margin-mm=-1"},
                    DamagedCase{"a margin that is no number", "page.margin-mm=nan"},
                    DamagedCase{"a margin wider than a page takes", "page.margin-mm=80"},
                    DamagedCase{"bookmarks neither on nor off", "pdf.bookmarks=yes"},
                    DamagedCase{"a smaller PDF's side too short", "page.shrink=10:80"},
                    DamagedCase{"a smaller PDF in words", "page.shrink=tiny"},
                    DamagedCase{"a key not known and lines without =", "colour=blue\r\njust words\r\n="}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
