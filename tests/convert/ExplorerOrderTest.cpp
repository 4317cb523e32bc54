// Explorer's order of names: case, numbers by value, leading zeros, letters beyond ASCII, folders.
#include "ExplorerOrder.h"
#include "SystemPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Names are written as UTF-16 and handed over in the process code page, whatever the test runs under.
std::vector<std::string> Narrow(const std::vector<std::wstring>& names)
{
    std::vector<std::string> narrow;
    for (const std::wstring& name : names)
        narrow.push_back(NarrowFromWide(name.c_str()));
    return narrow;
}

struct OrderCase {
    const char* what;
    std::vector<std::wstring> given;
    std::vector<std::wstring> sorted;
};

class ExplorerOrderSort : public testing::TestWithParam<OrderCase> {};

TEST_P(ExplorerOrderSort, SortsAsExplorerShows)
{
    std::vector<std::string> paths = Narrow(GetParam().given);
    SortExplorerOrder(paths);
    EXPECT_EQ(paths, Narrow(GetParam().sorted)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExplorerOrderSort,
    testing::Values(
        OrderCase{"numbers by value", {L"page10.jpg", L"page2.jpg", L"page1.jpg"}, {L"page1.jpg", L"page2.jpg", L"page10.jpg"}},
        OrderCase{"case ignored", {L"UPPER.JPG", L"broken.jpg", L"apple.jpg"}, {L"apple.jpg", L"broken.jpg", L"UPPER.JPG"}},
        OrderCase{"leading zeros keep the value's place",
                  {L"img10.jpg", L"img009.jpg", L"img1.jpg", L"img02.jpg"},
                  {L"img1.jpg", L"img02.jpg", L"img009.jpg", L"img10.jpg"}},
        OrderCase{"accented letters beside their base letter",
                  {L"Zebra.jpg", L"\u00e9t\u00e9.jpg", L"fig.jpg", L"abc.jpg"},
                  {L"abc.jpg", L"\u00e9t\u00e9.jpg", L"fig.jpg", L"Zebra.jpg"}},
        OrderCase{"folders first, then names",
                  {L"C:\\b\\1.jpg", L"C:\\a\\2.jpg", L"C:\\a\\10.jpg"},
                  {L"C:\\a\\2.jpg", L"C:\\a\\10.jpg", L"C:\\b\\1.jpg"}},
        OrderCase{"a folder's name against a file's name at the same depth",
                  {L"C:\\x\\z.jpg", L"C:\\x\\sub\\a.jpg"},
                  {L"C:\\x\\sub\\a.jpg", L"C:\\x\\z.jpg"}},
        OrderCase{"names equal but for case in one order whatever their start",
                  {L"a.jpg", L"A.jpg", L"a.jpg"},
                  {L"A.jpg", L"a.jpg", L"a.jpg"}},
        OrderCase{"an empty list", {}, {}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return "Case" + std::to_string(info.index); });

TEST(ExplorerOrder, ComparesBothWays)
{
    EXPECT_LT(CompareExplorerOrder("page2.jpg", "page10.jpg"), 0);
    EXPECT_GT(CompareExplorerOrder("page10.jpg", "page2.jpg"), 0);
    EXPECT_EQ(CompareExplorerOrder("same.jpg", "same.jpg"), 0);
    EXPECT_NE(CompareExplorerOrder("a.jpg", "A.jpg"), 0);
    EXPECT_EQ(CompareExplorerOrder("a.jpg", "A.jpg"), -CompareExplorerOrder("A.jpg", "a.jpg"));
}

// Names in several scripts: whatever order they come in, Sort Files gives the same order, and every
// pair compares the same both ways, so that a sorted list never changes when sorted again.
TEST(ExplorerOrder, NamesInEveryScriptSortTheSameFromAnyStart)
{
    const std::vector<std::string> names = Narrow({
        L"\u0424\u043e\u0442\u043e 1.jpg",             // Cyrillic
        L"\u03a6\u03c9\u03c4\u03bf.jpg",                // Greek
        L"\u0635\u0648\u0631\u0629.jpg",                // Arabic
        L"\u5199\u771f 3.jpg",                           // CJK
        L"\U0001F4F7 camera.jpg",                         // an emoji, a surrogate pair in UTF-16
        L"e\u0301te.jpg",                                 // a combining accent
        L"\u00e9te.jpg",                                  // the same letter precomposed
        L"why\uff1f.jpg",                                 // a full-width question mark
        L"caf\u00e9 10.jpg", L"caf\u00e9 9.jpg", L"CAFE.jpg",
    });
    std::vector<std::string> first = names;
    SortExplorerOrder(first);
    for (size_t start = 1; start < names.size(); ++start) {
        std::vector<std::string> rotated(names.begin() + start, names.end());
        rotated.insert(rotated.end(), names.begin(), names.begin() + start);
        std::reverse(rotated.begin(), rotated.end());
        SortExplorerOrder(rotated);
        EXPECT_EQ(rotated, first) << "starting from name " << start;
    }
    for (const std::string& left : names) {
        for (const std::string& right : names) {
            const int there = CompareExplorerOrder(left.c_str(), right.c_str());
            const int back = CompareExplorerOrder(right.c_str(), left.c_str());
            EXPECT_EQ(there > 0, back < 0) << left << " against " << right;
            EXPECT_EQ(there == 0, left == right) << left << " against " << right;
        }
    }
    EXPECT_LT(CompareExplorerOrder(names[9].c_str(), names[8].c_str()), 0) << "caf\u00e9 9 before caf\u00e9 10";
}

}  // namespace
