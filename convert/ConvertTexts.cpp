// Every text a user reads about a conversion, in one place.
#include "ConvertTexts.h"

#include "ByteSizeText.h"

#include "PathParts.h"
#include "PdfObjectTable.h"

namespace {

// The offsets of a PDF's cross-reference table have ten digits.
const unsigned long long kLargestPdfBytes = kPdfLargestOffset;

// The words passed in howMuch run straight on into "one PDF can hold", so they must end in "more
// than". ProblemText, which knows no size, passes just that; StateText puts the pictures' total
// and a comma in front of it.
std::string PicturesTooLargeText(const std::string& howMuch, PictureSource source)
{
    return "The pictures add up to " + howMuch + " one PDF can hold (" + ByteSizeText(kLargestPdfBytes) +
           "). Convert " + (source == PictureSource::List ? "the list" : "them") + " in parts, into two or more PDFs.";
}

// Marks where a path with spaces begins and ends within a sentence. Nothing is escaped, since a
// Windows file name cannot hold a double quote.
std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

// Only exactly 1 takes the singular: 0 gives "0 pages", 1 gives "1 page".
std::string Pages(int count)
{
    return std::to_string(count) + (count == 1 ? " page" : " pages");
}

std::string Pictures(int count)
{
    return std::to_string(count) + (count == 1 ? " picture" : " pictures");
}

// What the PDF holds of the job: all its pages, or the first ones and of how many pictures.
std::string HeldPages(const ConvertEvent& event)
{
    // picturesWritten counts only pictures whose every page is written, so a run that ends inside
    // a multi-page picture takes the other branch.
    if (event.picturesWritten == event.total)
        return "all " + Pages(event.pagesWritten);
    // With 7 pages written from 3 complete pictures of 10, this gives "the first 7 pages (3 of 10
    // pictures)". Pages of a picture cut short are in the 7 but that picture is not in the 3.
    return "the first " + Pages(event.pagesWritten) + " (" + std::to_string(event.picturesWritten) + " of " +
           Pictures(event.total) + ")";
}

// " 12 pictures made smaller, 34.5 MB saved.", or nothing when none was.
std::string MadeSmallerText(const ConvertEvent& event)
{
    if (event.madeSmaller == 0)
        return std::string();
    // Opens with a space and closes with a full stop, so callers append it directly after a
    // finished sentence; the empty text above leaves that sentence as it was.
    return " " + Pictures(event.madeSmaller) + " made smaller, " + ByteSizeText(event.bytesSaved) + " saved.";
}

// What became of the output when a run ended before its last picture.
std::string OutputAfterEnd(const ConvertEvent& event)
{
    // Tested before the page count: a refusal leaves the old output in place, however many pages
    // the run had got through by then.
    if (event.state == ConvertState::Refused)
        return "Nothing was written: the output file is as it was.";
    if (event.pagesWritten == 0)
        return "No PDF was written.";
    return "The PDF holds " + HeldPages(event) + ".";
}

// A stopped run's event names the output.
std::string StoppedText(const ConvertEvent& event)
{
    const std::string output = Quoted(event.path);
    // Without this case the text would speak of the first 0 pages.
    if (event.pagesWritten == 0)
        return "Stopped before the first page: nothing was written to " + output + ".";
    return "Stopped. " + output + " holds " + HeldPages(event) + ".";
}

// True for formats turned down as a whole, where the advice is to convert to another format. Any
// other kind, Unknown included, gives false and is treated as a variant of its format.
bool IsRefusedKind(PictureKind kind)
{
    switch (kind) {
    case PictureKind::WebP:
    case PictureKind::Heif:
    case PictureKind::Avif:
    case PictureKind::JpegXl:
    case PictureKind::Jpeg2000:
    case PictureKind::CameraRaw:
        return true;
    default:
        return false;
    }
}

// "a JPEG", "an AVIF": the article the name takes as it is read out.
std::string WithArticle(PictureKind kind)
{
    const std::string name = KindName(kind);
    // Decided by the kind and not by the name's first letter, because the sound counts. A new kind
    // whose name is spoken with a vowel first has to be added here.
    const bool vowel = kind == PictureKind::Avif;
    return (vowel ? "an " : "a ") + name;
}

// "TIFF " before a word about the picture when its kind is known.
std::string KindWord(PictureKind kind)
{
    // The trailing space belongs to the word: Damaged reads "part of its TIFF picture data" with a
    // known kind and "part of its picture data" without one, never with a double space.
    return kind == PictureKind::Unknown ? std::string() : std::string(KindName(kind)) + " ";
}

// A kind a PDF cannot carry as it is, or a variant of a kind that the PDF cannot carry.
std::string NotCarriableText(const std::string& name, PictureKind kind, const std::string& leaveOut)
{
    // Whole formats are answered first, then kinds with a row in the table below, and whatever is
    // left gets the general sentence at the end.
    if (IsRefusedKind(kind)) {
        const std::string how = kind == PictureKind::CameraRaw
                                    ? "Convert it to JPEG or TIFF first with the camera's software or a photo editor"
                                    : "Convert it to PNG or JPEG first in a picture editor or viewer that saves those";
        return name + " is " + WithArticle(kind) + " picture, which a PDF cannot carry unchanged. " + how +
               ", or " + leaveOut + ".";
    }
    // The variants of a kind the readers take but a PDF cannot carry, and what to save them as.
    static const struct {
        PictureKind kind;
        // Goes inside the brackets after "cannot carry".
        const char* examples;
        // Follows "Save it again as ", which is why the longer entries go on with "or as PNG".
        const char* saveAs;
    } kVariants[] = {
        {PictureKind::Jpeg, "such as 12-bit or arithmetic-coded", "a standard JPEG"},
        {PictureKind::Tiff, "such as floating-point or Lab colour", "a standard TIFF or as PNG"},
        {PictureKind::Bmp, "such as one holding a JPEG or PNG", "a standard BMP or as PNG"},
    };
    // Each kind has at most one row, so their order does not matter. A Tiff row gives "is a kind
    // of TIFF that a PDF cannot carry (such as floating-point or Lab colour). Save it again as a
    // standard TIFF or as PNG."
    for (const auto& variant : kVariants)
        if (variant.kind == kind)
            return name + " is a kind of " + KindName(kind) + " that a PDF cannot carry (" + variant.examples +
                   "). Save it again as " + variant.saveAs + ".";
    return name + " is " + WithArticle(kind) + " picture that a PDF cannot carry as it is. Save it again as "
                  "PNG or JPEG, or " + leaveOut + ".";
}

}  // namespace

// Every problem has its own case and there is no default, so a compiler that warns about unhandled
// enumerators can point out a new one. The empty text after the switch is reached only by a value
// outside the enum.
std::string ProblemText(ConvertProblem problem, const std::string& path, PictureSource source, PictureKind kind)
{
    const std::string name = Quoted(path);
    const bool list = source == PictureSource::List;
    const std::string leaveOut = list ? "remove it from the list" : "leave it off the command line";
    // The same advice with a capital, for opening a sentence; leaveOut goes after "or". The two
    // names differ only in case, so a mix-up still compiles.
    const std::string LeaveOut = list ? "Remove it from the list" : "Leave it off the command line";
    switch (problem) {
    case ConvertProblem::None:
        return std::string();
    case ConvertProblem::NotFound:
        return name + " was not found. It may have been moved, renamed or deleted: " +
               (list ? "add it again." : "check its name.");
    case ConvertProblem::DriveNotAnswering:
        return name + " could not be read: the drive no longer answers. Check that the network share or "
                      "disk it is on is still there, and try again.";
    case ConvertProblem::CannotRead:
        return name + " could not be read. Close any program that has it open, check that you may read it, "
                      "and try again.";
    case ConvertProblem::NotAPicture:
        return name + " is not a picture Quillbay can read (JPEG, PNG, TIFF, GIF or BMP). " + LeaveOut +
               ", or save it as one of those first.";
    case ConvertProblem::Damaged:
        return name + " is damaged or incomplete: part of its " + KindWord(kind) +
               "picture data is missing or broken. Copy it again from where it came from, or " + leaveOut + ".";
    case ConvertProblem::NoPictureData:
        // Reads "holds a picture's header" for an unknown kind and "holds a JPEG header" for a
        // JPEG.
        return name + " holds " + (kind == PictureKind::Unknown ? "a picture's" : WithArticle(kind)) +
               " header but no picture. " + LeaveOut + ".";
    case ConvertProblem::NotCarriable:
        return NotCarriableText(name, kind, leaveOut);
    case ConvertProblem::TooLarge:
        return name + " is " + (kind == PictureKind::Unknown ? std::string() : WithArticle(kind) + " picture ") +
               "too large to check. Make it smaller, or " + leaveOut + ".";
    case ConvertProblem::OutputIsInput:
        return "The output " + name + " is one of the pictures to convert. Choose another name for the PDF.";
    case ConvertProblem::PicturesTooLarge:
        // Only the path arrives here, not the pictures' total; StateText handles this problem
        // itself when it has the event.
        return PicturesTooLargeText("more than", source);
    case ConvertProblem::NoPictures:
        return list ? "There are no pictures to convert. Add some first."
                    : "There are no pictures to convert. Give files, folders or patterns on the command line.";
    case ConvertProblem::OutputNotWritten:
        return "The PDF " + name + " could not be written. Check that its folder exists, that you may write "
                                   "there and that the disk has room.";
    case ConvertProblem::OutputInUse:
        return "The PDF " + name + " is open in another program, so it cannot be replaced. Close it there, "
                                   "then try again.";
    case ConvertProblem::PdfFull:
        return "The PDF cannot take " + name + ": it would grow past the largest size a PDF file can have. "
                                              "Convert the rest " + (list ? "of the list " : "") + "into a second PDF.";
    case ConvertProblem::NotAdded:
        return name + " could not be put into the PDF as a page. Save it again as a standard " +
               (kind == PictureKind::Unknown ? std::string("picture") : std::string(KindName(kind))) + ", or " +
               leaveOut + ".";
    case ConvertProblem::NotEnoughMemory:
        // "Go on with" suits either path: the picture's when one was refused, the output's when
        // the whole run failed.
        return "There was not enough memory to go on with " + name + ". Close other programs and try again.";
    }
    return std::string();
}

// Leaves out the file's name and the final full stop, as the text stands in a column beside the
// name.
std::string ProblemInBrief(ConvertProblem problem, PictureKind kind)
{
    switch (problem) {
    case ConvertProblem::None:
        return std::string();
    case ConvertProblem::NotFound:
        return "Not found";
    case ConvertProblem::CannotRead:
        return "Cannot be read";
    case ConvertProblem::DriveNotAnswering:
        return "Its drive does not answer";
    case ConvertProblem::NotAPicture:
        return "Not a picture";
    case ConvertProblem::Damaged:
        return "Damaged or incomplete";
    case ConvertProblem::NoPictureData:
        return "No picture in the file";
    case ConvertProblem::NotCarriable:
        return kind == PictureKind::Unknown ? "A kind a PDF cannot carry"
                                            : std::string("A ") + KindName(kind) + " a PDF cannot carry";
    case ConvertProblem::TooLarge:
        return "Too large to check";
    case ConvertProblem::NotEnoughMemory:
        return "Not enough memory to check";
    // Takes the problems of the job and the output, and those met while adding pages, such as
    // PdfFull. An enumerator added later lands here without a compiler warning.
    default:
        return "Cannot be converted";
    }
}

// event.path is the picture for Noted, Page, LeftOut and Refused and the output for the rest, so
// each case passes it on with that meaning.
std::string StateText(const ConvertEvent& event, PictureSource source)
{
    switch (event.state) {
    case ConvertState::Started:
        return "Converting...";
    case ConvertState::Noted:
        return NoteText(event.note, event.path);
    case ConvertState::Page:
        // item counts from 0: item 2 of 10 with 7 pages written gives "Converting... picture 3 of
        // 10, 7 pages written."
        return "Converting... picture " + std::to_string(event.item + 1) + " of " + std::to_string(event.total) +
               ", " + Pages(event.pagesWritten) + " written.";
    case ConvertState::LeftOut:
        return ProblemText(event.problem, event.path, source, event.kind) + " It is left out.";
    case ConvertState::Refused:
        return ProblemText(event.problem, event.path, source, event.kind) + " " + OutputAfterEnd(event);
    case ConvertState::Stopped:
        return StoppedText(event);
    case ConvertState::Done:
        // Both branches end in a full stop, which the made-smaller sentence needs before it. With
        // 12 pages and 2 pictures left out the line ends "12 pages written to" the quoted output,
        // then ", 2 pictures left out."
        return "Done: " + Pages(event.pagesWritten) + " written to " + Quoted(event.path) +
               (event.leftOut > 0 ? ", " + Pictures(event.leftOut) + " left out." : ".") + MadeSmallerText(event);
    case ConvertState::Failed:
        // Taken before the general answer because only the event carries the total, which this
        // puts in front of "more than".
        if (event.problem == ConvertProblem::PicturesTooLarge)
            return PicturesTooLargeText(ByteSizeText(event.picturesBytes) + ", more than", source);
        // keptPath is filled only when the finished PDF could not replace an output held open; the
        // user then needs the name it was kept under.
        if (!event.keptPath.empty())
            return ProblemText(event.problem, event.path, source) + " The finished PDF is kept as " +
                   Quoted(event.keptPath) + " meanwhile.";
        return ProblemText(event.problem, event.path, source);
    }
    return std::string();
}

// Needs an event that names a picture: with the default item of -1 it would say "Picture 0".
std::string PageText(const ConvertEvent& event)
{
    std::string text = "Picture " + std::to_string(event.item + 1) + " of " + std::to_string(event.total) + ": " +
                       SplitPath(event.path).name;
    // A single-page picture gets no suffix, and neither does a Noted event, whose pages stays 0.
    if (event.pages > 1)
        text += ", page " + std::to_string(event.page) + " of " + std::to_string(event.pages);
    return text;
}

// These pictures still become pages, so the texts say what differs on the page and ask nothing of
// the user.
std::string NoteText(PictureNote note, const std::string& path)
{
    switch (note) {
    case PictureNote::ProfileLeftOut:
        return Quoted(path) + " carries a colour profile that does not fit the picture: it was left out, and "
                              "the page shows the picture's colours without it.";
    case PictureNote::FirstFrameOnly:
        return Quoted(path) + " is animated: only its first frame is a page.";
    }
    return std::string();
}

std::string DoneText(const ConvertEvent& event)
{
    // Gives the PDF's size, which StateText's line for the same event does not.
    return "Done: " + Quoted(event.path) + ", " + Pages(event.pagesWritten) + ", " + ByteSizeText(event.outputBytes) +
           "." + MadeSmallerText(event);
}

// Names the output the user chose, not the kept file. It only builds the sentence; discarding that
// file is up to the caller.
std::string KeptPdfDiscardedText(const std::string& outputPath)
{
    return "The new PDF was not saved. " + Quoted(outputPath) + " is as it was.";
}
