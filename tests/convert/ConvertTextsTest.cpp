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
        ConvertProblem::NotEnoughMemory, ConvertProblem::PdfFull,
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
        {ConvertState::Refused, 0, "No PDF was written."},
        {ConvertState::Refused, 1, "The PDF holds the first 1 page of 5."},
        {ConvertState::Stopped, 2, "Stopped. The PDF holds the first 2 pages of 5."},
        {ConvertState::Stopped, 5, "Stopped. The PDF holds all 5 pages."},
        {ConvertState::Done, 5, "Done: 5 pages written to \"C:\\photos\\c.jpg\"."},
    };
    for (const auto& c : cases) {
        event.state = c.state;
        event.pagesWritten = c.pages;
        EXPECT_TRUE(Contains(StateText(event), c.said)) << StateText(event);
    }
}

}  // namespace
