// A thumbnail made from a reader's rows as they pass: each row read into light, averaged into the
// thumbnail's pixel it falls in, and let go, so the picture is never held. Clear parts show over a
// light checker, as viewers show them. No windows; one sink per proof.
#pragma once
#include "RowSink.h"
#include "Thumbnail.h"

#include <cstdint>
#include <vector>

class ThumbnailRows : public RowSink {
public:
    // A thumbnail to fit a square of side box.
    explicit ThumbnailRows(unsigned box) : m_box(box) {}

    void Begin(const RowForm& form) override;
    void Row(const unsigned char* colour, const unsigned char* alpha) override;

    // The thumbnail once every row of the page has come; empty before, and for a second page.
    Thumbnail Take();

private:
    void AddPixel(uint32_t* sum, const unsigned char* colour, const unsigned char* alpha, unsigned x);

    const unsigned m_box;
    RowForm m_form;
    bool m_begun = false;
    unsigned m_width = 0;   // the thumbnail's
    unsigned m_height = 0;
    unsigned m_rowsSeen = 0;
    unsigned m_rowStep = 1;  // a picture far larger than its thumbnail is sampled: every nth row,
    std::vector<unsigned> m_columns;      // and these columns of it,
    std::vector<unsigned> m_columnOf;     // each one's thumbnail column
    std::vector<uint32_t> m_sums;         // kSums a thumbnail pixel
    bool m_sawAlpha = false;              // some sample not wholly clear
};
