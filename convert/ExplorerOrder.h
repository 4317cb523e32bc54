// The order in which Explorer shows names: case ignored, runs of digits compared by value (page2
// before page10). The window's Sort Files and the command line's folders share it.
#pragma once
#include <string>
#include <vector>

// <0, 0 or >0. Paths are compared folder by folder, then by name, so that a folder's files stay
// together. Names Explorer holds equal (a.jpg, A.JPG) are told apart by their UTF-16 code units, so
// the order never depends on where the names started.
int CompareExplorerOrder(const char* left, const char* right);

// The indexes of paths in that order: the first is the index of the path that comes first. Paths that
// compare equal keep their given order.
std::vector<size_t> ExplorerOrderOf(const std::vector<std::string>& paths);
// Sorts 8-bit paths in the process code page into that order.
void SortExplorerOrder(std::vector<std::string>& paths);
