// The document's properties in both forms a reader looks for: the Info dictionary and XMP metadata.
#pragma once
#include "PdfProperties.h"
#include "PdfText.h"

#include <string>

struct PdfMetadata {
    PdfProperties properties;
    std::string producer;
    PdfTimestamp created;
};

// "<</Title (...) ... /CreationDate (D:...)>>": the fields that are set, then the producer and the date.
std::string InfoDictionary(const PdfMetadata& metadata);
// A whole XMP packet, UTF-8, for the catalog's /Metadata stream.
std::string XmpPacket(const PdfMetadata& metadata);
// Text as XML content: the five reserved characters as entities, and what XML 1.0 cannot hold (most
// control characters, bytes that are not UTF-8) left out or as U+FFFD.
std::string XmlEscaped(const std::string& utf8);
