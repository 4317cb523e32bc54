// How values are spelled in a PDF file: text strings, numbers, names of objects, dates.
#pragma once
#include <string>
#include <vector>

// A text string for the Info dictionary or a bookmark, from UTF-8: one byte a character in
// PDFDocEncoding where every character is in Latin-1 and that encoding agrees, else UTF-16BE after
// its byte-order mark. Bytes that are not UTF-8 stand as U+FFFD. Only printable ASCII is written,
// so no reader can mistake a line end or a byte of the text.
std::string PdfTextString(const std::string& utf8);

// "N 0 R".
std::string PdfReference(unsigned number);

// A number with at most two decimals, as pages and drawings print them: 12.5 as "12.50"; a value
// that rounds to zero as "0.00", never "-0.00".
std::string PdfFixed(double value);
// The same, but a value that rounds to zero is a plain "0", as a drawing's unused factors print.
std::string PdfFactor(double value);
// A whole number as it is, any other with up to four decimals ("/Decode [1 0]").
std::string PdfNumber(double value);
// "<0A1B...>".
std::string PdfHexString(const unsigned char* bytes, size_t size);

// A moment as the local clock gave it, with its distance from UTC.
struct PdfTimestamp {
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int minutesEastOfUtc = 0;
};
PdfTimestamp PdfTimestampNow();
// "D:20240131235959+01'00'".
std::string PdfDate(const PdfTimestamp& time);
// "2024-01-31T23:59:59+01:00", as XMP writes dates.
std::string IsoDate(const PdfTimestamp& time);

// The code points of a UTF-8 text, U+FFFD for every byte that does not belong to a whole character.
std::vector<char32_t> CodePointsOf(const std::string& utf8);
