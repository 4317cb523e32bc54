// Bookmarks: one outline entry for each page that was given a title, in page order, written at the
// end from the titles kept as they will be printed.
#pragma once
#include <string>
#include <vector>

class CPdfObjectTable;

class CPdfOutline {
public:
    void Add(unsigned pageNumber, const std::string& utf8Title);
    size_t Count() const { return m_entries.size(); }
    // Forgets the entries from `count` on.
    void TakeBackTo(size_t count);
    // At most what the outline's objects come to, for the room the end of the file needs.
    unsigned long long LargestSize() const;
    // The root's number for the catalog; 0 when there is no entry.
    unsigned Number(CPdfObjectTable& objects);
    struct Object {
        unsigned number;
        std::string text;
    };
    // The root, then the entries, each as one object's text. Call after Number.
    std::vector<Object> Objects() const;

private:
    struct Entry {
        unsigned page;
        std::string title;  // as a PDF text string
    };
    std::vector<Entry> m_entries;
    unsigned long long m_titleBytes = 0;
    unsigned m_root = 0;
    unsigned m_firstEntry = 0;
};
