// The document's objects by number: where each one starts in the file, for the cross-reference
// table. Numbers are handed out in order; an object may be numbered before it is written.
#pragma once
#include <string>
#include <vector>

// The ten-digit offset field of a classic cross-reference entry holds no more.
constexpr unsigned long long kPdfLargestOffset = 9999999999ULL;

class CPdfObjectTable {
public:
    CPdfObjectTable();

    // A new object's number; its offset is set when it is written.
    unsigned Reserve();
    void SetOffset(unsigned number, unsigned long long offset);
    // The number the next Reserve gives, and one more than the largest given so far.
    unsigned NextNumber() const { return static_cast<unsigned>(m_offsets.size()); }
    // Forgets every number from `next` on, as if they had never been given.
    void ForgetFrom(unsigned next);

    // The "xref" section: its keyword, the subsection and one 20-byte entry per object. Empty when an
    // object was never written or lies past the largest offset an entry holds.
    std::string CrossReference() const;

private:
    static constexpr unsigned long long kNotWritten = ~0ULL;
    std::vector<unsigned long long> m_offsets;  // index 0 is the free list's head
};
