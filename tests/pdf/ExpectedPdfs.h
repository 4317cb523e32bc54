// Bytes the writer must produce exactly, written out here from their known layout.
#pragma once
#include <string>

// The header and the objects of one colour page of 800 x 600 pixels over 12,345 bytes of JPEG data:
// the first 12,881 bytes of the file, up to its catalog.
std::string ExampleHeaderAndPage(const std::string& imageData);
