// Every text a user reads about a conversion, in one place.
#include "ConvertTexts.h"

#include "ByteSizeText.h"

#include "PdfObjectTable.h"

namespace {

// The offsets of a PDF's cross-reference table have ten digits.
const unsigned long long kLargestPdfBytes = kPdfLargestOffset;

std::string PicturesTooLargeText(const std::string& howMuch)
{
    return "The pictures add up to " + howMuch + " one PDF can hold (" + ByteSizeText(kLargestPdfBytes) +
           "). Convert the list in parts, into two or more PDFs.";
}

std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

std::string Pages(int count)
{
    return std::to_string(count) + (count == 1 ? " page" : " pages");
}

std::string Pictures(int count)
{
    return std::to_string(count) + (count == 1 ? " picture" : " pictures");
}

// What became of the output when a run ended before its last picture.
std::string OutputAfterEnd(const ConvertEvent& event)
{
    if (event.state == ConvertState::Refused)
        return "Nothing was written: the output file is as it was.";
    if (event.pagesWritten == 0)
        return "No PDF was written.";
    if (event.pagesWritten == event.total)
        return "The PDF holds all " + Pages(event.total) + ".";
    return "The PDF holds the first " + Pages(event.pagesWritten) + " of " + std::to_string(event.total) + ".";
}

}  // namespace

std::string ProblemText(ConvertProblem problem, const std::string& path)
{
    const std::string name = Quoted(path);
    switch (problem) {
    case ConvertProblem::None:
        return std::string();
    case ConvertProblem::NotFound:
        return name + " was not found. It may have been moved, renamed or deleted: add it again.";
    case ConvertProblem::DriveNotAnswering:
        return name + " could not be read: the drive no longer answers. Check that the network share or "
                      "disk it is on is still there, and try again.";
    case ConvertProblem::CannotRead:
        return name + " could not be read. Close any program that has it open, check that you may read it, "
                      "and try again.";
    case ConvertProblem::NotJpeg:
        return name + " is not a JPEG picture. Remove it from the list, or save it as JPEG first.";
    case ConvertProblem::Damaged:
        return name + " is damaged or incomplete: part of its picture data is missing or broken. "
                      "Copy it again from where it came from, or remove it from the list.";
    case ConvertProblem::NoPictureData:
        return name + " holds a JPEG header but no picture. Remove it from the list.";
    case ConvertProblem::NotCarriable:
        return name + " is a kind of JPEG that a PDF cannot carry (such as 12-bit or arithmetic-coded). "
                      "Save it again as a standard JPEG.";
    case ConvertProblem::TooLarge:
        return name + " is too large to check. Make it smaller, or remove it from the list.";
    case ConvertProblem::OutputIsInput:
        return "The output " + name + " is one of the pictures to convert. Choose another name for the PDF.";
    case ConvertProblem::PicturesTooLarge:
        return PicturesTooLargeText("more than");
    case ConvertProblem::NoPictures:
        return "There are no pictures to convert. Add some first.";
    case ConvertProblem::OutputNotWritten:
        return "The PDF " + name + " could not be written. Check that its folder exists, that you may write "
                                   "there and that the disk has room.";
    case ConvertProblem::OutputInUse:
        return "The PDF " + name + " is open in another program, so it cannot be replaced. Close it there, "
                                   "then try again.";
    case ConvertProblem::PdfFull:
        return "The PDF cannot take " + name + ": it would grow past the largest size a PDF file can have. "
                                              "Convert the rest of the list into a second PDF.";
    case ConvertProblem::NotEnoughMemory:
        return "There was not enough memory to go on with " + name + ". Close other programs and try again.";
    }
    return std::string();
}

std::string StateText(const ConvertEvent& event)
{
    switch (event.state) {
    case ConvertState::Started:
        return "Converting...";
    case ConvertState::Page:
        return "Converting... " + Pages(event.pagesWritten) + " of " + std::to_string(event.total) + " written.";
    case ConvertState::LeftOut:
        return ProblemText(event.problem, event.path) + " It is left out.";
    case ConvertState::Refused:
        return ProblemText(event.problem, event.path) + " " + OutputAfterEnd(event);
    case ConvertState::Stopped:
        return "Stopped. " + OutputAfterEnd(event);
    case ConvertState::Done:
        return "Done: " + Pages(event.pagesWritten) + " written to " + Quoted(event.path) +
               (event.leftOut > 0 ? ", " + Pictures(event.leftOut) + " left out." : ".");
    case ConvertState::Failed:
        if (event.problem == ConvertProblem::PicturesTooLarge)
            return PicturesTooLargeText(ByteSizeText(event.picturesBytes) + ", more than");
        if (!event.keptPath.empty())
            return ProblemText(event.problem, event.path) + " The finished PDF is kept as " +
                   Quoted(event.keptPath) + " meanwhile.";
        return ProblemText(event.problem, event.path);
    }
    return std::string();
}

std::string PageText(const ConvertEvent& event)
{
    const size_t separator = event.path.find_last_of("\\/");
    const std::string name = separator == std::string::npos ? event.path : event.path.substr(separator + 1);
    return "Page " + std::to_string(event.item + 1) + " of " + std::to_string(event.total) + ": " + name;
}

std::string DoneText(const ConvertEvent& event)
{
    return "Done: " + Quoted(event.path) + ", " + Pages(event.pagesWritten) + ", " + ByteSizeText(event.outputBytes) + ".";
}

std::string KeptPdfDiscardedText(const std::string& outputPath)
{
    return "The new PDF was not saved. " + Quoted(outputPath) + " is as it was.";
}
