// The new order of rows for a move of the selected ones.
#include "RowMoves.h"

#include <algorithm>
#include <utility>

std::vector<int> PlanRowMove(const std::vector<bool>& selected, RowMove move)
{
    const int count = static_cast<int>(selected.size());
    std::vector<int> order(selected.size());
    for (int i = 0; i < count; ++i)
        order[i] = i;
    auto isSelected = [&selected](int row) { return selected[row]; };

    switch (move) {
    case RowMove::Up:
        // A row passes the one above it only when that one stays: a block at the top stays whole.
        for (int i = 1; i < count; ++i) {
            if (selected[order[i]] && !selected[order[i - 1]])
                std::swap(order[i], order[i - 1]);
        }
        break;
    case RowMove::Down:
        for (int i = count - 2; i >= 0; --i) {
            if (selected[order[i]] && !selected[order[i + 1]])
                std::swap(order[i], order[i + 1]);
        }
        break;
    case RowMove::ToTop:
        std::stable_partition(order.begin(), order.end(), isSelected);
        break;
    case RowMove::ToBottom:
        std::stable_partition(order.begin(), order.end(), [&](int row) { return !isSelected(row); });
        break;
    }
    return order;
}
