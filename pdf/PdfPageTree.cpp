// The page tree, balanced: pages in order under nodes of at most kPdfKidsPerNode kids, and those
// nodes under nodes of their own, up to one root.
#include "PdfPageTree.h"

#include "PdfObjectTable.h"
#include "PdfText.h"

namespace {

// Kids of one node: "3 0 R 8 0 R 13 0 R".
std::string KidsOf(const std::vector<unsigned>& numbers, size_t first, size_t count)
{
    std::string kids;
    for (size_t k = first; k < first + count && k < numbers.size(); ++k)
        kids += (kids.empty() ? "" : " ") + PdfReference(numbers[k]);
    return kids;
}

std::string NodeText(unsigned number, unsigned parent, const std::string& kids, unsigned long long count)
{
    std::string text = std::to_string(number) + " 0 obj\r\n<</Type /Pages ";
    if (parent)
        text += "/Parent " + PdfReference(parent) + " ";
    return text + "/Kids [" + kids + "] /Count " + std::to_string(count) + ">>\r\nendobj\r\n";
}

size_t NodesFor(size_t kids)
{
    return (kids + kPdfKidsPerNode - 1) / kPdfKidsPerNode;
}

}  // namespace

CPdfPageTree::CPdfPageTree(unsigned firstNode) : m_leaves(1, firstNode) {}

unsigned CPdfPageTree::ParentOfNextPage(CPdfObjectTable& objects)
{
    const size_t node = m_pages.size() / kPdfKidsPerNode;
    if (node >= m_leaves.size())
        m_leaves.push_back(objects.Reserve());
    return m_leaves[node];
}

void CPdfPageTree::AddPage(unsigned pageNumber)
{
    m_pages.push_back(pageNumber);
}

void CPdfPageTree::TakeBackTo(const Mark& mark)
{
    if (mark.pages < m_pages.size())
        m_pages.resize(mark.pages);
    if (mark.nodes < m_leaves.size() && mark.nodes >= 1)
        m_leaves.resize(mark.nodes);
}

unsigned CPdfPageTree::NumberUpperNodes(CPdfObjectTable& objects)
{
    m_upper.clear();
    const std::vector<unsigned>* below = &m_leaves;
    while (below->size() > 1) {
        std::vector<unsigned> level(NodesFor(below->size()));
        for (unsigned& number : level)
            number = objects.Reserve();
        m_upper.push_back(level);
        below = &m_upper.back();
    }
    return below->front();
}

std::vector<CPdfPageTree::Node> CPdfPageTree::Nodes() const
{
    std::vector<Node> nodes;
    // Pages under each node of a level; the first level's nodes hold the pages themselves.
    std::vector<unsigned long long> counts;
    const std::vector<unsigned>* kids = &m_pages;
    const std::vector<unsigned>* level = &m_leaves;
    for (size_t depth = 0;; ++depth) {
        const std::vector<unsigned>* parents = depth < m_upper.size() ? &m_upper[depth] : nullptr;
        std::vector<unsigned long long> levelCounts(level->size(), 0);
        for (size_t node = 0; node < level->size(); ++node) {
            const size_t first = node * kPdfKidsPerNode;
            for (size_t kid = first; kid < first + kPdfKidsPerNode && kid < kids->size(); ++kid)
                levelCounts[node] += depth == 0 ? 1 : counts[kid];
            const unsigned parent = parents ? (*parents)[node / kPdfKidsPerNode] : 0;
            nodes.push_back({(*level)[node], NodeText((*level)[node], parent, KidsOf(*kids, first, kPdfKidsPerNode),
                                                      levelCounts[node])});
        }
        if (!parents)
            break;
        counts = levelCounts;
        kids = level;
        level = parents;
    }
    return nodes;
}

unsigned long long CPdfPageTree::LargestSize(unsigned long long pages)
{
    // Every kid is at most "4294967295 0 R " and every node's own text under 100 bytes; there are
    // fewer nodes than pages / 31 + 8 for any count a file can hold.
    const unsigned long long nodes = pages / (kPdfKidsPerNode - 1) + 8;
    return (pages + nodes) * 16 + nodes * 100;
}
