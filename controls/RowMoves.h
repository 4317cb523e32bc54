// Where the selected rows go when they are moved by one step or to an end, as a new order of rows.
#pragma once
#include <vector>

enum class RowMove { Up, Down, ToTop, ToBottom };

// order[i] is the row that comes to index i. Selected rows keep their order among themselves; a
// selected row already against the edge stays, and holds back the selected rows behind it.
std::vector<int> PlanRowMove(const std::vector<bool>& selected, RowMove move);
