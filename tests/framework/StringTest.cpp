// CString: formatting the program's texts at any length, building and comparing, resource strings.
#include "CString.h"
#include "CStringArray.h"
#include "TestResources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringFormat, TheProgramsTexts)
{
    // 3 + 5000 + 4 = 5007 characters, so the formatted text is far longer than an ordinary path.
    const std::string longPath = "C:\\" + std::string(5000, 'p') + ".jpg";
    struct Case {
        CString formatted;
        std::string expected;
    };
    // A macro, not a function, so that each format stays a literal the compiler checks.
#define FORMATTED(...) [&] { CString text; text.Format(__VA_ARGS__); return text; }()
    // The lengths 255 and 256 lie on both sides of a 256-byte buffer: with the closing zero, 255
    // characters just fill it and 256 need one byte more.
    const Case cases[] = {
        {FORMATTED("Image load error! : %s", "C:\\pictures\\a.jpg"), "Image load error! : C:\\pictures\\a.jpg"},
        {FORMATTED("PDF adding error! : %s", longPath.c_str()), "PDF adding error! : " + longPath},
        {FORMATTED("Convert OK! (%d files)", 4), "Convert OK! (4 files)"},
        {FORMATTED("%d%%", 42), "42%"},
        {FORMATTED("%d%%", 100), "100%"},
        {FORMATTED("%s", ""), ""},
        {FORMATTED("%s", std::string(255, 'x').c_str()), std::string(255, 'x')},
        {FORMATTED("%s", std::string(256, 'y').c_str()), std::string(256, 'y')},
    };
#undef FORMATTED
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(c.formatted), c.expected);
        // The length is checked apart from the characters, because converting through a C string
        // stops at the first zero and would not reveal a wrong stored length.
        EXPECT_EQ(c.formatted.GetLength(), static_cast<int>(c.expected.size()));
    }
}

TEST(StringFormat, FormatReplacesTheWholeTextAndMayReadItsOldSelf)
{
    CString text = "Progress";
    // The argument points into the text being replaced, so Format has to finish reading it before
    // it overwrites or frees the old buffer.
    text.Format("%s %d%%", static_cast<LPCTSTR>(text), 7);
    EXPECT_STREQ(text, "Progress 7%");
    text.Format("%d", 3);
    EXPECT_STREQ(text, "3");
}

TEST(StringBuild, CopiesAreIndependentAndComparisonsAreByteWise)
{
    CString folder = "C:\\pictures";
    CString path = folder + "\\" + CString("b.jpg");
    CString copy = path;
    // Appending to the copy must leave path as it was, even if the two share a buffer until one of
    // them changes.
    copy += ".txt";

    EXPECT_STREQ(path, "C:\\pictures\\b.jpg");
    EXPECT_STREQ(copy, "C:\\pictures\\b.jpg.txt");
    EXPECT_TRUE(path == "C:\\pictures\\b.jpg");
    EXPECT_TRUE("C:\\pictures\\b.jpg" == path);
    EXPECT_TRUE(path != copy);
    // Upper case sorts before lower case, as the list's sort expects.
    EXPECT_TRUE(CString("B") < CString("a"));
    // 'A' is 65 and 'a' is 97, so the result is negative; a comparison that ignored case would
    // give 0.
    EXPECT_LT(CString("A").Compare("a"), 0);
    EXPECT_TRUE(CString(static_cast<LPCTSTR>(nullptr)).IsEmpty());
}

TEST(StringBuffer, FilledBufferTakesItsLengthFromTheZero)
{
    CString text = "old";
    // Asks for more room than the three characters held, since the 21 written next need 22 bytes
    // with their zero.
    LPTSTR buffer = text.GetBuffer(64);
    lstrcpyA(buffer, "a new and longer text");
    text.ReleaseBuffer();
    EXPECT_STREQ(text, "a new and longer text");
    EXPECT_EQ(text.GetLength(), 21);

    // Asking for 10 when the text has 21 characters must not lose its beginning: ReleaseBuffer(5)
    // then keeps the first five, "a new".
    text.GetBuffer(10);
    text.ReleaseBuffer(5);
    EXPECT_STREQ(text, "a new");
}

TEST(StringResource, LoadsTheProgramsStringAndReportsAMissingOne)
{
    CString text = "unchanged";
    // A failed load has to leave the old text alone, so that a caller can set a fallback
    // beforehand.
    EXPECT_FALSE(text.LoadString(IDS_TEST_MISSING));
    EXPECT_STREQ(text, "unchanged");
    EXPECT_TRUE(text.LoadString(IDS_TEST_ABOUT));
    EXPECT_STREQ(text, "&About Quillbay...");
}

TEST(StringArray, SetSizeKeepsWhatFitsAndAddAppends)
{
    CStringArray texts;
    texts.Add("zero");
    texts.Add("one");
    texts.SetSize(3);
    texts[2] = "two";
    EXPECT_EQ(texts.GetSize(), 3);
    EXPECT_STREQ(texts[0], "zero");
    EXPECT_TRUE(texts[1] == "one");
    // Add returns the index of the new element, 3 when three were there before, not the new count
    // of 4.
    EXPECT_EQ(texts.Add("three"), 3);
    texts.SetSize(1);
    EXPECT_EQ(texts.GetSize(), 1);
    EXPECT_STREQ(texts[0], "zero");
}

}  // namespace
