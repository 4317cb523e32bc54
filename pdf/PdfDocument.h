// One PDF file being written: pages added one after another, each an image drawn as its plan says,
// then the closing sections. Each document is an object of its own; nothing is shared between them.
#pragma once
#include "PdfImage.h"
#include "PdfMetadata.h"
#include "PdfObjectParts.h"
#include "PdfObjectTable.h"
#include "PdfOutline.h"
#include "PdfOutputFile.h"
#include "PdfPagePlan.h"
#include "PdfPageTree.h"
#include "PdfProperties.h"

#include <atomic>
#include <string>

enum class PdfPageResult {
    Added,
    // The image or the plan is not one a reader could take, or the page would take the file past
    // the offsets its cross-reference table can hold. Nothing was written.
    Refused,
    // The stop was set during the copy: the page was taken back whole.
    Stopped,
    // A byte of the document could not be written: the file is broken and takes no more pages.
    WriteFailed,
};

class CPdfDocument {
public:
    // The last object may start at most at largestOffset: smaller only to try the limit.
    explicit CPdfDocument(unsigned long long largestOffset = kPdfLargestOffset);
    // A file not finished is closed as it is.
    ~CPdfDocument() = default;
    CPdfDocument(const CPdfDocument&) = delete;
    CPdfDocument& operator=(const CPdfDocument&) = delete;

    // Creates the file (or empties it) and writes the header. False when it cannot be created.
    bool Open(const std::string& path, const PdfProperties& properties = PdfProperties());
    // The creation date is the time of Open unless set here, before Finish.
    void SetCreationTime(const PdfTimestamp& time) { m_metadata.created = time; }

    // The image's stream and everything it points to need only last for the call. bookmark, when
    // given, is the title of the page's entry in the outline. stop, when given, ends the copy of a
    // large image early (Stopped).
    PdfPageResult AddPage(const PdfImage& image, const PdfPagePlan& plan, const std::string* bookmark = nullptr,
                          const std::atomic<bool>* stop = nullptr);

    // Writes the closing sections and closes the file. False when any byte of the file could not be
    // written, or it was never opened; the file is then no PDF.
    bool Finish();

    unsigned PageCount() const { return m_tree.PageCount(); }
    // Bytes written so far.
    unsigned long long Size() const { return m_file.Size(); }

private:
    // Everything a page changes, noted before it is added so that it can be taken back.
    struct Mark {
        unsigned nextObject;
        CPdfPageTree::Mark tree;
        size_t bookmarks;
        unsigned long long size;
    };
    Mark MarkNow() const;
    void TakeBackTo(const Mark& mark);
    void WriteParts(const std::vector<PdfObjectPart>& parts);
    void WriteObject(unsigned number, const std::string& text);
    // At most what the objects after the last page come to, with `pages` pages.
    unsigned long long ClosingBytesAtMost(unsigned long long pages) const;
    std::string Catalog(unsigned catalog, unsigned root, unsigned metadata, unsigned outline) const;

    unsigned long long m_largestOffset;
    CPdfOutputFile m_file;
    CPdfObjectTable m_objects;
    CPdfPageTree m_tree;
    CPdfOutline m_outline;
    PdfMetadata m_metadata;
    std::string m_path;
    bool m_open = false;
};
