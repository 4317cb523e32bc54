// One PDF file being written: pages added one after another, then the closing sections.
#include "PdfDocument.h"

#include "PdfImageKinds.h"
#include "PdfPageObjects.h"
#include "QuillbayVersion.h"

#include <windows.h>

namespace {

// The second line's bytes above 127 tell a transfer program that the file is binary.
const char kHeader[] = "%PDF-1.4\r\n%\xFFMavrel Engine\xFF\r\n";
// The first node of the page tree is object 1, as it always was; the pages start at 2.
constexpr unsigned kFirstTreeNode = 1;
// The catalog's, the trailer's and the cross-reference section's own text, besides their numbers.
constexpr unsigned long long kCatalogAndTrailerBytes = 600;

// Names this file among others: two 64-bit FNV-1a hashes of what makes it this file, with the clock.
std::string FileId(const std::string& seed)
{
    // The clock counter and the process id go in with the seed, so that writing the same path
    // twice still gives different text to hash.
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    const std::string text = seed + std::to_string(counter.QuadPart) + std::to_string(GetCurrentProcessId());
    unsigned long long first = 14695981039346656037ULL, second = 0x84222325cbf29ce4ULL;
    // Both hashes read the same text, but the second starts elsewhere and shifts each byte by 0x5A
    // within 8 bits (0xFF becomes 0x59), so the two halves of the id differ.
    for (unsigned char byte : text) {
        first = (first ^ byte) * 1099511628211ULL;
        second = (second ^ static_cast<unsigned char>(byte + 0x5A)) * 1099511628211ULL;
    }
    unsigned char bytes[16];
    for (int k = 0; k < 8; ++k) {
        bytes[k] = static_cast<unsigned char>(first >> (8 * k));
        bytes[8 + k] = static_cast<unsigned char>(second >> (8 * k));
    }
    return PdfHexString(bytes, sizeof bytes);
}

}  // namespace

// The tree takes the first number the table hands out. This needs m_objects to be constructed
// before m_tree, which holds because the class declares it first; keep that order.
CPdfDocument::CPdfDocument(unsigned long long largestOffset)
    : m_largestOffset(largestOffset), m_tree(m_objects.Reserve())
{
}

// A document already open is refused before Create is reached, so the file in progress is not
// emptied.
bool CPdfDocument::Open(const std::string& path, const PdfProperties& properties)
{
    if (m_open || !m_file.Create(path))
        return false;
    m_open = true;
    m_path = path;
    m_metadata.properties = properties;
    m_metadata.producer = "Quillbay " QUILLBAY_VERSION;
    m_metadata.created = PdfTimestampNow();
    // The array's closing zero is no part of the header, hence the minus 1.
    m_file.Write(kHeader, sizeof kHeader - 1);
    return true;
}

CPdfDocument::Mark CPdfDocument::MarkNow() const
{
    return {m_objects.NextNumber(), m_tree.MarkNow(), m_outline.Count(), m_file.Size()};
}

// Puts back the numbers, the tree and the outline, but not the file. Once bytes of the page are
// written, the file must be rewound to mark.size as well.
void CPdfDocument::TakeBackTo(const Mark& mark)
{
    m_objects.ForgetFrom(mark.nextObject);
    m_tree.TakeBackTo(mark.tree);
    m_outline.TakeBackTo(mark.bookmarks);
}

// Builds the whole page in memory, measures it, and only then writes, so a refused page leaves no
// bytes behind. The page joins the tree last, once its copy was not cut short.
PdfPageResult CPdfDocument::AddPage(const PdfImage& image, const PdfPagePlan& plan, const std::string* bookmark,
                                    const std::atomic<bool>* stop)
{
    if (!m_open || m_file.Failed())
        return PdfPageResult::WriteFailed;
    if (!IsDrawable(plan))
        return PdfPageResult::Refused;
    // Taken before the first number is reserved; a later mark would leave numbers in the table
    // that no object uses.
    const Mark mark = MarkNow();

    const PdfImageObjects imageObjects(image, m_objects);
    const PdfPageNumbers numbers = ReservePageNumbers(m_objects);
    const unsigned parent = m_tree.ParentOfNextPage(m_objects);
    // The image's numbers are reserved while it is being checked, so even a refusal here has to
    // give them back.
    if (!imageObjects.Fits()) {
        TakeBackTo(mark);
        return PdfPageResult::Refused;
    }
    std::vector<PdfObjectPart> parts(1);
    parts.front().head = "\r\n";  // a blank line before each page's objects
    imageObjects.AddParts(parts);
    const PdfPageDrawing drawing = {plan, parent, imageObjects.Number(), m_tree.PageCount(), imageObjects.ProcSet()};
    AddPageParts(numbers, drawing, parts);
    if (bookmark)
        m_outline.Add(numbers.page, *bookmark);

    const unsigned long long pageBytes = SizeOfParts(parts);
    // The min keeps the unsigned subtraction from wrapping: a file already past the limit has room
    // 0.
    const unsigned long long room = m_largestOffset - std::min(m_largestOffset, m_file.Size());
    // With a limit of 1000 and 700 bytes written, room is 300; a page of 200 is taken only if the
    // closing sections need at most 100. Testing pageBytes first keeps room - pageBytes from
    // wrapping. The tree does not count this page yet, hence the 1 added, while the outline
    // already holds its bookmark.
    if (pageBytes > room || ClosingBytesAtMost(m_tree.PageCount() + 1ULL) > room - pageBytes) {
        TakeBackTo(mark);
        return PdfPageResult::Refused;
    }

    // The stop is watched only during the page's own bytes.
    m_file.Watch(stop);
    WriteParts(parts);
    m_file.Watch(nullptr);
    if (m_file.WasCut()) {
        // A file that cannot be cut back stays failed: the run fails rather than end on half a page.
        if (!m_file.Rewind(mark.size))
            return PdfPageResult::WriteFailed;
        TakeBackTo(mark);
        return PdfPageResult::Stopped;
    }
    m_tree.AddPage(numbers.page);
    return m_file.Failed() ? PdfPageResult::WriteFailed : PdfPageResult::Added;
}

void CPdfDocument::WriteParts(const std::vector<PdfObjectPart>& parts)
{
    for (const PdfObjectPart& part : parts) {
        // The offset is the file's size before the head is written, so a numbered part's head must
        // begin with its "N 0 obj". A part numbered 0 is loose text and gets no offset.
        if (part.number)
            m_objects.SetOffset(part.number, m_file.Size());
        m_file.Write(part.head);
        for (const PdfBytes& piece : part.data)
            m_file.Write(piece.data, piece.size);
        m_file.Write(part.tail);
    }
}

void CPdfDocument::WriteObject(unsigned number, const std::string& text)
{
    m_objects.SetOffset(number, m_file.Size());
    m_file.Write(text);
}

// The two metadata texts are built in full just to be measured; the tree and outline give upper
// bounds.
unsigned long long CPdfDocument::ClosingBytesAtMost(unsigned long long pages) const
{
    return kCatalogAndTrailerBytes + InfoDictionary(m_metadata).size() + XmpPacket(m_metadata).size() +
           CPdfPageTree::LargestSize(pages) + m_outline.LargestSize();
}

std::string CPdfDocument::Catalog(unsigned catalog, unsigned root, unsigned metadata, unsigned outline) const
{
    std::string text = std::to_string(catalog) + " 0 obj\r\n<</Type/Catalog/Pages " + PdfReference(root) +
                       "/Metadata " + PdfReference(metadata);
    if (!m_metadata.properties.title.empty())
        text += "/ViewerPreferences<</DisplayDocTitle true>>";
    // An outline number of 0 means there are no bookmarks, and the catalog then names none.
    if (outline)
        text += "/Outlines " + PdfReference(outline) + "/PageMode/UseOutlines";
    return text + ">>\r\nendobj\r\n";
}

bool CPdfDocument::Finish()
{
    if (!m_open)
        return false;
    // Cleared first, so a second Finish returns false and AddPage takes no more pages.
    m_open = false;
    m_file.Watch(nullptr);

    // All numbers are given out before anything is written, because the catalog comes first and
    // refers to objects that follow it.
    const unsigned catalog = m_objects.Reserve();
    const unsigned root = m_tree.NumberUpperNodes(m_objects);
    const unsigned info = m_objects.Reserve();
    const unsigned metadata = m_objects.Reserve();
    const unsigned outline = m_outline.Number(m_objects);

    WriteObject(catalog, Catalog(catalog, root, metadata, outline));
    for (const CPdfPageTree::Node& node : m_tree.Nodes())
        WriteObject(node.number, node.text);
    WriteObject(info, std::to_string(info) + " 0 obj\r\n" + InfoDictionary(m_metadata) + "\r\nendobj\r\n");
    // Built ahead of its object because /Length stands before the data; the line break before
    // endstream is not counted.
    const std::string xmp = XmpPacket(m_metadata);
    WriteObject(metadata, std::to_string(metadata) + " 0 obj\r\n<</Type /Metadata /Subtype /XML /Length " +
                              std::to_string(xmp.size()) + ">>stream\r\n" + xmp + "\r\nendstream\r\nendobj\r\n");
    for (const CPdfOutline::Object& object : m_outline.Objects())
        WriteObject(object.number, object.text);

    // Read before the table is written, since startxref must give the table's first byte. Every
    // object's offset has to be set by now.
    const unsigned long long xrefStart = m_file.Size();
    const std::string crossReference = m_objects.CrossReference();
    // Offsets that do not fit do not stop the writing; they only make the result false.
    const bool offsetsFit = !crossReference.empty() && xrefStart <= m_largestOffset;
    m_file.Write(crossReference);
    const std::string id = FileId(m_path + PdfDate(m_metadata.created) + std::to_string(xrefStart));
    m_file.Write("trailer\r\n<</Root " + PdfReference(catalog) + " /Size " + std::to_string(m_objects.NextNumber()) +
                 " /Info " + PdfReference(info) + " /ID [" + id + " " + id + "]>>\r\nstartxref\r\n" +
                 std::to_string(xrefStart) + "\r\n%%EOF\r\n");
    // Close stands first so that it runs even when the offsets do not fit.
    return m_file.Close() && offsetsFit;
}
