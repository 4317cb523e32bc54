// Explorer's order of names: case, numbers by value, leading zeros, letters beyond ASCII, folders.
#include "ExplorerOrder.h"
#include "SystemPath.h"

#include <gtest/gtest.h>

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

}  // namespace
