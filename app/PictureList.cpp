// The pictures in page order, their edits, and the undo history as whole states of the rows: a
// step is cheap (a few bytes a row) and undoing it cannot drift from what was done.
#include "PictureList.h"

#include "ExplorerOrder.h"
#include "PathParts.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <unordered_set>

namespace {

// A path as the file system compares it here: letters of any case alike.
std::string FoldedPath(std::string path)
{
    // Folds byte by byte. The cast to unsigned char is needed because tolower is undefined for
    // negative values other than EOF.
    for (char& c : path)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return path;
}

// Makes a selection fit for the edits: ascending, without duplicates, only rows that exist. {5, 2,
// 2, -1} in a list of 4 gives {2}. Remove and MoveTo rely on the order, as they walk the list and
// the selection side by side.
std::vector<int> Sorted(std::vector<int> rows, int count)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [count](int row) { return row < 0 || row >= count; }),
               rows.end());
    return rows;
}

std::vector<int> Range(int first, int count)
{
    std::vector<int> rows(static_cast<size_t>(count));
    std::iota(rows.begin(), rows.end(), first);
    return rows;
}

}  // namespace

void SplitPicturePath(const std::string& path, std::string* folder, std::string* name)
{
    PathParts parts = SplitPath(path);
    *folder = std::move(parts.folder);
    *name = std::move(parts.name);
}

// The pointer stays valid through later edits: a map does not move its entries, and no edit erases
// one.
PictureInfo* PictureList::FindInfo(PictureId id)
{
    auto found = m_infos.find(id);
    return found == m_infos.end() ? nullptr : &found->second;
}

std::vector<std::string> PictureList::Paths() const
{
    std::vector<std::string> paths;
    paths.reserve(m_rows.size());
    for (const PictureRow& row : m_rows)
        paths.push_back(m_infos.at(row.id).path);
    return paths;
}

std::vector<int> PictureList::Turns() const
{
    std::vector<int> turns;
    turns.reserve(m_rows.size());
    for (const PictureRow& row : m_rows)
        turns.push_back(row.turn);
    return turns;
}

unsigned long long PictureList::TotalBytes() const
{
    unsigned long long total = 0;
    for (const PictureRow& row : m_rows)
        total += m_infos.at(row.id).size;
    return total;
}

// Each entry of paths counts by itself: a listed path given twice adds 2, and one given twice but
// not listed adds 0.
int PictureList::CountPresent(const std::vector<std::string>& paths) const
{
    // Once a row, not once a row for each path: 2,000 photos added to 2,000 were 4 million compares.
    std::unordered_set<std::string> listed;
    listed.reserve(m_rows.size());
    for (const PictureRow& row : m_rows)
        listed.insert(FoldedPath(m_infos.at(row.id).path));
    return static_cast<int>(std::count_if(paths.begin(), paths.end(),
                                          [&](const std::string& path) { return listed.count(FoldedPath(path)) > 0; }));
}

int PictureList::CountRefused() const
{
    return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(), [this](const PictureRow& row) {
        return m_infos.at(row.id).check == PictureCheck::Refused;
    }));
}

// The edits all end here: they build the new rows as a copy, and this alone stores the step and
// puts them in place. When nothing changed, no step is kept, the steps to redo survive, and
// selectBefore comes back as the selection.
std::vector<int> PictureList::Record(std::vector<PictureRow> after, std::vector<int> selectBefore,
                                     std::vector<int> selectAfter)
{
    if (after == m_rows)
        return selectBefore;
    // Drops the undone steps, which no longer follow from the present rows. With 5 steps and 2
    // undone, m_done is 3: the new step becomes the fourth and there is nothing left to redo.
    m_history.resize(m_done);
    m_history.push_back({m_rows, after, std::move(selectBefore), selectAfter});
    // Only one step was added, so forgetting one is enough: 201 become 200, and m_done is set from
    // the size afterwards.
    if (m_history.size() > kMostSteps)
        m_history.erase(m_history.begin());
    m_done = m_history.size();
    m_rows = std::move(after);
    return selectAfter;
}

// Every picture gets a new id, even one whose path is listed already, and ids are not reused, so a
// late result cannot land on another picture. name and folder are worked out from path, whatever
// the caller put there. Two pictures added at 1 come back selected as rows 1 and 2.
std::vector<int> PictureList::Add(int at, const std::vector<PictureInfo>& pictures)
{
    at = std::max(0, std::min(at, Count()));
    std::vector<PictureRow> added;
    for (const PictureInfo& picture : pictures) {
        PictureInfo info = picture;
        SplitPicturePath(info.path, &info.folder, &info.name);
        m_infos[m_nextId] = std::move(info);
        added.push_back({m_nextId++, 0});
    }
    std::vector<PictureRow> after = m_rows;
    after.insert(after.begin() + at, added.begin(), added.end());
    return Record(std::move(after), {}, Range(at, static_cast<int>(added.size())));
}

std::vector<int> PictureList::Remove(const std::vector<int>& rows)
{
    const std::vector<int> removed = Sorted(rows, Count());
    if (removed.empty())
        return {};
    std::vector<PictureRow> after;
    // next points at the first removed row not yet passed. That takes one walk over the list, and
    // works only because removed is ascending and without duplicates.
    for (int row = 0, next = 0; row < Count(); ++row) {
        if (next < static_cast<int>(removed.size()) && removed[static_cast<size_t>(next)] == row)
            ++next;
        else
            after.push_back(m_rows[static_cast<size_t>(row)]);
    }
    // The row that takes the first removed one's place, else the last, so that Delete can go on.
    std::vector<int> select;
    // Removing rows 1 and 3 of 5 selects row 1, where old row 2 now stands. Removing row 4 of 5
    // selects row 3, the new last one.
    if (!after.empty())
        select.push_back(std::min(removed.front(), static_cast<int>(after.size()) - 1));
    return Record(std::move(after), removed, select);
}

std::vector<int> PictureList::MoveTo(const std::vector<int>& rows, int insertBefore)
{
    const std::vector<int> moving = Sorted(rows, Count());
    if (moving.empty())
        return {};
    insertBefore = std::max(0, std::min(insertBefore, Count()));
    std::vector<PictureRow> kept, moved;
    int landing = 0;  // where insertBefore is among the rows that stay
    for (int row = 0, next = 0; row < Count(); ++row) {
        // Must come before the test for a moving row, since the target may itself be moving. With
        // rows 1 and 3 of 5 moved before row 3, kept holds 0 and 2 by then, so landing is 2. The
        // result is 0, 2, 1, 3, 4, with rows 2 and 3 selected.
        if (row == insertBefore)
            landing = static_cast<int>(kept.size());
        if (next < static_cast<int>(moving.size()) && moving[static_cast<size_t>(next)] == row) {
            moved.push_back(m_rows[static_cast<size_t>(row)]);
            ++next;
        } else {
            kept.push_back(m_rows[static_cast<size_t>(row)]);
        }
    }
    // The loop stops short of Count(), so a drop at the end is settled here.
    if (insertBefore == Count())
        landing = static_cast<int>(kept.size());
    kept.insert(kept.begin() + landing, moved.begin(), moved.end());
    return Record(std::move(kept), moving, Range(landing, static_cast<int>(moved.size())));
}

std::vector<int> PictureList::Move(const std::vector<int>& rows, RowMove move)
{
    const std::vector<int> moving = Sorted(rows, Count());
    if (moving.empty())
        return {};
    std::vector<bool> selected(m_rows.size());
    for (int row : moving)
        selected[static_cast<size_t>(row)] = true;
    // order[i] is the old index of the row that goes to place i. If the plan leaves every row
    // where it was, Record sees equal rows and keeps no step.
    const std::vector<int> order = PlanRowMove(selected, move);
    std::vector<PictureRow> after;
    std::vector<int> select;
    for (size_t i = 0; i < order.size(); ++i) {
        after.push_back(m_rows[static_cast<size_t>(order[i])]);
        if (selected[static_cast<size_t>(order[i])])
            select.push_back(static_cast<int>(i));
    }
    return Record(std::move(after), moving, select);
}

namespace {

// Negative, zero or positive, as left goes before, with or after right. Zero means a tie, which
// the stable sort leaves in the order the rows already had.
int CompareBy(SortKey key, const PictureRow& leftRow, const PictureInfo& left, const PictureRow& rightRow,
              const PictureInfo& right)
{
    switch (key) {
    case SortKey::Path:
        return CompareExplorerOrder(left.path.c_str(), right.path.c_str());
    case SortKey::Name:
        return CompareExplorerOrder(left.name.c_str(), right.name.c_str());
    case SortKey::Folder:
        if (int byFolder = CompareExplorerOrder(left.folder.c_str(), right.folder.c_str()))
            return byFolder;
        return CompareExplorerOrder(left.name.c_str(), right.name.c_str());
    case SortKey::Size:
        // Compared, not subtracted: the sizes are unsigned 64-bit, and a difference would wrap or
        // be cut short in an int.
        return left.size < right.size ? -1 : left.size > right.size;
    case SortKey::Turn:
        // Turns are kept from 0 to 3, so the difference cannot overflow.
        return leftRow.turn - rightRow.turn;
    case SortKey::Check:
        // Follows the order of the enum: Waiting, Fine, Refused, Unchecked.
        return static_cast<int>(left.check) - static_cast<int>(right.check);
    }
    return 0;
}

}  // namespace

bool PictureList::IsSorted(SortKey key) const
{
    // Neighbours are enough, and equal ones pass, since a stable sort would leave them alone. A
    // list of no rows or one counts as sorted.
    for (size_t i = 1; i < m_rows.size(); ++i) {
        if (CompareBy(key, m_rows[i - 1], m_infos.at(m_rows[i - 1].id), m_rows[i], m_infos.at(m_rows[i].id)) > 0)
            return false;
    }
    return true;
}

std::vector<int> PictureList::Sort(SortKey key, bool descending, const std::vector<int>& selected)
{
    std::vector<int> order = Range(0, Count());
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const PictureRow& left = m_rows[static_cast<size_t>(a)];
        const PictureRow& right = m_rows[static_cast<size_t>(b)];
        const int compared = CompareBy(key, left, m_infos.at(left.id), right, m_infos.at(right.id));
        // Descending turns the comparison round instead of reversing the result, so that ties keep
        // their order. Sizes 5, 9, 5 for A, B, C give B, A, C; reversing the ascending order would
        // give B, C, A.
        return descending ? compared > 0 : compared < 0;
    });
    std::vector<bool> wasSelected(m_rows.size());
    for (int row : Sorted(selected, Count()))
        wasSelected[static_cast<size_t>(row)] = true;
    std::vector<PictureRow> after;
    std::vector<int> select;
    for (size_t i = 0; i < order.size(); ++i) {
        after.push_back(m_rows[static_cast<size_t>(order[i])]);
        if (wasSelected[static_cast<size_t>(order[i])])
            select.push_back(static_cast<int>(i));
    }
    return Record(std::move(after), Sorted(selected, Count()), select);
}

std::vector<int> PictureList::Turn(const std::vector<int>& rows, int quarterTurns)
{
    const std::vector<int> turning = Sorted(rows, Count());
    std::vector<PictureRow> after = m_rows;
    for (int row : turning) {
        int& turn = after[static_cast<size_t>(row)].turn;
        // In C++ the remainder of a negative number is negative: from 0, a turn of -1 gives -1,
        // then 3 after adding 4. The last % 4 brings 4 to 7 back to 0 to 3. A full turn changes
        // nothing and so records no step.
        turn = ((turn + quarterTurns) % 4 + 4) % 4;
    }
    return Record(std::move(after), turning, turning);
}

// The infos stay in m_infos, so Undo can bring the rows back with all that is known of them.
void PictureList::RemoveAll(const std::vector<int>& selected)
{
    Record({}, Sorted(selected, Count()), {});
}

// Restores which pictures are listed, their order and their turns. What a look found is kept by id
// outside the steps, so undoing an edit does not lose it.
std::vector<int> PictureList::Undo()
{
    if (!CanUndo())
        return {};
    const Step& step = m_history[--m_done];
    m_rows = step.before;
    return step.selectBefore;
}

std::vector<int> PictureList::Redo()
{
    if (!CanRedo())
        return {};
    // m_done counts the steps in effect, so it is also the index of the first undone one. Undo
    // lowers it before reading and Redo raises it after, so both reach the same step.
    const Step& step = m_history[m_done++];
    m_rows = step.after;
    return step.selectAfter;
}
