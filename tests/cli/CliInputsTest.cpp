// quillbay-cli's inputs: patterns and folders expanded in place and in Explorer's order, --sort over
// all of them, and the inputs that name no picture turned down by name.
#include "CliInputs.h"
#include "SystemPath.h"
#include "TempDir.h"
#include "WideFiles.h"
#include "Wildcards.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::string>;

// dir/shots: s10.jpg s2.jpg notes.txt and a folder sub.jpg; dir: cover.jpg, b.jpg.
class CliInputs : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each starts with these files in a folder
    // of its own, and a failed ASSERT here keeps the test body from running. s10 is made before
    // s2, so the order of making is not the order expected. The text file and the folder with a
    // picture's name are there to be left out of the results.
    void SetUp() override
    {
        ASSERT_TRUE(MakeFolder(Shots()));
        for (const char* name : {"s10.jpg", "s2.jpg", "notes.txt"})
            ASSERT_TRUE(MakeEmptyFile(Shots(name)));
        ASSERT_TRUE(MakeFolder(Shots("sub.jpg")));
        for (const char* name : {"cover.jpg", "b.jpg"})
            ASSERT_TRUE(MakeEmptyFile(m_dir.Path(name)));
    }

    // Without a name this is the folder itself, with no separator at its end; with one, the full
    // path as ExpandInputs() should return it.
    std::string Shots(const std::string& name = "") const
    {
        return name.empty() ? m_dir.Path("shots") : m_dir.Path("shots") + "\\" + name;
    }

    TempDir m_dir;
};

TEST_F(CliInputs, FilesFoldersAndPatternsKeepTheirPlaces)
{
    // Each input is replaced by its pictures where it stands: the file, then the folder's two,
    // then the pattern's two. cover.jpg is named twice and stays twice, and s2 comes before s10
    // because digits are compared as numbers.
    ExpandedInputs inputs = ExpandInputs({m_dir.Path("cover.jpg"), Shots(), m_dir.Path("*.jpg")}, false);
    ASSERT_TRUE(inputs.ok) << inputs.error;
    EXPECT_EQ(inputs.paths, (Paths{m_dir.Path("cover.jpg"), Shots("s2.jpg"), Shots("s10.jpg"),
                                   m_dir.Path("b.jpg"), m_dir.Path("cover.jpg")}));
    EXPECT_TRUE(inputs.warnings.empty());
}

TEST_F(CliInputs, SortOrdersEveryPictureByPath)
{
    // The inputs are given in the reverse of the wanted order. Sorting covers the full list, not
    // each folder by itself, so the pictures in "shots" move behind b.jpg and cover.jpg.
    ExpandedInputs inputs = ExpandInputs({Shots(), m_dir.Path("cover.jpg"), m_dir.Path("b.jpg")}, true);
    ASSERT_TRUE(inputs.ok) << inputs.error;
    EXPECT_EQ(inputs.paths, (Paths{m_dir.Path("b.jpg"), m_dir.Path("cover.jpg"), Shots("s2.jpg"), Shots("s10.jpg")}));
}

TEST_F(CliInputs, PatternsTakeThePicturesTheyMatchButNoOtherFilesNorFolders)
{
    struct Case {
        std::string pattern;
        Paths expected;
    };
    // sub.jpg fits three of these patterns by name but is a folder, and notes.txt fits the first
    // two but is no picture. '?' stands for one character, so s10.jpg is not taken by "s?.jpg". A
    // '/' before the pattern is accepted, and the results are still joined with a backslash.
    const Case cases[] = {
        {Shots("*"), {Shots("s2.jpg"), Shots("s10.jpg")}},
        {Shots("*.*"), {Shots("s2.jpg"), Shots("s10.jpg")}},
        {Shots("s?.jpg"), {Shots("s2.jpg")}},
        {m_dir.Path("shots/*.jpg"), {Shots("s2.jpg"), Shots("s10.jpg")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        ExpandedInputs inputs = ExpandInputs({c.pattern}, false);
        ASSERT_TRUE(inputs.ok) << inputs.error;
        EXPECT_EQ(inputs.paths, c.expected);
    }
}

TEST_F(CliInputs, InputsThatNameNoPictureAreTurnedDown)
{
    ASSERT_TRUE(MakeFolder(m_dir.Path("empty")));
    struct Case {
        std::string input;
        const char* errorHolds;
    };
    // "notes.*" does match a file, but not a picture, so it counts as no match. A folder that is
    // missing, one that is empty and a wildcard in the folder part each have their own message.
    const Case cases[] = {
        {m_dir.Path("missing.jpg"), "was not found"},
        {m_dir.Path("*.png"), "no picture matches"},
        {Shots("notes.*"), "no picture matches"},
        {m_dir.Path("nowhere\\*.jpg"), "could not be read"},
        {m_dir.Path("empty"), "holds no pictures"},
        {m_dir.Path("sh*\\s2.jpg"), "wildcards are expanded in the file name only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // A good input goes first: one bad input must fail the whole call, and the message must
        // quote the bad one.
        ExpandedInputs inputs = ExpandInputs({m_dir.Path("cover.jpg"), c.input}, false);
        EXPECT_FALSE(inputs.ok);
        EXPECT_NE(inputs.error.find(c.errorHolds), std::string::npos) << inputs.error;
        EXPECT_NE(inputs.error.find("\"" + c.input + "\""), std::string::npos) << inputs.error;
    }
}

TEST(Wildcards, LongNamesAreMatchedAsAUserMeansThePattern)
{
    // '*' stands for any run of characters, even none, while '?' needs exactly one, so "s.jpg"
    // fails "s?.jpg". Case is ignored for accented letters too, and "*.*" also takes a name
    // without a dot. For "aab" against "*ab" the matcher has to go back: with '*' empty the 'b'
    // meets the second 'a', so '*' must take the first 'a'.
    struct Case {
        const wchar_t* name;
        const wchar_t* pattern;
        bool matches;
    } const cases[] = {
        {L"photo.jpg", L"*.jpg", true},
        {L"PHOTO.JPG", L"*.jpg", true},
        {L"photo.jpeg", L"*.jpg", false},
        {L"photo.jpeg", L"*.jpe", false},  // PHOTO~1.JPE to the system's search
        {L"photo.jpe", L"*.jpe", true},
        {L"photo.jpg", L"*", true},
        {L"photo.jpg", L"*.*", true},
        {L"photo", L"*.*", true},
        {L"s2.jpg", L"s?.jpg", true},
        {L"s10.jpg", L"s?.jpg", false},
        {L"s.jpg", L"s?.jpg", false},
        {L"a.b.jpg", L"a*b*.jpg", true},
        {L"aab", L"*ab", true},
        {L"Été.jpg", L"éTÉ*", true},
        {L"页 1.jpg", L"页*.jpg", true},
        {L"", L"*", true},
        {L"x", L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(NarrowFromWide(c.name) + " / " + NarrowFromWide(c.pattern));
        EXPECT_EQ(NameMatchesPattern(c.name, c.pattern), c.matches);
    }
}

TEST(Wildcards, ShortNameAliasesBringNoFile)
{
    TempDir dir;
    // The system's search also compares short 8.3 names, where an extension is cut to three
    // letters. These names could then answer to a pattern that their long form does not fit.
    for (const char* name : {"long name.jpeg", "clip.jpe", "page.jpgx"})
        ASSERT_TRUE(MakeEmptyFile(dir.Path(name))) << name;
    ExpandedInputs jpe = ExpandInputs({dir.Path("*.jpe")}, false);
    ASSERT_TRUE(jpe.ok) << jpe.error;
    EXPECT_EQ(jpe.paths, Paths{dir.Path("clip.jpe")});
    ExpandedInputs jpg = ExpandInputs({dir.Path("*.jpg")}, false);
    EXPECT_FALSE(jpg.ok) << "page.jpgx is PAGE~1.JPG to the system's search";
}

TEST(Wildcards, TheLongPathPrefixIsNoPattern)
{
    // The '?' in the prefix is part of the path's form and must not count as a wildcard, in the
    // name or in the folder.
    EXPECT_FALSE(HasWildcard("\\\\?\\C:\\photos\\a.jpg"));
    EXPECT_FALSE(HasWildcardInFolder("\\\\?\\C:\\photos\\a.jpg"));
    EXPECT_TRUE(HasWildcard("\\\\?\\C:\\photos\\*.jpg"));
    // A drive-relative path has no separator, so the name begins right after the colon.
    EXPECT_TRUE(HasWildcard("C:*.jpg"));
    // The two functions divide the path between them: HasWildcard() looks at the name only,
    // HasWildcardInFolder() at what comes before it.
    EXPECT_FALSE(HasWildcard("C:\\ph*tos\\a.jpg"));
    EXPECT_TRUE(HasWildcardInFolder("C:\\ph*tos\\a.jpg"));
}

TEST(Wildcards, MatchesNamesBeyondTheOldCodePages)
{
    TempDir dir;
    // Spelled as UTF-8 bytes; the emoji takes two UTF-16 units, so the wide calls must carry a
    // surrogate pair.
    const std::string folder = dir.Path("\xd0\xa4\xd0\xbe\xd1\x82\xd0\xbe \xf0\x9f\x98\x80");  // "Фото 😀"
    const std::string picture = folder + "\\\xe9\xa1\xb5 1.jpg";                                 // "页 1.jpg"
    ASSERT_TRUE(MakeFolder(folder));
    ASSERT_TRUE(MakeEmptyFile(picture));
    // A pattern and the folder itself, so both ways of listing must find the picture, which is why
    // it is expected twice.
    ExpandedInputs inputs = ExpandInputs({folder + "\\*.jpg", folder}, false);
    ASSERT_TRUE(inputs.ok) << inputs.error;
    EXPECT_EQ(inputs.paths, (Paths{picture, picture}));
}

TEST(Wildcards, MatchesPastMaxPath)
{
    TempDir dir;
    std::string folder = dir.Path();
    // Each round adds 41 characters and makes that one level, until the folder alone is at least
    // 280 characters, past MAX_PATH's 260.
    while (folder.size() < MAX_PATH + 20) {
        folder += "\\" + std::string(40, 'd');
        ASSERT_TRUE(MakeFolder(folder)) << folder.size();
    }
    ASSERT_TRUE(MakeEmptyFile(folder + "\\deep.jpg"));
    ExpandedInputs inputs = ExpandInputs({folder + "\\*.jpg", folder}, false);
    ASSERT_TRUE(inputs.ok) << inputs.error;
    EXPECT_EQ(inputs.paths, (Paths{folder + "\\deep.jpg", folder + "\\deep.jpg"}));
}

}  // namespace
