// The pictures of the window, in page order: the one copy of their paths and of what is known of
// them, with every edit undoable. The list view only shows it; the job is taken from it.
#pragma once
#include "RowMoves.h"

#include <map>
#include <string>
#include <vector>

// Stable for as long as the window lives: thumbnails and late verdicts find their picture by it
// whatever edits moved it meanwhile.
using PictureId = unsigned;

// What the early look at a picture found: the engine still checks every picture it copies.
// Unchecked: not looked at early (too large to read ahead); the run decides.
enum class PictureCheck { Waiting, Fine, Refused, Unchecked };

struct PictureInfo {
    std::string path;  // as added, whole: never read back from a control
    std::string name;  // the part after the last separator
    std::string folder;
    unsigned long long size = 0;
    bool sizeKnown = false;
    std::string kind;  // "JPEG"...; empty until the picture is looked at
    int pages = 0;     // 0 until the picture is looked at
    PictureCheck check = PictureCheck::Waiting;
    std::string reason;  // why the engine would refuse it, in a few words
    std::string detail;  // the same, naming the file and saying what to do
    int orientation = 1;        // the camera's, from the look
    bool hasThumbnail = false;  // the look made one (the cache may have dropped it since)
};

// One place in the list: which picture, and how far the user turned it, in quarter turns clockwise
// (0 to 3), on top of what its camera recorded.
struct PictureRow {
    PictureId id = 0;
    int turn = 0;
    bool operator==(const PictureRow& other) const { return id == other.id && turn == other.turn; }
};

// The columns a sort may follow.
enum class SortKey { Path, Name, Folder, Size, Turn, Check };

class PictureList {
public:
    int Count() const { return static_cast<int>(m_rows.size()); }
    const PictureRow& Row(int index) const { return m_rows[static_cast<size_t>(index)]; }
    const PictureInfo& Info(int index) const { return m_infos.at(Row(index).id); }
    // The info of any picture the list or its history names; null for an id never given.
    PictureInfo* FindInfo(PictureId id);
    std::vector<std::string> Paths() const;
    std::vector<int> Turns() const;
    unsigned long long TotalBytes() const;
    // How many of paths are in the list already (case ignored, as the file system does).
    int CountPresent(const std::vector<std::string>& paths) const;
    int CountRefused() const;

    // Each edit is one step of undo and returns the rows to select after it. An edit that changes
    // nothing (an empty selection, a move against the edge) records no step.
    // at: the index the first new picture takes, clamped to the list.
    std::vector<int> Add(int at, const std::vector<PictureInfo>& pictures);
    std::vector<int> Remove(const std::vector<int>& rows);
    // The rows, in their order, land before the row that is at insertBefore now (Count(): the end).
    std::vector<int> MoveTo(const std::vector<int>& rows, int insertBefore);
    std::vector<int> Move(const std::vector<int>& rows, RowMove move);
    // Ascending, or descending; rows equal by the key keep their order. selected come back where
    // they went.
    std::vector<int> Sort(SortKey key, bool descending, const std::vector<int>& selected);
    // quarterTurns: 1 turns right, -1 left.
    std::vector<int> Turn(const std::vector<int>& rows, int quarterTurns);
    // The rows to select on undo: selected.
    // True when an ascending sort by key would change nothing.
    bool IsSorted(SortKey key) const;
    void RemoveAll(const std::vector<int>& selected);

    bool CanUndo() const { return m_done > 0; }
    bool CanRedo() const { return m_done < m_history.size(); }
    // The rows to select afterwards: the ones the step touched.
    std::vector<int> Undo();
    std::vector<int> Redo();

    // Past this many steps the oldest is forgotten.
    static constexpr size_t kMostSteps = 200;

private:
    struct Step {
        std::vector<PictureRow> before, after;
        std::vector<int> selectBefore, selectAfter;
    };
    std::vector<int> Record(std::vector<PictureRow> after, std::vector<int> selectBefore, std::vector<int> selectAfter);

    std::vector<PictureRow> m_rows;
    std::map<PictureId, PictureInfo> m_infos;  // kept while any step may bring its picture back
    PictureId m_nextId = 1;
    std::vector<Step> m_history;
    size_t m_done = 0;  // the steps of m_history in effect
};

// "Name.jpg" and "C:\Folder" from "C:\Folder\Name.jpg"; a root keeps its separator ("C:\").
void SplitPicturePath(const std::string& path, std::string* folder, std::string* name);
