// quillbay-cli's command line: what each form asks for, and the mistakes it turns down with the
// argument named.
#include "CliArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// Argument lists, without the program's own name, are parsed and the outcome is checked: either ok
// with a filled request, or not ok with a message for the user. Larger groups are tables, where a
// row's options are set between a fixed output and one picture so that only those options can
// decide the result. Where a request is to be read, ok is asserted first with the parser's message
// as the explanation; such a failure ends that test, so later rows are not tried. SCOPED_TRACE
// names the row in the table tests.
ParsedArguments Parse(const Args& arguments) { return ParseArguments(arguments); }

TEST(CliArguments, ReadsOutputAndInputsInOrder)
{
    // The output may come before, between or after inputs, as a separate argument or joined with
    // '='. The three lists differ only in that, so they must give the same request.
    for (const Args& arguments : {Args{"-o", "out.pdf", "a.jpg", "photos", "*.jpg"},
                                  Args{"a.jpg", "--output", "out.pdf", "photos", "*.jpg"},
                                  Args{"a.jpg", "photos", "--output=out.pdf", "*.jpg"}}) {
        ParsedArguments parsed = Parse(arguments);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(parsed.request.action, CliRequest::Action::Convert);
        EXPECT_EQ(parsed.request.outputPath, "out.pdf");
        // The pattern comes through as typed, since expanding it is not the parser's work. The
        // parentheses around Args are needed: the preprocessor would otherwise split the macro's
        // argument at the commas inside the braces.
        EXPECT_EQ(parsed.request.inputs, (Args{"a.jpg", "photos", "*.jpg"}));
        EXPECT_FALSE(parsed.request.sort || parsed.request.force || parsed.request.quiet);
    }
}

TEST(CliArguments, DefaultsAreThePicturesOwnPages)
{
    ParsedArguments parsed = Parse({"-o", "out.pdf", "a.jpg"});
    ASSERT_TRUE(parsed.ok);
    // Comparing with a fresh PageOptions, not with written numbers, keeps this test right when a
    // default changes.
    const PageOptions defaults;
    EXPECT_EQ(parsed.request.pageOptions.size, defaults.size);
    EXPECT_EQ(parsed.request.pageOptions.applyOrientation, defaults.applyOrientation);
    EXPECT_EQ(parsed.request.pageOptions.marginMm, defaults.marginMm);
}

TEST(CliArguments, FlagsAndPageOptions)
{
    // The options of a row, then the request they must give. orientation is true when the recorded
    // orientation is applied, so --no-orientation turns it to false.
    struct Case {
        Args options;
        PageSize size;
        int dpi;
        double marginMm;
        bool orientation, sort, force, quiet;
    };
    // Rows that leave an option out expect its default: 150 dpi, a 10 mm margin, orientation
    // applied. Giving a number to --dpi turns the picture's own size into PictureAtDpi, whichever
    // side of "--page-size picture" it stands on. "recorded" keeps 150 as the dpi, while
    // "Recorded:600" replaces it and shows that case is ignored. The ends of the ranges are
    // allowed: 50 and 4800 dpi, margins of 0 and 50. A leading blank before a number is accepted.
    const Case cases[] = {
        {{"--sort", "--force", "--quiet"}, PageSize::Picture, 150, 10.0, true, true, true, true},
        {{"-q", "--no-orientation"}, PageSize::Picture, 150, 10.0, false, false, false, true},
        {{"--dpi", "300"}, PageSize::PictureAtDpi, 300, 10.0, true, false, false, false},
        {{"--page-size", "picture", "--dpi=96"}, PageSize::PictureAtDpi, 96, 10.0, true, false, false, false},
        {{"--dpi", " 50"}, PageSize::PictureAtDpi, 50, 10.0, true, false, false, false},
        {{"--dpi", "4800", "--page-size", "picture"}, PageSize::PictureAtDpi, 4800, 10.0, true, false, false, false},
        {{"--dpi", "recorded"}, PageSize::Recorded, 150, 10.0, true, false, false, false},
        {{"--dpi=Recorded:600"}, PageSize::Recorded, 600, 10.0, true, false, false, false},
        {{"--page-size", "A4"}, PageSize::A4, 150, 10.0, true, false, false, false},
        {{"--page-size=letter", "--margin", "0"}, PageSize::Letter, 150, 0.0, true, false, false, false},
        {{"--margin", "12.5", "--page-size", "a4"}, PageSize::A4, 150, 12.5, true, false, false, false},
        {{"--page-size", "a4", "--margin=50"}, PageSize::A4, 150, 50.0, true, false, false, false},
    };
    for (const Case& c : cases) {
        // The picture is added last, so an option that wrongly took one argument too many would
        // swallow it and the inputs check would fail.
        Args arguments = {"-o", "out.pdf"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back("a.jpg");
        ParsedArguments parsed = Parse(arguments);
        SCOPED_TRACE(testing::PrintToString(c.options));
        ASSERT_TRUE(parsed.ok) << parsed.error;
        const PageOptions& options = parsed.request.pageOptions;
        EXPECT_EQ(options.size, c.size);
        EXPECT_EQ(options.dpi, c.dpi);
        // Exact comparison holds because 0, 10, 12.5 and 50 all have exact binary forms.
        EXPECT_EQ(options.marginMm, c.marginMm);
        EXPECT_EQ(options.applyOrientation, c.orientation);
        EXPECT_EQ(parsed.request.sort, c.sort);
        EXPECT_EQ(parsed.request.force, c.force);
        EXPECT_EQ(parsed.request.quiet, c.quiet);
        EXPECT_EQ(parsed.request.inputs, Args{"a.jpg"});
    }
}

// Lossless unless asked; the two presets, or a long side with or without a quality.
TEST(CliArguments, ShrinkChoices)
{
    // A long side of 0 means no shrinking. The presets stand for 1600:80 and 2400:85, and a number
    // alone gets quality 85. Names are matched without regard to case, with "E-Mail" taken as
    // email. The last two rows are the smallest and largest pair allowed.
    const struct {
        Args options;
        int longSide, quality;
    } cases[] = {
        {{}, 0, 85},
        {{"--shrink", "email"}, 1600, 80},
        {{"--shrink=E-Mail"}, 1600, 80},
        {{"--shrink", "SCREEN"}, 2400, 85},
        {{"--shrink", "3000"}, 3000, 85},
        {{"--shrink", "1200:60"}, 1200, 60},
        {{"--shrink", "100:10"}, 100, 10},
        {{"--shrink", "65500:100"}, 65500, 100},
    };
    for (const auto& c : cases) {
        Args arguments = {"-o", "out.pdf"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back("a.jpg");
        SCOPED_TRACE(testing::PrintToString(c.options));
        ParsedArguments parsed = Parse(arguments);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(parsed.request.pageOptions.shrink.longSide, c.longSide);
        EXPECT_EQ(parsed.request.pageOptions.shrink.quality, c.quality);
    }
    // Values one step outside each limit (99 and 65501 pixels, quality 9 and 101), a missing half
    // on either side of the colon, a third part, a number with a suffix, and an empty argument.
    for (const char* wrong : {"mail", "99", "65501", "1200:9", "1200:101", "1200:", ":80", "1200:80:1", "1.5k", ""}) {
        SCOPED_TRACE(wrong);
        ParsedArguments parsed = Parse({"-o", "out.pdf", "--shrink", wrong, "a.jpg"});
        EXPECT_FALSE(parsed.ok);
        // The whole message is compared, with the rejected value quoted as it was typed, so a
        // change to the wording or the limits has to be made here too.
        EXPECT_EQ(parsed.error, std::string("--shrink takes email, screen or PIXELS[:QUALITY] (pixels 100 to 65500, "
                                            "quality 10 to 100), not \"") + wrong + "\"");
    }
}

TEST(CliArguments, PropertiesAndBookmarks)
{
    // The empty argument after --subject is a value like any other: it must be used up as the
    // subject and not be reported as missing or read as an input.
    ParsedArguments parsed = Parse({"-o", "out.pdf", "--title", "Holiday", "--author=Ann", "--subject", "",
                                    "--keywords", "sea, sun", "--bookmarks", "a.jpg"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.request.properties.title, "Holiday");
    EXPECT_TRUE(parsed.request.titleGiven);
    EXPECT_EQ(parsed.request.properties.author, "Ann");
    EXPECT_EQ(parsed.request.properties.subject, "");
    EXPECT_EQ(parsed.request.properties.keywords, "sea, sun");
    EXPECT_TRUE(parsed.request.bookmarks);

    // An empty title given is a choice of no title, not a wish for the default.
    parsed = Parse({"-o", "out.pdf", "--title=", "a.jpg"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_TRUE(parsed.request.titleGiven);
    parsed = Parse({"-o", "out.pdf", "a.jpg"});
    // titleGiven is what tells an empty title that was asked for from no --title at all.
    EXPECT_FALSE(parsed.request.titleGiven);
    EXPECT_FALSE(parsed.request.bookmarks);

    // --title is the last argument, so nothing follows that could be its value; this differs from
    // "--title=", which gives an empty one.
    parsed = Parse({"-o", "out.pdf", "a.jpg", "--title"});
    EXPECT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.error, "--title needs a value");
}

TEST(CliArguments, NothingGivenAndHelpAndVersionAnswerWhateverElseIsThere)
{
    struct Case {
        Args arguments;
        CliRequest::Action action;
    };
    // Help is answered even after an unknown option, and the version even without an output, so
    // neither may wait for the other checks. An empty list is no mistake either: it asks for the
    // usage text.
    const Case cases[] = {
        {{}, CliRequest::Action::ShowUsage},
        {{"--help"}, CliRequest::Action::ShowHelp},
        {{"-h"}, CliRequest::Action::ShowHelp},
        {{"/?"}, CliRequest::Action::ShowHelp},
        {{"-o", "out.pdf", "--bogus", "--help"}, CliRequest::Action::ShowHelp},
        {{"--version"}, CliRequest::Action::ShowVersion},
        {{"a.jpg", "--version"}, CliRequest::Action::ShowVersion},
    };
    for (const Case& c : cases) {
        ParsedArguments parsed = Parse(c.arguments);
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(parsed.request.action, c.action);
    }
}

TEST(CliArguments, AfterDoubleDashEverythingIsAFile)
{
    // The first file begins with a dash and the second is spelled like a real option; both must
    // land in the inputs, and the force flag must stay off.
    ParsedArguments parsed = Parse({"-o", "out.pdf", "--", "-cover.jpg", "--force"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.request.inputs, (Args{"-cover.jpg", "--force"}));
    EXPECT_FALSE(parsed.request.force);
}

TEST(CliArguments, MistakesAreTurnedDownNamingWhatIsWrong)
{
    struct Case {
        Args arguments;
        // Only a piece is compared, so the rest of the message can be reworded freely.
        const char* errorNames;  // a piece the message must hold
    };
    // An output that is missing and one that is given but empty have different messages, and two
    // outputs are both named. A flag takes no value, so "--sort=yes" is unknown as a whole. "-300"
    // after --dpi is taken as its value and turned down for its range, not read as an option. The
    // last three rows are options that are valid alone but not together: a margin needs a paper
    // size, and a paper size excludes --dpi in either order.
    const Case cases[] = {
        {{"a.jpg"}, "no output"},
        {{"-o", "out.pdf"}, "no pictures"},
        {{"-o"}, "-o needs a value"},
        {{"a.jpg", "--output"}, "--output needs a value"},
        {{"-o", "", "a.jpg"}, "-o needs a file name"},
        {{"-o", "one.pdf", "-o", "two.pdf", "a.jpg"}, "\"one.pdf\" and \"two.pdf\""},
        {{"-o", "out.pdf", "--bogus", "a.jpg"}, "unknown option \"--bogus\""},
        {{"-o", "out.pdf", "-", "a.jpg"}, "unknown option \"-\""},
        {{"-o", "out.pdf", "--sort=yes", "a.jpg"}, "unknown option \"--sort=yes\""},
        {{"-o", "out.pdf", "--page-size", "a5", "a.jpg"}, "not \"a5\""},
        {{"-o", "out.pdf", "--dpi", "49", "a.jpg"}, "from 50 to 4800, recorded or recorded:N, not \"49\""},
        {{"-o", "out.pdf", "--dpi", "4801", "a.jpg"}, "not \"4801\""},
        {{"-o", "out.pdf", "--dpi", "150dpi", "a.jpg"}, "not \"150dpi\""},
        {{"-o", "out.pdf", "--dpi", "299.5", "a.jpg"}, "not \"299.5\""},
        {{"-o", "out.pdf", "--dpi", "-300", "a.jpg"}, "not \"-300\""},
        {{"-o", "out.pdf", "--dpi", "recorded:", "a.jpg"}, "not \"recorded:\""},
        {{"-o", "out.pdf", "--dpi", "recorded:10", "a.jpg"}, "not \"recorded:10\""},
        {{"-o", "out.pdf", "--dpi", "recordedd", "a.jpg"}, "not \"recordedd\""},
        {{"-o", "out.pdf", "--dpi", "", "a.jpg"}, "not \"\""},
        {{"-o", "out.pdf", "--page-size", "a4", "--margin", "-1", "a.jpg"}, "not \"-1\""},
        {{"-o", "out.pdf", "--page-size", "a4", "--margin", "51", "a.jpg"}, "not \"51\""},
        {{"-o", "out.pdf", "--page-size", "a4", "--margin", "ten", "a.jpg"}, "not \"ten\""},
        {{"-o", "out.pdf", "--page-size", "a4", "--margin", "", "a.jpg"}, "not \"\""},
        {{"-o", "out.pdf", "--margin", "5", "a.jpg"}, "--margin applies to"},
        {{"-o", "out.pdf", "--page-size", "letter", "--dpi", "300", "a.jpg"}, "--page-size letter"},
        {{"-o", "out.pdf", "--dpi", "recorded", "--page-size", "a4", "a.jpg"}, "--page-size a4"},
    };
    for (const Case& c : cases) {
        ParsedArguments parsed = Parse(c.arguments);
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_FALSE(parsed.ok);
        // find() gives npos when the piece is absent; the full message is then printed.
        EXPECT_NE(parsed.error.find(c.errorNames), std::string::npos) << parsed.error;
    }
}

}  // namespace
