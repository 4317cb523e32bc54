// The title a PDF gets when the user typed none: the window and the command line give the same.
#pragma once
#include <string>

// The output's file name without its .pdf: what a viewer would show for a PDF without a title.
std::string TitleFromOutput(const std::string& outputPath);
