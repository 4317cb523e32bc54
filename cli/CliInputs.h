// quillbay-cli's inputs (files, folders, patterns) turned into the pictures of the job.
#pragma once
#include <string>
#include <vector>

struct ExpandedInputs {
    bool ok = false;
    std::vector<std::string> paths;     // in page order
    std::string error;                  // when !ok: which input names no picture, and why
    std::vector<std::string> warnings;  // files left out, each with its reason
};

// A folder gives its JPEG files and a pattern the files it matches, each in Explorer's order, in
// the place the argument holds; a file is taken as named (the conversion checks it). sort puts
// all the pictures in Explorer's order of their paths.
ExpandedInputs ExpandInputs(const std::vector<std::string>& inputs, bool sort);
