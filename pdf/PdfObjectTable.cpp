// The document's objects by number: where each one starts in the file, for the cross-reference table.
#include "PdfObjectTable.h"

#include <cstdio>

// Slot 0 is filled from the start so that an object's number is its index; the first Reserve gives
// 1.
CPdfObjectTable::CPdfObjectTable() : m_offsets(1, 0) {}

unsigned CPdfObjectTable::Reserve()
{
    m_offsets.push_back(kNotWritten);
    return static_cast<unsigned>(m_offsets.size() - 1);
}

void CPdfObjectTable::SetOffset(unsigned number, unsigned long long offset)
{
    // Number 0 and numbers never reserved are ignored.
    if (number > 0 && number < m_offsets.size())
        m_offsets[number] = offset;
}

void CPdfObjectTable::ForgetFrom(unsigned next)
{
    // Slot 0 stays, whatever is forgotten.
    if (next >= 1 && next < m_offsets.size())
        m_offsets.resize(next);
}

std::string CPdfObjectTable::CrossReference() const
{
    const size_t entryLength = 20;
    // The count includes entry 0: three objects give "0 4".
    std::string table = "xref\r\n0 " + std::to_string(m_offsets.size()) + "\r\n";
    table.reserve(table.size() + m_offsets.size() * entryLength);
    table += "0000000000 65535 f\r\n";
    char entry[32];
    for (size_t number = 1; number < m_offsets.size(); ++number) {
        const unsigned long long offset = m_offsets[number];
        // kNotWritten is the largest value of its type, so this one test also catches an object
        // never written.
        if (offset > kPdfLargestOffset)
            return std::string();
        // 10 + 1 + 5 + 1 + 1 + 2 = 20 bytes, as the check above keeps the offset to ten digits.
        snprintf(entry, sizeof entry, "%010llu 00000 n\r\n", offset);
        table.append(entry, entryLength);
    }
    return table;
}
