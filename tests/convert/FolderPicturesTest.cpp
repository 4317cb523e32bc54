// A folder's pictures: which names are taken, their order, subfolders left out, names beyond ASCII
// and paths past MAX_PATH, and folders that are not there.
#include "FolderPictures.h"
#include "SystemPath.h"
#include "TempDir.h"
#include "WideFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

std::string Narrow(const wchar_t* name)
{
    return NarrowFromWide(name);
}

TEST(FolderPictures, TakesPicturesOnlyInExplorersOrder)
{
    TempDir dir;
    for (const char* name : {"page10.jpg", "page2.JPG", "Cover.jpeg", "notes.txt", "photo.jpg.txt", "noext",
                             "clip.jpe", "shot.JPEG", "scan.PNG", "fax.tif", "icon.gif", "old.dib",
                             "drawing.png.bak", "jpg"})
        ASSERT_TRUE(MakeEmptyFile(dir.Path(name))) << name;
    ASSERT_TRUE(MakeFolder(dir.Path("folder.jpg")));
    ASSERT_TRUE(MakeEmptyFile(dir.Path("folder.jpg") + "\\inside.jpg"));

    FolderPictures found = ListFolderPictures(dir.Path().c_str());

    EXPECT_TRUE(found.listed);
    EXPECT_EQ(found.unnamedFiles, 0);
    std::vector<std::string> expected;
    for (const char* name : {"clip.jpe", "Cover.jpeg", "fax.tif", "icon.gif", "old.dib", "page2.JPG", "page10.jpg",
                             "scan.PNG", "shot.JPEG"})
        expected.push_back(dir.Path(name));
    EXPECT_EQ(found.paths, expected);
}

TEST(FolderPictures, AFolderGivenWithItsSeparatorGetsNoSecond)
{
    TempDir dir;
    ASSERT_TRUE(MakeEmptyFile(dir.Path("a.jpg")));
    FolderPictures found = ListFolderPictures((dir.Path() + "\\").c_str());
    EXPECT_EQ(found.paths, std::vector<std::string>{dir.Path("a.jpg")});
}

TEST(FolderPictures, EmptyAndMissingFoldersAreToldApart)
{
    TempDir dir;
    FolderPictures empty = ListFolderPictures(dir.Path().c_str());
    EXPECT_TRUE(empty.listed);
    EXPECT_TRUE(empty.paths.empty());

    EXPECT_FALSE(ListFolderPictures(dir.Path("missing").c_str()).listed);
    ASSERT_TRUE(MakeEmptyFile(dir.Path("file.jpg")));
    EXPECT_FALSE(ListFolderPictures(dir.Path("file.jpg").c_str()).listed) << "a file is not a folder";
}

TEST(FolderPictures, FindsNamesBeyondAsciiAndPastMaxPath)
{
    TempDir dir;
    // The test runs in whatever code page the system has; a name it cannot hold would be counted,
    // not listed, so the names here are ones every code page the tests run under can hold.
    const std::string accented = Narrow(L"\u00e9t\u00e9.jpg");
    ASSERT_TRUE(MakeEmptyFile(dir.Path(accented)));

    std::string deep = dir.Path(std::string(120, 'd'));
    ASSERT_TRUE(MakeFolder(deep));
    deep += "\\" + std::string(120, 'e');
    ASSERT_TRUE(MakeFolder(deep));
    ASSERT_GT(deep.size() + 10, static_cast<size_t>(MAX_PATH));
    const std::string longName = deep + "\\" + std::string(40, 'p') + ".jpg";
    ASSERT_TRUE(MakeEmptyFile(longName));

    EXPECT_EQ(ListFolderPictures(dir.Path().c_str()).paths, std::vector<std::string>{dir.Path(accented)});
    EXPECT_EQ(ListFolderPictures(deep.c_str()).paths, std::vector<std::string>{longName});

    // TempDir's own clean-up goes through the 8-bit calls, which stop at MAX_PATH.
    DeleteFileW(SystemPath(longName.c_str()).c_str());
    RemoveDirectoryW(SystemPath(deep.c_str()).c_str());
}

}  // namespace
