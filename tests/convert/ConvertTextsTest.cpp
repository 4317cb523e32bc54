// The words a user reads about a run: each problem names its file, limits name themselves, and the
// end of a run says what became of the PDF.
#include "ConvertTexts.h"

#include <gtest/gtest.h>

namespace {

// The search is exact and case-sensitive, so a check pins only the fragment it gives and the
// wording around it may change. An empty part would be found in any text, so a check must never
// pass one.
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(ConvertTexts, EveryProblemOfAFileNamesTheFile)
{
    // The list is kept by hand: a new problem that concerns a file goes untested until it is added
    // here. PicturesTooLarge and None stay out because the loop's check does not fit them; they
    // follow below it.
    const ConvertProblem problems[] = {
        ConvertProblem::NotFound,      ConvertProblem::CannotRead,     ConvertProblem::NotAPicture,
        ConvertProblem::Damaged,       ConvertProblem::NoPictureData,  ConvertProblem::NotCarriable,
        ConvertProblem::TooLarge,      ConvertProblem::OutputIsInput,  ConvertProblem::OutputNotWritten,
        ConvertProblem::NotEnoughMemory, ConvertProblem::PdfFull,     ConvertProblem::OutputInUse,
        ConvertProblem::DriveNotAnswering, ConvertProblem::NotAdded,
    };
    for (ConvertProblem problem : problems) {
        // Fourteen problems share the two checks below, so the trace gives the enumerator's number
        // to tell which one failed.
        SCOPED_TRACE(static_cast<int>(problem));
        // The quotation marks belong to the searched part: a text giving the bare path, or only
        // b.jpg, fails.
        EXPECT_TRUE(Contains(ProblemText(problem, "C:\\photos\\b.jpg"), "\"C:\\photos\\b.jpg\""));
        EXPECT_TRUE(Contains(ProblemText(problem, "C:\\photos\\b.jpg", PictureSource::CommandLine),
                             "\"C:\\photos\\b.jpg\""));
    }
    // The path is empty here, so the text has to name the limit instead. The figure is written
    // out, and a changed limit has to be changed here too.
    EXPECT_TRUE(Contains(ProblemText(ConvertProblem::PicturesTooLarge, ""), "9.3 GB"));
    // No problem gives an empty text even when a path is passed.
    EXPECT_EQ(ProblemText(ConvertProblem::None, "a.jpg"), "");
}

TEST(ConvertTexts, TheEndOfARunSaysWhatBecameOfThePdf)
{
    // One event serves the whole test, and fields not set again keep their values from earlier
    // checks, so the order of the blocks matters.
    ConvertEvent event;
    event.total = 5;
    // What the path means depends on the state: the picture at fault for Refused and LeftOut, the
    // PDF for Stopped and Done.
    event.path = "C:\\photos\\c.jpg";
    event.problem = ConvertProblem::NotAPicture;
    // Pages and pictures differ once a picture has several pages (a TIFF of many).
    const struct {
        ConvertState state;
        // Whether a stopped PDF is complete is judged by pictures against the total of 5, not by
        // pages: 12 pages from 2 pictures are still "the first 12 pages", while 9 pages from 5
        // pictures are "all 9 pages". A single page takes the singular.
        int pages;
        int pictures;
        const char* said;
    } cases[] = {
        {ConvertState::Refused, 0, 0, "Nothing was written: the output file is as it was."},
        {ConvertState::Refused, 3, 3, "Nothing was written: the output file is as it was."},
        {ConvertState::Stopped, 0, 0, "Stopped before the first page: nothing was written to \"C:\\photos\\c.jpg\"."},
        {ConvertState::Stopped, 1, 1, "Stopped. \"C:\\photos\\c.jpg\" holds the first 1 page (1 of 5 pictures)."},
        {ConvertState::Stopped, 2, 2, "Stopped. \"C:\\photos\\c.jpg\" holds the first 2 pages (2 of 5 pictures)."},
        {ConvertState::Stopped, 12, 2, "Stopped. \"C:\\photos\\c.jpg\" holds the first 12 pages (2 of 5 pictures)."},
        {ConvertState::Stopped, 5, 5, "Stopped. \"C:\\photos\\c.jpg\" holds all 5 pages."},
        {ConvertState::Stopped, 9, 5, "Stopped. \"C:\\photos\\c.jpg\" holds all 9 pages."},
        {ConvertState::Done, 5, 5, "Done: 5 pages written to \"C:\\photos\\c.jpg\"."},
    };
    for (const auto& c : cases) {
        event.state = c.state;
        event.pagesWritten = c.pages;
        event.picturesWritten = c.pictures;
        EXPECT_TRUE(Contains(StateText(event), c.said)) << StateText(event);
    }

    event.state = ConvertState::Done;
    event.pagesWritten = 3;
    // With a total of 5, 3 written and 2 left out, the sentence goes on after the path, where the
    // table's Done row ends with a full stop.
    event.leftOut = 2;
    EXPECT_TRUE(Contains(StateText(event), "3 pages written to \"C:\\photos\\c.jpg\", 2 pictures left out."))
        << StateText(event);
    // The problem is still the NotAPicture set at the top, which supplies the reason in this text.
    event.state = ConvertState::LeftOut;
    EXPECT_TRUE(Contains(StateText(event), "\"C:\\photos\\c.jpg\" is not a picture Quillbay can read")) << StateText(event);
    EXPECT_TRUE(Contains(StateText(event), "It is left out.")) << StateText(event);

    // The PDF finished while its old file was held open is not lost: the text says where it is.
    event.state = ConvertState::Failed;
    event.problem = ConvertProblem::OutputInUse;
    event.path = "C:\\out.pdf";
    // Two paths are now in play: the output that could not be replaced, and the file that holds
    // the finished PDF.
    event.keptPath = "C:\\~quillbay-1-2.tmp";
    EXPECT_TRUE(Contains(StateText(event), "is open in another program")) << StateText(event);
    EXPECT_TRUE(Contains(StateText(event), "\"C:\\~quillbay-1-2.tmp\"")) << StateText(event);
}

TEST(ConvertTexts, APictureNotCarriedNamesItsKindAndWhatToDo)
{
    const struct {
        PictureKind kind;
        // The name stays b.jpg for every kind, so the kind in the text can only come from the
        // argument, not from the extension. The article is checked too: "an AVIF" but "a WebP".
        const char* said;
        const char* todo;
    } cases[] = {
        {PictureKind::WebP, "\"b.jpg\" is a WebP picture, which a PDF cannot carry unchanged.", "Convert it to PNG or JPEG first"},
        {PictureKind::Heif, "\"b.jpg\" is a HEIC/HEIF picture, which a PDF cannot carry unchanged.", "Convert it"},
        {PictureKind::Avif, "\"b.jpg\" is an AVIF picture, which a PDF cannot carry unchanged.", "Convert it"},
        {PictureKind::JpegXl, "\"b.jpg\" is a JPEG XL picture, which a PDF cannot carry unchanged.", "Convert it"},
        {PictureKind::Jpeg2000, "\"b.jpg\" is a JPEG 2000 picture, which a PDF cannot carry unchanged.", "Convert it"},
        {PictureKind::CameraRaw, "\"b.jpg\" is a camera RAW picture, which a PDF cannot carry unchanged.",
         "with the camera's software"},
        {PictureKind::Jpeg, "\"b.jpg\" is a kind of JPEG that a PDF cannot carry", "Save it again as a standard JPEG"},
        {PictureKind::Tiff, "\"b.jpg\" is a kind of TIFF that a PDF cannot carry", "Save it again"},
        {PictureKind::Bmp, "\"b.jpg\" is a kind of BMP that a PDF cannot carry", "Save it again"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(KindName(c.kind));
        // The kind comes after the source in the parameters, so the source has to be given to
        // reach it.
        const std::string text = ProblemText(ConvertProblem::NotCarriable, "b.jpg", PictureSource::List, c.kind);
        EXPECT_TRUE(Contains(text, c.said)) << text;
        EXPECT_TRUE(Contains(text, c.todo)) << text;
    }
    // Every refusal of a picture of a known kind names the kind.
    EXPECT_TRUE(Contains(ProblemText(ConvertProblem::NoPictureData, "b.png", PictureSource::List, PictureKind::Png),
                         "\"b.png\" holds a PNG header but no picture."));
    EXPECT_TRUE(Contains(ProblemText(ConvertProblem::Damaged, "b.tif", PictureSource::List, PictureKind::Tiff),
                         "\"b.tif\" is damaged or incomplete: part of its TIFF picture data is missing or broken."));
    EXPECT_TRUE(Contains(ProblemText(ConvertProblem::TooLarge, "b.gif", PictureSource::List, PictureKind::Gif),
                         "\"b.gif\" is a GIF picture too large to check."));
    // Without a kind the sentence closes up and names none, rather than leaving a gap.
    EXPECT_TRUE(Contains(ProblemText(ConvertProblem::TooLarge, "b.gif"), "\"b.gif\" is too large to check."));
}

TEST(ConvertTexts, ThePageLineCountsPicturesAndTheirPages)
{
    ConvertEvent event;
    event.state = ConvertState::Page;
    event.total = 10;
    // Items count from 0 and are shown from 1, so item 2 reads "Picture 3 of 10"; page already
    // counts from 1.
    event.item = 2;
    event.path = "C:\\scans\\letter.tif";
    event.page = 1;
    event.pages = 1;
    event.pagesWritten = 3;
    // Only the file name is shown, without its folder, and a picture with a single page gets no
    // page part.
    EXPECT_EQ(PageText(event), "Picture 3 of 10: letter.tif");
    EXPECT_EQ(StateText(event), "Converting... picture 3 of 10, 3 pages written.");
    event.page = 2;
    event.pages = 40;
    event.pagesWritten = 4;
    EXPECT_EQ(PageText(event), "Picture 3 of 10: letter.tif, page 2 of 40");
    // This line counts the pages written in the whole run, 4, not the page within the picture, 2.
    EXPECT_EQ(StateText(event), "Converting... picture 3 of 10, 4 pages written.");
}

TEST(ConvertTexts, WhatToDoIsSaidWhereThePicturesWereGiven)
{
    // Only problems whose advice differs between window and command line belong here; one worded
    // alike for both would fail the last check of the loop.
    const ConvertProblem problems[] = {
        ConvertProblem::NotFound, ConvertProblem::NotAPicture,         ConvertProblem::Damaged,
        ConvertProblem::TooLarge, ConvertProblem::NoPictureData,   ConvertProblem::PicturesTooLarge,
        ConvertProblem::NoPictures, ConvertProblem::PdfFull,       ConvertProblem::NotAdded,
    };
    for (ConvertProblem problem : problems) {
        SCOPED_TRACE(static_cast<int>(problem));
        const std::string window = ProblemText(problem, "b.jpg", PictureSource::List);
        const std::string commandLine = ProblemText(problem, "b.jpg", PictureSource::CommandLine);
        // Any word containing "list" fails this, so command line texts must avoid such words
        // altogether.
        EXPECT_FALSE(Contains(commandLine, "list")) << commandLine;
        // The space after "Add" lets a word such as "Added" pass while still catching the
        // instruction.
        EXPECT_FALSE(Contains(commandLine, "Add ") || Contains(commandLine, "add it")) << commandLine;
        EXPECT_NE(window, commandLine);
    }
    ConvertEvent refused;
    refused.state = ConvertState::Refused;
    refused.total = 3;
    refused.path = "b.jpg";
    refused.problem = ConvertProblem::NotAPicture;
    EXPECT_TRUE(Contains(StateText(refused, PictureSource::CommandLine), "Leave it off the command line"))
        << StateText(refused, PictureSource::CommandLine);
    // Without a source, StateText words its advice for the list.
    EXPECT_TRUE(Contains(StateText(refused), "Remove it from the list")) << StateText(refused);
}

}  // namespace
