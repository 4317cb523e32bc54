// The words a user reads about a run: each problem names its file, limits name themselves, and the
// end of a run says what became of the PDF.
#include "ConvertTexts.h"

#include <gtest/gtest.h>

namespace {

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(ConvertTexts, EveryProblemOfAFileNamesTheFile)
{
    const ConvertProblem problems[] = {
        ConvertProblem::NotFound,      ConvertProblem::CannotRead,     ConvertProblem::NotJpeg,
        ConvertProblem::Damaged,       ConvertProblem::NoPictureData,  ConvertProblem::NotCarriable,
        ConvertProblem::TooLarge,      ConvertProblem::OutputIsInput,  ConvertProblem::OutputNotWritten,
        ConvertProblem::NotEnoughMemory, ConvertProblem::PdfFull,     ConvertProblem::OutputInUse,
        ConvertProblem::DriveNotAnswering,
    };
    for (ConvertProblem problem : problems) {
        SCOPED_TRACE(static_cast<int>(problem));
        EXPECT_TRUE(Contains(ProblemText(problem, "C:\\photos\\b.jpg"), "\"C:\\photos\\b.jpg\""));
    }
    EXPECT_TRUE(Contains(ProblemText(ConvertProblem::PicturesTooLarge, ""), "9.3 GB"));
    EXPECT_EQ(ProblemText(ConvertProblem::None, "a.jpg"), "");
}

TEST(ConvertTexts, TheEndOfARunSaysWhatBecameOfThePdf)
{
    ConvertEvent event;
    event.total = 5;
    event.path = "C:\\photos\\c.jpg";
    event.problem = ConvertProblem::NotJpeg;
    const struct {
        ConvertState state;
        int pages;
        const char* said;
    } cases[] = {
        {ConvertState::Refused, 0, "Nothing was written: the output file is as it was."},
        {ConvertState::Refused, 3, "Nothing was written: the output file is as it was."},
        {ConvertState::Stopped, 0, "Stopped. No PDF was written."},
        {ConvertState::Stopped, 1, "Stopped. The PDF holds the first 1 page of 5."},
        {ConvertState::Stopped, 2, "Stopped. The PDF holds the first 2 pages of 5."},
        {ConvertState::Stopped, 5, "Stopped. The PDF holds all 5 pages."},
        {ConvertState::Done, 5, "Done: 5 pages written to \"C:\\photos\\c.jpg\"."},
    };
    for (const auto& c : cases) {
        event.state = c.state;
        event.pagesWritten = c.pages;
        EXPECT_TRUE(Contains(StateText(event), c.said)) << StateText(event);
    }

    event.state = ConvertState::Done;
    event.pagesWritten = 3;
    event.leftOut = 2;
    EXPECT_TRUE(Contains(StateText(event), "3 pages written to \"C:\\photos\\c.jpg\", 2 pictures left out."))
        << StateText(event);
    event.state = ConvertState::LeftOut;
    EXPECT_TRUE(Contains(StateText(event), "\"C:\\photos\\c.jpg\" is not a JPEG picture.")) << StateText(event);
    EXPECT_TRUE(Contains(StateText(event), "It is left out.")) << StateText(event);

    // The PDF finished while its old file was held open is not lost: the text says where it is.
    event.state = ConvertState::Failed;
    event.problem = ConvertProblem::OutputInUse;
    event.path = "C:\\out.pdf";
    event.keptPath = "C:\\~quillbay-1-2.tmp";
    EXPECT_TRUE(Contains(StateText(event), "is open in another program")) << StateText(event);
    EXPECT_TRUE(Contains(StateText(event), "\"C:\\~quillbay-1-2.tmp\"")) << StateText(event);
}

}  // namespace
