// The page tree, balanced: pages in order under nodes of at most kPdfKidsPerNode kids, and those
// nodes under nodes of their own, up to one root. A page learns its parent when it is written; the
// nodes are written at the end, from four bytes kept for each page.
#pragma once
#include <string>
#include <vector>

class CPdfObjectTable;

constexpr unsigned kPdfKidsPerNode = 32;

class CPdfPageTree {
public:
    // The first node's number is already given: the parent of the first kPdfKidsPerNode pages, and
    // the root while there are no more.
    explicit CPdfPageTree(unsigned firstNode);

    // The parent the next page names, numbered from `objects` when it opens a new node.
    unsigned ParentOfNextPage(CPdfObjectTable& objects);
    // The page is written: it is the next kid.
    void AddPage(unsigned pageNumber);
    unsigned PageCount() const { return static_cast<unsigned>(m_pages.size()); }

    // How far the tree can be taken back: to just before a page that was not kept.
    struct Mark {
        size_t pages;
        size_t nodes;
    };
    Mark MarkNow() const { return {m_pages.size(), m_leaves.size()}; }
    void TakeBackTo(const Mark& mark);

    // Numbers the nodes above the first level; the root's number, which the catalog names.
    unsigned NumberUpperNodes(CPdfObjectTable& objects);
    // Every node, each as one object's text with its number, in the order to write them. Call after
    // NumberUpperNodes.
    struct Node {
        unsigned number;
        std::string text;
    };
    std::vector<Node> Nodes() const;
    // At most what the nodes can come to for `pages` pages, for the room the end of the file needs.
    static unsigned long long LargestSize(unsigned long long pages);

private:
    std::vector<unsigned> m_pages;
    // The numbers of each level's nodes, the first level's (the pages' parents) first.
    std::vector<unsigned> m_leaves;
    std::vector<std::vector<unsigned>> m_upper;
};
