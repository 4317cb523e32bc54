// What a document says about itself, as the user gave it: UTF-8 text, empty for none.
#pragma once
#include <string>

struct PdfProperties {
    std::string title;
    std::string author;
    std::string subject;
    std::string keywords;
};
