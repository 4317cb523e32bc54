// The engine's one ordered stream of states, from the run's start to its end.
#pragma once
#include "Picture.h"

#include <string>

enum class ConvertState {
    Started,  // the job was accepted; nothing written yet
    Noted,    // a picture about to become pages has something the user is told (a profile left out...)
    Page,     // one more page is written
    LeftOut,  // a picture was refused and left out (a job that leaves refused pictures out goes on)
    Refused,  // a picture was refused: the run ends and the output stays as it was
    Stopped,  // a stop was asked: the run ended with the pages written so far in place
    Done,     // every picture not left out is a page and the PDF is in place
    Failed,   // the job could not be done (the output, the job itself)
};

// Why a picture or a job was turned down; ConvertTexts.h has the words for each.
enum class ConvertProblem {
    None,
    NotFound,         // the picture is not there
    CannotRead,       // it is there but could not be read
    DriveNotAnswering,  // its drive stopped answering (a network share gone, a disk pulled out)
    NotAPicture,      // not a picture of a kind known: text, an empty file, anything else
    Damaged,          // its data ends early or is damaged
    NoPictureData,    // a header with no picture after it
    NotCarriable,     // a kind of picture (WebP...), or of a kind (12-bit JPEG...), a PDF cannot carry
    TooLarge,         // too large to check
    OutputIsInput,    // the output file is one of the pictures
    PicturesTooLarge, // the pictures add up to more than one PDF can hold
    NoPictures,       // the job has no pictures
    OutputNotWritten, // the PDF could not be created, written or put in place
    OutputInUse,      // another program holds the output open, so it cannot be replaced
    NotEnoughMemory,  // the run could not get the memory it needed
    PdfFull,          // the picture would take the PDF past the size its format can address
    NotAdded,         // the writer took no page of the picture, for another reason than a failed write
};

struct ConvertEvent {
    ConvertState state = ConvertState::Started;
    int pagesWritten = 0;     // pages in the PDF so far
    int picturesWritten = 0;  // pictures whose every page is in the PDF so far
    int total = 0;            // pictures in the job
    int item = -1;            // Noted, Page, LeftOut and Refused: the picture's index in the job
    std::string path;         // Noted, Page, LeftOut and Refused: the picture; the other states: the output
    int page = 0;             // Page: the page's number within its picture, from 1
    int pages = 0;            // Page: the picture's pages
    PictureKind kind = PictureKind::Unknown;        // Noted, Page, LeftOut and Refused: the picture's kind
    PictureNote note = PictureNote::ProfileLeftOut;  // Noted
    ConvertProblem problem = ConvertProblem::None;  // LeftOut, Refused and Failed
    unsigned long long outputBytes = 0;             // Done and Stopped: the PDF's size
    unsigned long long picturesBytes = 0;           // Failed with PicturesTooLarge: what they add up to
    int leftOut = 0;          // pictures left out so far
    int madeSmaller = 0;      // pictures encoded again for a smaller PDF so far
    unsigned long long bytesSaved = 0;  // what that took off the pictures' sizes
    std::string keptPath;     // Failed with OutputInUse at the end: the finished PDF, kept under this name
};

// Receives the states in order, on the thread that runs the job.
class IConvertObserver {
public:
    virtual ~IConvertObserver() = default;
    virtual void OnConvertEvent(const ConvertEvent& event) = 0;
};
