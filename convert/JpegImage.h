// One picture as the conversion run sees it: made empty, loaded from a path, asked, destroyed.
#pragma once

#include "JpegDecoder.h"

class CJpegImage {
public:
    CJpegImage() = default;
    CJpegImage(const CJpegImage&) = delete;
    CJpegImage& operator=(const CJpegImage&) = delete;

    // True when the file is a JPEG that a PDF page can carry and that decodes in full. No decoded
    // pixels are kept: only the facts below.
    bool Load(const char* path);

    bool IsGrayScale() const { return m_facts.components == 1; }
    unsigned GetHeight() const { return m_facts.height; }
    unsigned GetWidth() const { return m_facts.width; }
    int GetComponents() const { return m_facts.components; }
    bool HasAdobeMarker() const { return m_facts.hasAdobeMarker; }

private:
    JpegFacts m_facts = {};
};
