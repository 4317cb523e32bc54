// Damaged variants of real pictures, made in bulk (truncations, flipped bytes in the headers and in
// the scans, stray bytes between segments and after scans), each judged by a plain full-size
// decode: whatever that decode notices and shows as a changed picture must be refused, and a
// picture it decodes unchanged and without a word must pass.
#include "FileBytes.h"
#include "HostTools.h"
#include "JpegDecoder.h"
#include "JpegEdits.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// What libjpeg makes of the bytes with its own defaults and nothing of the inspection's rules.
struct PlainDecode {
    bool fatal = false;                // libjpeg gave up
    std::vector<int> warnings;         // the message codes of its warnings, in order
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> pixels;
};

struct PlainErrors {
    jpeg_error_mgr pub;
    void* jumpBuffer[5];
    PlainDecode* result;
};

void PlainExit(j_common_ptr cinfo)
{
    __builtin_longjmp(reinterpret_cast<PlainErrors*>(cinfo->err)->jumpBuffer, 1);
}

void PlainMessage(j_common_ptr cinfo, int level)
{
    if (level < 0)
        reinterpret_cast<PlainErrors*>(cinfo->err)->result->warnings.push_back(cinfo->err->msg_code);
}

void PlainOutput(j_common_ptr) {}

// Kept apart from its caller, so that nothing of the caller's lives across the longjmp.
void DecodeInto(jpeg_decompress_struct* cinfo, PlainErrors* errors, const std::string& bytes, PlainDecode* result)
{
    if (__builtin_setjmp(errors->jumpBuffer)) {
        result->fatal = true;
        return;
    }
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(cinfo, TRUE);
    jpeg_start_decompress(cinfo);
    result->width = cinfo->output_width;
    result->height = cinfo->output_height;
    const size_t stride = static_cast<size_t>(cinfo->output_width) * cinfo->output_components;
    result->pixels.resize(stride * cinfo->output_height);
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = result->pixels.data() + stride * cinfo->output_scanline;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
}

PlainDecode DecodePlainly(const std::string& bytes)
{
    PlainDecode result;
    jpeg_decompress_struct cinfo = {};
    PlainErrors errors = {};
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = PlainExit;
    errors.pub.emit_message = PlainMessage;
    errors.pub.output_message = PlainOutput;
    errors.result = &result;
    DecodeInto(&cinfo, &errors, bytes, &result);
    jpeg_destroy_decompress(&cinfo);
    return result;
}

JpegVerdict Inspect(const std::string& bytes)
{
    JpegFacts facts = {};
    return InspectJpeg(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr, &facts);
}

struct Variant {
    std::string name;
    std::string bytes;
};

const std::string kStray("\x12\x34\x56\x78\x9A", 5);

// Cut at tenths of the file, and without the end marker.
void AddTruncations(const std::string& jpeg, std::vector<Variant>* variants)
{
    for (int tenth = 1; tenth <= 9; ++tenth)
        variants->push_back({"cut at " + std::to_string(tenth * 10) + "%", jpeg.substr(0, jpeg.size() * tenth / 10)});
    variants->push_back({"without its end marker", jpeg.substr(0, jpeg.size() - 2)});
    variants->push_back({"the last byte gone", jpeg.substr(0, jpeg.size() - 1)});
}

// One byte changed at even steps through a range: every bit of the byte turned, or one bit.
void AddFlips(const std::string& jpeg, const std::string& where, size_t from, size_t to, int count,
              std::vector<Variant>* variants)
{
    for (int i = 0; i < count; ++i) {
        const size_t at = from + (to - from) * static_cast<size_t>(2 * i + 1) / static_cast<size_t>(2 * count);
        for (const unsigned char mask : {0xFFu, 0x10u}) {
            std::string bytes = jpeg;
            bytes[at] = static_cast<char>(bytes[at] ^ mask);
            variants->push_back({where + ": byte " + std::to_string(at) + " ^ " + std::to_string(mask), bytes});
        }
    }
}

std::vector<Variant> VariantsOf(const std::string& jpeg)
{
    std::vector<Variant> variants;
    AddTruncations(jpeg, &variants);
    const size_t firstScan = FindScan(jpeg, 1);
    AddFlips(jpeg, "header", 2, firstScan, 24, &variants);
    for (int scan = 1; FindScan(jpeg, scan) != std::string::npos; ++scan) {
        const size_t data = FindScan(jpeg, scan) + SegmentSize(jpeg, FindScan(jpeg, scan));
        AddFlips(jpeg, "scan " + std::to_string(scan), data, EndOfScanData(jpeg, scan), scan == 1 ? 16 : 3,
                 &variants);
    }
    return variants;
}

const char* const kPictures[] = {"rgb-baseline.jpg", "rgb-progressive.jpg", "rgb-restart.jpg", "grey-progressive.jpg",
                                 "rgb-422.jpg", "noise-400x300.jpg"};

// The table's rule: damage that the plain decode notices (it gives up, or it warns and the picture
// comes out changed) is refused; a picture that comes out unchanged with no warning passes. Changes
// no decoder can notice (a changed quantisation value, a coefficient that still decodes) cannot be
// judged by the inspection either, and are only counted.
TEST(JpegVariants, WhatAFullDecodeNoticesIsRefused)
{
    int unnoticed = 0;
    for (const char* picture : kPictures) {
        const std::string original = ReadFileBytes(FixturePath(picture));
        ASSERT_FALSE(original.empty()) << picture;
        const PlainDecode reference = DecodePlainly(original);
        ASSERT_FALSE(reference.fatal);
        ASSERT_TRUE(reference.warnings.empty());
        for (const Variant& variant : VariantsOf(original)) {
            SCOPED_TRACE(std::string(picture) + ", " + variant.name);
            const PlainDecode plain = DecodePlainly(variant.bytes);
            const bool changed = plain.width != reference.width || plain.height != reference.height ||
                                 plain.pixels != reference.pixels;
            const JpegVerdict verdict = Inspect(variant.bytes);
            if (plain.fatal || (changed && !plain.warnings.empty()))
                EXPECT_NE(JpegVerdict::Decoded, verdict) << "a damaged picture passed";
            else if (!changed && plain.warnings.empty())
                EXPECT_EQ(JpegVerdict::Decoded, verdict) << "a whole picture was refused";
            else if (changed)
                ++unnoticed;
        }
    }
    printf("changes no decoder notices: %d\n", unnoticed);
}

// Stray bytes between header segments lose nothing; after a scan's coded data they mean the scan
// was misread, whether the picture shows it or not, and so do scan parameters that a sequential
// frame cannot have.
TEST(JpegVariants, StrayBytesBetweenSegmentsPassAndAfterAScanRefuse)
{
    for (const char* picture : kPictures) {
        const std::string original = ReadFileBytes(FixturePath(picture));
        const PlainDecode reference = DecodePlainly(original);
        for (const size_t segment : HeaderSegments(original)) {
            SCOPED_TRACE(std::string(picture) + ": stray bytes before the segment at " + std::to_string(segment));
            std::string bytes = original;
            bytes.insert(segment, kStray);
            const PlainDecode plain = DecodePlainly(bytes);
            ASSERT_EQ(reference.pixels, plain.pixels);
            EXPECT_EQ(JpegVerdict::Decoded, Inspect(bytes));
        }
        for (int scan = 1; FindScan(original, scan) != std::string::npos; ++scan) {
            // More than the decoder reads ahead into its bit buffer at the end of a scan.
            for (const std::string& stray : {std::string(16, '\x55'), std::string(300, '\0')}) {
                SCOPED_TRACE(std::string(picture) + ": " + std::to_string(stray.size()) + " stray bytes after scan " +
                             std::to_string(scan));
                std::string bytes = original;
                bytes.insert(EndOfScanData(original, scan), stray);
                EXPECT_EQ(JpegVerdict::Damaged, Inspect(bytes));
            }
        }
    }
    std::string sequential = ReadFileBytes(FixturePath("rgb-baseline.jpg"));
    const size_t scan = FindScan(sequential, 1);
    sequential[scan + SegmentSize(sequential, scan) - 2] = 0x3E;  // Se, 63 in a sequential scan
    EXPECT_EQ(JpegVerdict::Damaged, Inspect(sequential));
}

}  // namespace
