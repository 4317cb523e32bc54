// What a document says about itself: text strings in either encoding, the Info dictionary and the
// XMP packet read back by poppler, and bookmarks read back by qpdf.
#include "FileBytes.h"
#include "HostTools.h"
#include "JpegFixtures.h"
#include "PdfChecks.h"
#include "TempDir.h"

#include "PdfDocument.h"
#include "PdfMetadata.h"
#include "PdfText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PdfText, TextStringsAreLatinWhereTheyCanBeAndUtf16Elsewhere)
{
    // Each `spelled` is the whole PDF token, delimiters included, so a row checks the chosen form
    // as well as the escapes: parentheses for one byte a character, angle brackets for hex UTF-16
    // behind the FEFF mark. One character without a single-byte form moves the entire string to
    // UTF-16, as "bell\x07" shows. The surrogate row works out as 1F600 - 10000 = F600, whose
    // upper ten bits 3D give D83D and lower ten bits 200 give DE00. Literals are split before
    // letters such as "b" because a hex escape would swallow them as further digits.
    const struct {
        const char* utf8;
        const char* spelled;
    } cases[] = {
        {"Holiday 2024", "(Holiday 2024)"},
        {"", "()"},
        {"a(b)\\c", "(a\\(b\\)\\\\c)"},
        {"Caf\xC3\xA9 \xC3\xBC" "ber", "(Caf\\351 \\374ber)"},
        {"two\r\nlines\tand a tab", "(two\\015\\012lines\\011and a tab)"},
        // Cyrillic and CJK have no Latin-1 form.
        {"\xD0\x9E\xD1\x82\xD0\xBF\xD1\x83\xD1\x81\xD0\xBA", "<FEFF041E0442043F04430441043A>"},
        {"\xE5\x86\x99\xE7\x9C\x9F", "<FEFF5199771F>"},
        // Past the first plane: a surrogate pair.
        {"\xF0\x9F\x98\x80", "<FEFFD83DDE00>"},
        // Latin-1 letters where PDFDocEncoding differs (the soft hyphen) or a control character.
        {"a\xC2\xAD" "b", "<FEFF006100AD0062>"},
        {"bell\x07", "<FEFF00620065006C006C0007>"},
        {"\xE2\x82\xAC 5", "<FEFF20AC00200035>"},
        // Bytes that are not UTF-8 each stand as U+FFFD, and the rest of the text stays.
        {"a\xFF" "b", "<FEFF0061FFFD0062>"},
        {"\xE5\x86", "<FEFFFFFDFFFD>"},
        {"\xED\xA0\x80", "<FEFFFFFDFFFDFFFD>"},  // an encoded surrogate
        {"\xC0\xAF", "<FEFFFFFDFFFD>"},          // an overlong slash
    };
    for (const auto& c : cases)
        EXPECT_EQ(PdfTextString(c.utf8), c.spelled) << c.utf8;
}

TEST(PdfText, XmlTextEscapesWhatXmlReservesAndDropsWhatItCannotHold)
{
    EXPECT_EQ(XmlEscaped("<a href=\"x\">Tom & 'Jerry'</a>"),
              "&lt;a href=&quot;x&quot;&gt;Tom &amp; &apos;Jerry&apos;&lt;/a&gt;");
    // XML 1.0 has no way to carry the bell, so it vanishes. A raw carriage return would be turned
    // into a line feed by an XML parser, so it has to travel as a character reference; the tab can
    // stay.
    EXPECT_EQ(XmlEscaped("bell\x07 tab\t cr\r"), "bell tab\t cr&#13;");
    EXPECT_EQ(XmlEscaped("\xD0\x9E \xE5\x86\x99 \xFF"), "\xD0\x9E \xE5\x86\x99 \xEF\xBF\xBD");
}

TEST(PdfText, DatesCarryTheirDistanceFromUtc)
{
    PdfTimestamp time;
    time.year = 2024, time.month = 1, time.day = 31, time.hour = 23, time.minute = 59, time.second = 7;
    // 330 minutes is 5 * 60 + 30, hence +05'30'. The offset only labels the clock time: the hour
    // stays 23 in each string, whatever the offset.
    time.minutesEastOfUtc = 330;
    EXPECT_EQ(PdfDate(time), "D:20240131235907+05'30'");
    EXPECT_EQ(IsoDate(time), "2024-01-31T23:59:07+05:30");
    // For a western offset the sign is written once and the hours and minutes come from the
    // magnitude: -180 gives -03 and 00.
    time.minutesEastOfUtc = -180;
    EXPECT_EQ(PdfDate(time), "D:20240131235907-03'00'");
    EXPECT_EQ(IsoDate(time), "2024-01-31T23:59:07-03:00");
}

// A one-page document with the given properties, finished; its bytes.
std::string OnePageWith(const std::string& path, const PdfProperties& properties,
                        const std::vector<std::string>& bookmarks = {})
{
    // An image's stream is a pointer and a length, so the bytes get a named local, declared before
    // the document and therefore outliving it.
    const std::string jpeg = RedJpeg().Bytes();
    CPdfDocument document;
    if (!document.Open(path, properties))
        return std::string();
    // A fixed leap-day time, one hour east of UTC, lets the tests compare exact date strings.
    PdfTimestamp time;
    time.year = 2024, time.month = 2, time.day = 29, time.hour = 8, time.minute = 5, time.second = 0;
    time.minutesEastOfUtc = 60;
    document.SetCreationTime(time);
    const PdfImage image = DctImage(RedJpeg(), jpeg);
    // Without bookmarks a single page is added with no title argument and the loop below does
    // nothing. With them there is one page per title, so five titles make five pages; an empty
    // title is still passed as a pointer, which differs from passing none.
    if (bookmarks.empty())
        document.AddPage(image, PlainPagePlan(40, 30));
    for (const std::string& title : bookmarks)
        document.AddPage(image, PlainPagePlan(40, 30), &title);
    // The file is read back only once Finish has succeeded; an empty result stands for failure,
    // here as after Open.
    return document.Finish() ? ReadFileBytes(path) : std::string();
}

std::string Line(const std::string& text, const std::string& key)
{
    // The first occurrence of the key counts, wherever it stands in a line, and the newline is
    // left out. A last line without a newline is returned whole, since substr clamps the length; a
    // missing key gives an empty string.
    const size_t at = text.find(key);
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
}

TEST(PdfMetadata, PropertiesInCyrillicAndCjkReadBackInPopplerAndInTheXmp)
{
    // The texts include characters that one layer or the other must escape: angle brackets and an
    // ampersand for the XMP, parentheses and a backslash for PDF strings.
    const struct {
        const char* script;
        PdfProperties properties;
    } cases[] = {
        {"Cyrillic",
         {"\xD0\x9E\xD1\x82\xD0\xBF\xD1\x83\xD1\x81\xD0\xBA \xD0\xBD\xD0\xB0 \xD0\xBC\xD0\xBE\xD1\x80\xD0\xB5",
          "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0 \xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB0",
          "\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE", "\xD0\xBC\xD0\xBE\xD1\x80\xD0\xB5, \xD0\xBB\xD0\xB5\xD1\x82\xD0\xBE"}},
        {"CJK",
         {"\xE5\x86\x99\xE7\x9C\x9F\xE9\x9B\x86", "\xE5\xB1\xB1\xE7\x94\xB0 <\xE5\xA4\xAA\xE9\x83\x8E>",
          "\xE6\x97\x85\xE8\xA1\x8C & \xE5\xAE\xB6\xE6\x97\x8F", "\xE6\xB5\xB7, \xE5\xB1\xB1"}},
        {"Latin-1", {"Caf\xC3\xA9 (Paris)", "Ren\xC3\xA9\\e", "Vacances", "\xC3\xA9t\xC3\xA9"}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string path = dir.Path(std::string(c.script) + ".pdf");
        const std::string pdf = OnePageWith(path, c.properties);
        ASSERT_FALSE(pdf.empty());
        EXPECT_EQ(QpdfFaults(path), "");
        EXPECT_NE(pdf.find("/ViewerPreferences<</DisplayDocTitle true>>"), std::string::npos);

        // With UTF-8 output the tool's bytes can be compared directly with the properties.
        const HostToolResult info = RunHostTool("pdfinfo -enc UTF-8 " + ShellQuote(UnixPathOf(path)));
        ASSERT_EQ(info.exitCode, 0) << info.output;
        const PdfProperties& p = c.properties;
        // pdfinfo pads its labels to 17 columns, and the padding is part of the comparison.
        // Equality over the whole line also catches a value that was cut short or has something
        // appended.
        EXPECT_EQ(Line(info.output, "Title:"), "Title:           " + p.title);
        EXPECT_EQ(Line(info.output, "Author:"), "Author:          " + p.author);
        EXPECT_EQ(Line(info.output, "Subject:"), "Subject:         " + p.subject);
        EXPECT_EQ(Line(info.output, "Keywords:"), "Keywords:        " + p.keywords);
        EXPECT_NE(Line(info.output, "Producer:").find("Quillbay "), std::string::npos) << info.output;
        EXPECT_NE(Line(info.output, "CreationDate:").find("2024"), std::string::npos) << info.output;

        // The packet is well-formed XML and carries the same texts.
        const HostToolResult xmp =
            RunHostTool("pdfinfo -meta " + ShellQuote(UnixPathOf(path)) + " | python3 " +
                        ShellQuote(QUILLBAY_TESTS_SOURCE_DIR "/pdf/xmp_fields.py") +
                        " dc:title dc:creator dc:description pdf:Keywords xmp:CreateDate");
        // A shell pipe reports the status of its last command, so this is the Python script's exit
        // code and not pdfinfo's.
        ASSERT_EQ(xmp.exitCode, 0) << xmp.output;
        // The newline in the expected text pins the end of the value, so a longer one does not
        // pass.
        EXPECT_NE(xmp.output.find("dc:title = " + p.title + "\n"), std::string::npos) << xmp.output;
        EXPECT_NE(xmp.output.find("dc:creator = " + p.author + "\n"), std::string::npos) << xmp.output;
        EXPECT_NE(xmp.output.find("dc:description = " + p.subject + "\n"), std::string::npos) << xmp.output;
        EXPECT_NE(xmp.output.find("pdf:Keywords = " + p.keywords + "\n"), std::string::npos) << xmp.output;
        EXPECT_NE(xmp.output.find("xmp:CreateDate = 2024-02-29T08:05:00+01:00\n"), std::string::npos) << xmp.output;
    }
}

TEST(PdfMetadata, ADocumentWithoutPropertiesStillNamesItsProducerAndDate)
{
    TempDir dir;
    const std::string path = dir.Path("plain.pdf");
    const std::string pdf = OnePageWith(path, PdfProperties());
    // This must come first: the searches below expect to find nothing, and an empty string would
    // satisfy them.
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(pdf.find("/Title"), std::string::npos);
    EXPECT_EQ(pdf.find("dc:title"), std::string::npos);
    EXPECT_EQ(pdf.find("/ViewerPreferences"), std::string::npos);
    // The closing brackets in the pattern make the date the last entry of its dictionary.
    EXPECT_NE(pdf.find("/CreationDate (D:20240229080500+01'00')>>"), std::string::npos);
    EXPECT_EQ(QpdfFaults(path), "");
}

TEST(PdfOutline, OneBookmarkPerPageInPageOrderReadsBackInQpdf)
{
    // The titles mix Latin-1 text, text that needs UTF-16, and an empty one, which must still get
    // its own bookmark.
    const std::vector<std::string> titles = {
        "IMG_0001", "\xD0\xA3\xD1\x80\xD0\xBE\xD0\xBA 2", "\xE5\x86\x99\xE7\x9C\x9F (3)", "", "Caf\xC3\xA9"};
    TempDir dir;
    const std::string path = dir.Path("bookmarks.pdf");
    const std::string pdf = OnePageWith(path, PdfProperties(), titles);
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(QpdfFaults(path), "");
    EXPECT_NE(pdf.find("/PageMode/UseOutlines"), std::string::npos);
    // Prints one line for each top-level outline entry, its page counted from 1 and then its
    // title.
    const HostToolResult outline = RunHostTool(
        "qpdf --json --json-key=outlines " + ShellQuote(UnixPathOf(path)) +
        " | python3 -c 'import sys, json; [print(o[\"destpageposfrom1\"], o[\"title\"]) for o in "
        "json.load(sys.stdin)[\"outlines\"]]'");
    ASSERT_EQ(outline.exitCode, 0) << outline.output;
    std::string expected;
    for (size_t k = 0; k < titles.size(); ++k)
        expected += std::to_string(k + 1) + " " + titles[k] + "\n";
    // Comparing the entire output catches missing, extra and reordered bookmarks alike. The empty
    // fourth title, for example, must appear as "4 " with nothing after the space.
    EXPECT_EQ(outline.output, expected);
}

TEST(PdfOutline, NoBookmarkGivenWritesNoOutline)
{
    TempDir dir;
    // The bookmark list is left at its empty default, so the page is added without a title.
    const std::string pdf = OnePageWith(dir.Path("none.pdf"), PdfProperties());
    EXPECT_EQ(pdf.find("/Outlines"), std::string::npos);
}

}  // namespace
