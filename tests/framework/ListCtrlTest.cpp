// CListCtrl calls whose work is more than one message: texts of any length, and a drag image
// handed over to its caller.
#include "CImageList.h"
#include "CListCtrl.h"
#include "TestWindows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

class ListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HWND list = CreateChildWindow(m_hostWindow, WC_LISTVIEWA, 1000, LVS_REPORT | WS_BORDER, {10, 10, 390, 250});
        ASSERT_TRUE(m_list.SubclassWindow(list));
        m_list.InsertColumn(0, "Path", LVCFMT_LEFT, 300);
    }

    // Declared first, so the parent window outlives the list object attached to its child.
    HostWindow m_hostWindow;
    CListCtrl m_list;
};

TEST_F(ListCtrlTest, ItemTextComesBackWholeWhateverItsLength)
{
    // Lengths next to 256 and 512 catch a buffer that is one character short when it has to grow;
    // 0 covers the empty text.
    for (size_t length : {0u, 1u, 255u, 256u, 257u, 511u, 512u, 1000u, 5000u}) {
        SCOPED_TRACE(length);
        std::string path = "C:\\" + std::string(length, 'd');
        // Cuts off what the prefix added: length 1 leaves "C", and 255 leaves "C:\" with 252
        // letters.
        path.resize(length);
        m_list.DeleteAllItems();
        ASSERT_EQ(m_list.InsertItem(0, path.c_str()), 0);

        CString text = m_list.GetItemText(0, 0);

        EXPECT_EQ(text.GetLength(), static_cast<int>(length));
        EXPECT_EQ(std::string(text), path);
    }
}

TEST_F(ListCtrlTest, TextCutToASmallBufferIsEndedInsideItAndCounted)
{
    m_list.InsertItem(0, "abcdefghijklmnopqrst");
    char buffer[16];
    memset(buffer, '#', sizeof buffer);

    // The limit of 10 includes the terminating null: nine characters, "a" to "i", then the null at
    // index 9. Bytes 10 to 15 must keep their filling.
    int length = m_list.GetItemText(0, 0, buffer, 10);

    EXPECT_EQ(length, 9);
    EXPECT_STREQ(buffer, "abcdefghi");
    EXPECT_EQ(std::string(buffer + 10, 6), "######");
}

TEST_F(ListCtrlTest, DragImageBelongsToTheCallerAndHoldsTheRow)
{
    m_list.InsertItem(0, "C:\\pictures\\a.jpg");
    POINT origin = {};

    // The caller has to delete the returned list, which the unique_ptr does even when an assertion
    // leaves the test early.
    std::unique_ptr<CImageList> image(m_list.CreateDragImage(0, &origin));

    ASSERT_NE(image, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(*image), 1);
    IMAGEINFO info = {};
    EXPECT_TRUE(image->GetImageInfo(0, &info));
    EXPECT_GT(info.rcImage.right - info.rcImage.left, 0);
}

}  // namespace
