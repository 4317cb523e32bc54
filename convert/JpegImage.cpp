// One picture as the conversion run sees it: made empty, loaded from a path, asked, destroyed.
#include "JpegImage.h"

bool CJpegImage::Load(const char* path)
{
    m_facts = JpegFacts{};
    return DecodeJpegFile(path, JpegDecodeMode::Inspect, &m_facts);
}
