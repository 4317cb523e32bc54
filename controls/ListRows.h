// Rows of a list view rewritten in a new order, each with everything it carries: every column's
// text, its image, item data and state (selection and focus travel with the row).
#pragma once
#include <vector>

class CListCtrl;

// order[i] is the row that comes to index i; its size is the list's row count. Only the rows that
// change place are rewritten.
void ReorderRows(CListCtrl& list, const std::vector<int>& order);
