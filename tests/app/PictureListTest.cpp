// The picture list's edits and their undo, with no window: each edit from a list of six, the rows it
// leaves and selects, and that undo brings back exactly the list before and redo the one after.
#include "PictureList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Pictures named by one letter each, in C:\p; sizes 10, 20, 30... in the letters' order.
PictureList ListOf(const std::string& letters)
{
    std::vector<PictureInfo> pictures;
    for (char letter : letters) {
        PictureInfo info;
        info.path = std::string("C:\\p\\") + letter + ".jpg";
        // The letter a gives 10, b 20 and c 30, so sorting by size yields the same order as
        // sorting by name.
        info.size = 10ull * static_cast<unsigned>(letter - 'a' + 1);
        info.sizeKnown = true;
        pictures.push_back(info);
    }
    PictureList list;
    // The pictures go in through Add, so the list returned already holds one step that can be
    // undone.
    list.Add(0, pictures);
    return list;
}

// "abc" with turns shown after a letter: "ab1c3" is b turned once, c three times.
std::string Shown(const PictureList& list)
{
    std::string text;
    for (int i = 0; i < list.Count(); ++i) {
        text += list.Info(i).name[0];
        if (list.Row(i).turn != 0)
            text += static_cast<char>('0' + list.Row(i).turn);
    }
    return text;
}

struct EditCase {
    const char* what;
    std::function<std::vector<int>(PictureList&)> edit;
    const char* after;
    std::vector<int> selected;
};

std::vector<PictureInfo> NewPictures(const std::vector<std::string>& paths)
{
    std::vector<PictureInfo> pictures;
    for (const std::string& path : paths) {
        PictureInfo info;
        info.path = path;
        pictures.push_back(info);
    }
    return pictures;
}

// Each edit returns the rows to select, numbered as they are after it. A drop point counts gaps in
// the list before the move: MoveTo({0, 2}, 4) aims between d and e, and once a and c are taken out
// that gap is 2, giving bdacef with rows 2 and 3 selected. A removal selects the row that now
// stands where the first removed one was, or the new last row if there is none. Turns wrap round,
// so one to the left from 0 is 3.
const EditCase kEdits[] = {
    {"add in the middle", [](PictureList& l) { return l.Add(2, NewPictures({"C:\\q\\x.jpg", "C:\\q\\y.jpg"})); },
     "abxycdef", {2, 3}},
    {"add past the end goes to the end", [](PictureList& l) { return l.Add(99, NewPictures({"x.jpg"})); },
     "abcdefx", {6}},
    {"remove some", [](PictureList& l) { return l.Remove({1, 3}); }, "acef", {1}},
    {"remove the last rows selects the new last", [](PictureList& l) { return l.Remove({4, 5}); }, "abcd", {3}},
    {"move to a drop point below", [](PictureList& l) { return l.MoveTo({0, 2}, 4); }, "bdacef", {2, 3}},
    {"move to a drop point above", [](PictureList& l) { return l.MoveTo({4, 5}, 1); }, "aefbcd", {1, 2}},
    {"move to the end", [](PictureList& l) { return l.MoveTo({1}, 6); }, "acdefb", {5}},
    {"move up", [](PictureList& l) { return l.Move({2, 4}, RowMove::Up); }, "acbedf", {1, 3}},
    {"move down", [](PictureList& l) { return l.Move({0, 1}, RowMove::Down); }, "cabdef", {1, 2}},
    {"move to the top", [](PictureList& l) { return l.Move({3, 5}, RowMove::ToTop); }, "dfabce", {0, 1}},
    {"move to the bottom", [](PictureList& l) { return l.Move({0}, RowMove::ToBottom); }, "bcdefa", {5}},
    {"sort descending", [](PictureList& l) { return l.Sort(SortKey::Name, true, {0}); }, "fedcba", {5}},
    {"sort by size descending", [](PictureList& l) { return l.Sort(SortKey::Size, true, {}); }, "fedcba", {}},
    {"turn right", [](PictureList& l) { return l.Turn({1, 2}, 1); }, "ab1c1def", {1, 2}},
    {"turn left", [](PictureList& l) { return l.Turn({0}, -1); }, "a3bcdef", {0}},
    {"remove all", [](PictureList& l) { l.RemoveAll({2}); return std::vector<int>(); }, "", {}},
};

TEST(PictureList, EachEditLeavesItsRowsAndSelectionAndUndoesAndRedoesExactly)
{
    for (const EditCase& c : kEdits) {
        PictureList list = ListOf("abcdef");
        // The ids are kept from before the edit, since letters alone could not tell a row brought
        // back from a new row for the same picture.
        const std::vector<PictureRow> before = [&] {
            std::vector<PictureRow> rows;
            for (int i = 0; i < list.Count(); ++i)
                rows.push_back(list.Row(i));
            return rows;
        }();
        EXPECT_EQ(c.edit(list), c.selected) << c.what;
        EXPECT_EQ(Shown(list), c.after) << c.what;
        ASSERT_TRUE(list.CanUndo()) << c.what;
        list.Undo();
        EXPECT_EQ(Shown(list), "abcdef") << c.what;
        for (int i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list.Row(i).id, before[static_cast<size_t>(i)].id) << c.what;
        EXPECT_TRUE(list.CanRedo()) << c.what;
        list.Redo();
        EXPECT_EQ(Shown(list), c.after) << c.what;
    }
}

TEST(PictureList, EditsThatChangeNothingRecordNoStep)
{
    PictureList list = ListOf("abc");
    // Undoing the addition empties the list and redoing it brings the three rows back, which
    // leaves it as the one step the cases below are measured against.
    list.Undo();  // the first addition
    ASSERT_EQ(list.Count(), 0);
    list.Redo();
    // Drop point 2 lies directly under row 1, so that row stays where it is. Rows 7 and -1 are
    // outside the list, and four turns make a full round.
    const struct {
        const char* what;
        std::function<void(PictureList&)> edit;
    } nothing[] = {
        {"remove nothing", [](PictureList& l) { l.Remove({}); }},
        {"remove rows that are not there", [](PictureList& l) { l.Remove({7, -1}); }},
        {"move the top row up", [](PictureList& l) { l.Move({0}, RowMove::Up); }},
        {"drop a row where it is", [](PictureList& l) { l.MoveTo({1}, 2); }},
        {"sort a sorted list", [](PictureList& l) { l.Sort(SortKey::Path, false, {}); }},
        {"turn nothing", [](PictureList& l) { l.Turn({}, 1); }},
        {"turn a full round", [](PictureList& l) { l.Turn({0}, 4); }},
    };
    for (const auto& c : nothing) {
        c.edit(list);
        EXPECT_EQ(Shown(list), "abc") << c.what;
        // Had the edit recorded a step, this would take back that step and leave three rows
        // instead of none. The Redo below restores the list, which the cases share.
        list.Undo();
        EXPECT_EQ(list.Count(), 0) << c.what << ": undo takes back the addition, the only step";
        list.Redo();
    }
}

TEST(PictureList, AStepUndoneIsForgottenByTheNextEditAndTheHistoryIsBounded)
{
    PictureList list = ListOf("abc");
    list.Remove({0});
    list.Undo();
    list.Turn({2}, 1);
    EXPECT_FALSE(list.CanRedo());
    EXPECT_EQ(Shown(list), "abc1");

    // Ten turns more than the history holds, on top of the steps above. Each turn counts, even the
    // fourth that brings the picture upright again, so the oldest steps must have been dropped for
    // the count below to be exactly kMostSteps.
    for (size_t i = 0; i < PictureList::kMostSteps + 10; ++i)
        list.Turn({0}, 1);
    size_t undone = 0;
    while (list.CanUndo()) {
        list.Undo();
        ++undone;
    }
    EXPECT_EQ(undone, PictureList::kMostSteps);
}

TEST(PictureList, UndoingARemovalBringsBackThePictureWithWhatWasLearntOfIt)
{
    PictureList list = ListOf("ab");
    // The id is taken while the row is there; it still finds the picture's info after the row has
    // gone, when a row number no longer could.
    const PictureId b = list.Row(1).id;
    list.Remove({1});
    // A verdict that arrives after the row went is kept for its return.
    PictureInfo* info = list.FindInfo(b);
    ASSERT_NE(info, nullptr);
    info->check = PictureCheck::Refused;
    info->reason = "not a picture";
    // Undo brings back the row but not an older copy of its info, so the verdict written in
    // between stands.
    list.Undo();
    EXPECT_EQ(list.Info(1).check, PictureCheck::Refused);
    EXPECT_EQ(list.CountRefused(), 1);
    EXPECT_EQ(list.FindInfo(12345), nullptr);
}

TEST(PictureList, PathsAreKeptWholeAndSplitOnce)
{
    // 300 bytes of CJK letters in the folder and the name: nothing in the model cuts them.
    std::string folder = "C:\\";
    // The folder starts at 3 bytes and grows by 6 until it has 201; the separator adds 1 and the
    // name 104, which makes 306.
    while (folder.size() < 200)
        folder += "\xE5\x86\x99\xE7\x9C\x9F";
    const std::string name = "\xE5\x86\x99\xE7\x9C\x9F\xF0\x9F\x93\xB7" + std::string(90, 'n') + ".jpg";
    const std::string path = folder + "\\" + name;
    ASSERT_GT(path.size(), 300u);

    PictureList list = ListOf("ab");
    list.Add(1, NewPictures({path}));
    list.Move({1}, RowMove::ToBottom);
    list.Sort(SortKey::Name, true, {});
    list.MoveTo({0}, 3);
    list.Turn({2}, 1);
    list.Undo();
    list.Redo();
    const std::vector<std::string> paths = list.Paths();
    ASSERT_EQ(std::count(paths.begin(), paths.end(), path), 1);
    // Where the sort puts this name is not assumed, so the row is looked up by its path.
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Info(i).path == path) {
            EXPECT_EQ(list.Info(i).folder, folder);
            EXPECT_EQ(list.Info(i).name, name);
        }
    }
}

TEST(PictureList, SplitsPathsAtTheLastSeparatorAndKeepsARootsSeparator)
{
    // A root keeps its separator because "C:" alone means the drive's current folder, not its
    // root. A bare name has an empty folder, and a forward slash separates too.
    const struct {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"C:\\a\\b.jpg", "C:\\a", "b.jpg"},
        {"C:\\b.jpg", "C:\\", "b.jpg"},
        {"\\\\server\\share\\b.jpg", "\\\\server\\share", "b.jpg"},
        {"b.jpg", "", "b.jpg"},
        {"C:/a/b.jpg", "C:/a", "b.jpg"},
    };
    for (const auto& c : cases) {
        std::string folder, name;
        SplitPicturePath(c.path, &folder, &name);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

TEST(PictureList, CountsPathsAlreadyPresentIgnoringCase)
{
    PictureList list = ListOf("ab");
    // The first and third are in the list, the first differing only in case; z.jpg is not, which
    // makes 2.
    EXPECT_EQ(list.CountPresent({"c:\\P\\A.JPG", "C:\\p\\z.jpg", "C:\\p\\b.jpg"}), 2);
    EXPECT_TRUE(list.IsSorted(SortKey::Path));
    list.Sort(SortKey::Path, true, {});
    // IsSorted asks about ascending order, so the list just sorted descending does not count as
    // sorted.
    EXPECT_FALSE(list.IsSorted(SortKey::Path));
}

}  // namespace
