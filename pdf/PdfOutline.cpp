// Bookmarks: one outline entry for each page that was given a title, in page order.
#include "PdfOutline.h"

#include "PdfObjectTable.h"
#include "PdfText.h"

namespace {

// Past every entry's own text, with numbers of ten digits.
constexpr unsigned long long kEntryBytesBesideTitle = 160;
// Covers the root's fixed text with each number at ten digits; longer text in Objects needs a
// larger bound.
constexpr unsigned long long kRootBytes = 120;

}  // namespace

void CPdfOutline::Add(unsigned pageNumber, const std::string& utf8Title)
{
    // The title is converted now, so that m_titleBytes counts printed bytes and LargestSize is
    // right before Number has run.
    m_entries.push_back({pageNumber, PdfTextString(utf8Title)});
    m_titleBytes += m_entries.back().title.size();
}

void CPdfOutline::TakeBackTo(size_t count)
{
    // Each size is subtracted before its entry goes; a count at or above the present one changes
    // nothing.
    while (m_entries.size() > count) {
        m_titleBytes -= m_entries.back().title.size();
        m_entries.pop_back();
    }
}

unsigned long long CPdfOutline::LargestSize() const
{
    return m_entries.empty() ? 0 : kRootBytes + m_titleBytes + m_entries.size() * kEntryBytesBesideTitle;
}

unsigned CPdfOutline::Number(CPdfObjectTable& objects)
{
    // Leaves before reserving, so an empty outline uses up no object number.
    if (m_entries.empty())
        return 0;
    m_root = objects.Reserve();
    // The entries' numbers follow one another, so that only the first is kept.
    m_firstEntry = objects.Reserve();
    for (size_t k = 1; k < m_entries.size(); ++k)
        objects.Reserve();
    return m_root;
}

std::vector<CPdfOutline::Object> CPdfOutline::Objects() const
{
    std::vector<Object> objects;
    if (m_entries.empty() || !m_root)
        return objects;
    // With the first entry at 11 and three entries, the last is 13.
    const unsigned last = m_firstEntry + static_cast<unsigned>(m_entries.size()) - 1;
    objects.push_back({m_root, std::to_string(m_root) + " 0 obj\r\n<</Type /Outlines /First " +
                                   PdfReference(m_firstEntry) + " /Last " + PdfReference(last) + " /Count " +
                                   std::to_string(m_entries.size()) + ">>\r\nendobj\r\n"});
    // The entries form a flat chain under the root: of 11, 12 and 13, the first has no /Prev, the
    // last no /Next, and 12 points both ways.
    for (size_t k = 0; k < m_entries.size(); ++k) {
        const unsigned number = m_firstEntry + static_cast<unsigned>(k);
        std::string text = std::to_string(number) + " 0 obj\r\n<</Title " + m_entries[k].title + "\r\n/Parent " +
                           PdfReference(m_root);
        if (number > m_firstEntry)
            text += " /Prev " + PdfReference(number - 1);
        if (number < last)
            text += " /Next " + PdfReference(number + 1);
        // The page given to Add is used as an object number, not as a position in the document.
        text += " /Dest [" + PdfReference(m_entries[k].page) + " /Fit]>>\r\nendobj\r\n";
        objects.push_back({number, text});
    }
    return objects;
}
