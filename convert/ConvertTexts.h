// Every text a user reads about a conversion, in one place: the window and the command line both
// show these.
#pragma once
#include "ConvertEvents.h"

#include <string>

// Where the user gave the pictures: what to do about one is said in those terms.
enum class PictureSource { List, CommandLine };

// Why a picture or a job was turned down, naming the file and, where there is one, what to do.
// path is the picture's for a picture's problem and the output's for the output's; kind, the
// picture's, where the problem is about it.
std::string ProblemText(ConvertProblem problem, const std::string& path, PictureSource source = PictureSource::List,
                        PictureKind kind = PictureKind::Unknown);

// What the user is told of a picture that became pages all the same.
std::string NoteText(PictureNote note, const std::string& path);

// A picture's problem in a few words, for a column beside its name: "Damaged or incomplete".
std::string ProblemInBrief(ConvertProblem problem, PictureKind kind = PictureKind::Unknown);

// One line for a state of the stream: what happened and, at the end, what became of the PDF.
std::string StateText(const ConvertEvent& event, PictureSource source = PictureSource::List);

// The window's line while a run goes on: "Picture 3 of 10: holiday.jpg", and ", page 2 of 5" for a
// picture of several pages (Page only).
std::string PageText(const ConvertEvent& event);
// The window's line when the user gave up a PDF kept while its output was held open.
std::string KeptPdfDiscardedText(const std::string& outputPath);
// The window's line after success: the PDF's name, its page count and its size (Done only).
std::string DoneText(const ConvertEvent& event);
