// Whole files the writer must produce byte for byte, written out here from their known layout.
#pragma once
#include <string>

// One colour page of 800 x 600 pixels over 12,345 bytes of JPEG data: 13,217 bytes.
std::string ExamplePdf(const std::string& imageData);

// A document closed without pages.
std::string NoPagesPdf();
