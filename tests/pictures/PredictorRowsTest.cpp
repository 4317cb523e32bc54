// Rows written again with the PNG predictor: gathered whole or compressed as they come, every row
// comes back as it went in, whatever filter suited it.
#include "DecodedStreams.h"
#include "PredictorRows.h"

#include <gtest/gtest.h>

namespace {

struct RowsCase {
    const char* name;
    int colors;
    int bits;
    // Decides the way the rows go: 0 has them compressed as they come, while kLargestWhole lets
    // these small pictures, a few thousand bytes each, be gathered whole.
    unsigned long long largestWhole;
};

class PredictorRowsKinds : public testing::TestWithParam<RowsCase> {};

TEST_P(PredictorRowsKinds, GiveBackEveryRow)
{
    const RowsCase& c = GetParam();
    const int columns = 45;
    const unsigned rows = 30;
    // Divides without a rest because the cases have 8 or 16 bits: 45 columns of 16-bit RGB are 45
    // x 3 x 16 / 8 = 270 bytes.
    const size_t rowBytes = static_cast<size_t>(columns) * c.colors * c.bits / 8;
    // Flat stretches, steps, ramps and noise, so that each filter is best somewhere.
    std::string samples;
    // The kind of row changes with y % 5: flat, a ramp along the row, a ramp that also moves with
    // y, noise, and steps ten bytes wide. Neighbouring rows therefore differ in kind.
    for (unsigned y = 0; y < rows; ++y)
        for (size_t i = 0; i < rowBytes; ++i)
            samples += static_cast<char>(y % 5 == 0 ? 77 : y % 5 == 1 ? i * 3 : y % 5 == 2 ? i + y * 9
                                         : y % 5 == 3 ? (i * 7919 + y * 104729) >> 3 : (i / 10) * 40 + y);
    PredictorRows predicted(c.colors, c.bits, columns, rows, c.largestWhole);
    ASSERT_TRUE(predicted.Allocate());
    // Rows go in from top to bottom, exactly as many as the constructor was told, before
    // FinishInto.
    for (unsigned y = 0; y < rows; ++y)
        ASSERT_TRUE(predicted.Add(reinterpret_cast<const unsigned char*>(samples.data()) + y * rowBytes));
    ProvenPicture picture;
    PdfImage image;
    ASSERT_TRUE(predicted.FinishInto(&picture, &image));
    EXPECT_EQ(PdfFilter::Flate, image.filter);
    EXPECT_EQ(15, image.flate.predictor);
    EXPECT_EQ(c.colors, image.flate.colors);
    EXPECT_EQ(c.bits, image.flate.bitsPerComponent);
    EXPECT_EQ(columns, image.flate.columns);
    // Gathered whole, the result is a single piece; compressed as it comes, there is one piece for
    // each buffer the picture holds.
    EXPECT_EQ(c.largestWhole == 0 ? picture.buffers.size() : 1u, image.stream.size());
    EXPECT_TRUE(samples == DecodedSamples(image));
    EXPECT_GT(picture.heldBytes, 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, PredictorRowsKinds,
                         testing::Values(RowsCase{"RgbWhole", 3, 8, WholeFlate::kLargestWhole},
                                         RowsCase{"RgbAsTheyCome", 3, 8, 0},
                                         RowsCase{"Grey16Whole", 1, 16, WholeFlate::kLargestWhole},
                                         RowsCase{"Rgb16AsTheyCome", 3, 16, 0},
                                         RowsCase{"GreyAlphaWhole", 2, 8, WholeFlate::kLargestWhole}),
                         [](const testing::TestParamInfo<RowsCase>& info) { return info.param.name; });

}  // namespace
