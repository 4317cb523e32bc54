// The kinds of image a page can carry, each a type that checks what it is given and spells its
// part of the image's dictionary: the filter (DCT, Flate with or without a predictor, CCITT fax, or
// none), the colour space (a device space, ICC-based, Indexed over either), and the soft mask.
#pragma once
#include "PdfImage.h"
#include "PdfObjectParts.h"

#include <memory>
#include <string>

class CPdfObjectTable;

// A stream's filter and its /DecodeParms.
class PdfFilterKind {
public:
    virtual ~PdfFilterKind() = default;
    virtual bool Fits(const PdfImage& image) const = 0;
    // Whole lines of the dictionary, empty for an unfiltered stream.
    virtual std::string DictionaryLines() const = 0;
};
std::unique_ptr<PdfFilterKind> FilterKindOf(const PdfImage& image);

// The samples' colour space. One that needs objects of its own (an ICC profile) numbers them when
// it is made and gives their parts.
class PdfColourSpaceKind {
public:
    virtual ~PdfColourSpaceKind() = default;
    virtual bool Fits(const PdfImage& image) const = 0;
    // The value of /ColorSpace.
    virtual std::string Value() const = 0;
    // What the page's /ProcSet names for it: ImageB, ImageC or ImageI.
    virtual const char* ProcSet() const = 0;
    virtual void AddObjects(std::vector<PdfObjectPart>& parts) const = 0;
};
std::unique_ptr<PdfColourSpaceKind> ColourSpaceKindOf(const PdfImage& image, CPdfObjectTable& objects);

// An image XObject with everything it refers to: its colour space's objects and its soft mask.
class PdfImageObjects {
public:
    // Numbers the image and what it needs from `objects`; the image itself takes the first number.
    PdfImageObjects(const PdfImage& image, CPdfObjectTable& objects);
    unsigned Number() const { return m_number; }
    // False when the image is not one a PDF reader could take as it is described.
    bool Fits() const { return m_fits; }
    const char* ProcSet() const;
    // The image object first, then its colour space's objects, then the soft mask's.
    void AddParts(std::vector<PdfObjectPart>& parts) const;

private:
    const PdfImage& m_image;
    unsigned m_number;
    std::unique_ptr<PdfFilterKind> m_filter;
    std::unique_ptr<PdfColourSpaceKind> m_colourSpace;
    std::unique_ptr<PdfImageObjects> m_softMask;
    bool m_fits = false;
};
