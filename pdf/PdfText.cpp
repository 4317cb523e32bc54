// How values are spelled in a PDF file: text strings, numbers, names of objects, dates.
#include "PdfText.h"

#include <windows.h>

#include <cmath>
#include <cstdio>

namespace {

// Turns UTF-8 text, numbers, bytes and times into the ASCII that a PDF file carries. Text is first
// decoded by CodePointsOf; PdfTextString then picks one of two spellings for the whole string, so
// a single character outside the one-byte set moves all of it to UTF-16. Both hex spellings go
// through AppendHexByte, and PdfFixed and PdfFactor share one rounding so that they agree on what
// counts as zero. PdfTimestampNow reads the system clocks, and its result is what PdfDate and
// IsoDate spell out.
const char kHexDigits[] = "0123456789ABCDEF";

// PDFDocEncoding agrees with Latin-1 on printable ASCII and on A1 to FF except AD; tab and the line
// ends are text as well.
bool IsSameInPdfDocEncoding(char32_t c)
{
    return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFF && c != 0xAD);
}

void AppendHexByte(std::string& text, unsigned value)
{
    text += kHexDigits[(value >> 4) & 0xF];
    text += kHexDigits[value & 0xF];
}

// Expects code points that IsSameInPdfDocEncoding accepted: each then fits one byte, and the octal
// escape has exactly three digits, so a digit that follows cannot be read as part of it. U+00E9
// becomes \351.
std::string LiteralString(const std::vector<char32_t>& codePoints)
{
    std::string text = "(";
    for (char32_t c : codePoints) {
        if (c == '(' || c == ')' || c == '\\') {
            text += '\\';
            text += static_cast<char>(c);
        } else if (c >= 0x20 && c <= 0x7E) {
            text += static_cast<char>(c);
        } else {
            char octal[8];
            snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(c));
            text += octal;
        }
    }
    return text + ")";
}

std::string Utf16String(const std::vector<char32_t>& codePoints)
{
    std::string text = "<FEFF";
    for (char32_t c : codePoints) {
        // Code points past FFFF take a surrogate pair: U+1F600 gives offset F600, high D83D and
        // low DE00, written D83DDE00.
        if (c >= 0x10000) {
            const char32_t offset = c - 0x10000;
            const unsigned high = 0xD800 + (offset >> 10), low = 0xDC00 + (offset & 0x3FF);
            AppendHexByte(text, high >> 8);
            AppendHexByte(text, high);
            AppendHexByte(text, low >> 8);
            AppendHexByte(text, low);
        } else {
            AppendHexByte(text, c >> 8);
            AppendHexByte(text, c);
        }
    }
    return text + ">";
}

double RoundedToHundredths(double value)
{
    return std::round(value * 100.0) / 100.0 + 0.0;  // + 0.0 turns a negative zero positive
}

}  // namespace

std::vector<char32_t> CodePointsOf(const std::string& utf8)
{
    std::vector<char32_t> codePoints;
    codePoints.reserve(utf8.size());
    const size_t size = utf8.size();
    for (size_t at = 0; at < size;) {
        const unsigned char lead = static_cast<unsigned char>(utf8[at]);
        size_t length = 0;
        char32_t c = 0, smallest = 0;
        if (lead < 0x80) {
            length = 1, c = lead;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2, c = lead & 0x1F, smallest = 0x80;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3, c = lead & 0x0F, smallest = 0x800;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4, c = lead & 0x07, smallest = 0x10000;
        }
        // The size check comes first, so the loop below reads no byte past the end of a cut-off
        // text. A lead byte that can start nothing leaves length at 0 and fails here.
        bool whole = length > 0 && at + length <= size;
        for (size_t k = 1; whole && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(utf8[at + k]);
            whole = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // The smallest value for each length rejects overlong forms: E0 80 80 decodes to 0, below
        // 800. Surrogates are refused too, so Utf16String is never handed one.
        if (whole && c >= smallest && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF)) {
            codePoints.push_back(c);
            at += length;
        } else {
            // Only one byte is skipped, so decoding resumes at the next one: E2 82 41 gives U+FFFD
            // twice and then 'A'.
            codePoints.push_back(0xFFFD);
            at += 1;
        }
    }
    return codePoints;
}

std::string PdfTextString(const std::string& utf8)
{
    const std::vector<char32_t> codePoints = CodePointsOf(utf8);
    for (char32_t c : codePoints)
        if (!IsSameInPdfDocEncoding(c))
            return Utf16String(codePoints);
    return LiteralString(codePoints);
}

std::string PdfReference(unsigned number)
{
    return std::to_string(number) + " 0 R";
}

std::string PdfFixed(double value)
{
    char text[48];
    snprintf(text, sizeof text, "%.2f", RoundedToHundredths(value));
    return text;
}

// The test is on the rounded value, so 0.004 prints as 0 while 0.006 prints as 0.01.
std::string PdfFactor(double value)
{
    return RoundedToHundredths(value) == 0.0 ? std::string("0") : PdfFixed(value);
}

std::string PdfNumber(double value)
{
    char text[48];
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        snprintf(text, sizeof text, "%.0f", value + 0.0);
    else
        snprintf(text, sizeof text, "%.4f", value);
    return text;
}

std::string PdfHexString(const unsigned char* bytes, size_t size)
{
    std::string text = "<";
    text.reserve(size * 2 + 2);
    for (size_t k = 0; k < size; ++k)
        AppendHexByte(text, bytes[k]);
    return text + ">";
}

PdfTimestamp PdfTimestampNow()
{
    SYSTEMTIME local;
    GetLocalTime(&local);
    PdfTimestamp time;
    time.year = local.wYear;
    time.month = local.wMonth;
    time.day = local.wDay;
    time.hour = local.wHour;
    time.minute = local.wMinute;
    time.second = local.wSecond;
    // The offset is what the clocks differ by now, which holds summer time as well.
    SYSTEMTIME universal;
    GetSystemTime(&universal);
    FILETIME localFile, universalFile;
    if (SystemTimeToFileTime(&local, &localFile) && SystemTimeToFileTime(&universal, &universalFile)) {
        ULARGE_INTEGER l, u;
        l.LowPart = localFile.dwLowDateTime, l.HighPart = localFile.dwHighDateTime;
        u.LowPart = universalFile.dwLowDateTime, u.HighPart = universalFile.dwHighDateTime;
        // File times count 100-nanosecond units, hence the division. The signed casts let zones
        // west of UTC come out negative.
        const long long seconds = (static_cast<long long>(l.QuadPart) - static_cast<long long>(u.QuadPart)) / 10000000;
        // The two clocks were read a moment apart: to the nearest quarter hour, as zones are.
        time.minutesEastOfUtc = static_cast<int>(std::lround(seconds / 900.0) * 15);
    }
    return time;
}

std::string PdfDate(const PdfTimestamp& time)
{
    // The sign is printed on its own, so the hours and minutes must come from the absolute value:
    // -210 gives -03'30', where -210 % 60 would bring in a second minus.
    const int offset = time.minutesEastOfUtc < 0 ? -time.minutesEastOfUtc : time.minutesEastOfUtc;
    char text[64];
    snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d%c%02d'%02d'", time.year, time.month, time.day, time.hour,
             time.minute, time.second, time.minutesEastOfUtc < 0 ? '-' : '+', offset / 60, offset % 60);
    return text;
}

std::string IsoDate(const PdfTimestamp& time)
{
    const int offset = time.minutesEastOfUtc < 0 ? -time.minutesEastOfUtc : time.minutesEastOfUtc;
    char text[64];
    snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", time.year, time.month, time.day,
             time.hour, time.minute, time.second, time.minutesEastOfUtc < 0 ? '-' : '+', offset / 60, offset % 60);
    return text;
}
