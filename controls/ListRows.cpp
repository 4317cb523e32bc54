// Rewriting a list's rows in a new order.
#include "ListRows.h"

#include "CListCtrl.h"

namespace {

// Focus, selection, cut and drop highlight, the overlay and the state image.
const UINT kRowStates = 0xFF0F;

// One row copied out of the list, so that it outlives the row being overwritten; item's mask
// leaves the text to texts.
struct RowContents {
    std::vector<CString> texts;
    LVITEM item;
};

int ColumnCount(const CListCtrl& list)
{
    // Without a header the row's one text still counts as a column.
    HWND header = list.GetHeaderCtrl();
    return header ? Header_GetItemCount(header) : 1;
}

RowContents ReadRow(const CListCtrl& list, int row, int columns)
{
    RowContents contents;
    for (int column = 0; column < columns; ++column)
        contents.texts.push_back(list.GetItemText(row, column));
    contents.item = {};
    contents.item.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    contents.item.iItem = row;
    // Also used when writing: a state the moved row lacks is cleared at its new place.
    contents.item.stateMask = kRowStates;
    list.GetItem(&contents.item);
    return contents;
}

void WriteRow(CListCtrl& list, int row, RowContents& contents)
{
    for (int column = 0; column < static_cast<int>(contents.texts.size()); ++column)
        list.SetItemText(row, column, contents.texts[column]);
    contents.item.iItem = row;
    list.SetItem(&contents.item);
}

}  // namespace

// order must hold each index once; then the rows between the trimmed ends trade places only among
// themselves. {0, 2, 1, 3} leaves rows 1 to 2, and row 1 takes rows[2 - 1].
void ReorderRows(CListCtrl& list, const std::vector<int>& order)
{
    int first = 0;
    int last = static_cast<int>(order.size()) - 1;
    while (first <= last && order[first] == first)
        ++first;
    while (last >= first && order[last] == last)
        --last;
    if (first > last)
        return;

    const int columns = ColumnCount(list);
    std::vector<RowContents> rows;
    // All are read before the first write, which would destroy a row still to be moved.
    for (int row = first; row <= last; ++row)
        rows.push_back(ReadRow(list, row, columns));
    for (int row = first; row <= last; ++row)
        WriteRow(list, row, rows[order[row] - first]);
}
