// Wildcards in quillbay-cli's arguments, expanded by the program itself: cmd.exe hands them over
// as typed.
#pragma once
#include <string>
#include <vector>

// Whether the last part of path holds * or ?; a \\?\ prefix does not count.
bool HasWildcard(const std::string& path);
// Whether a part before the last holds one, which is not expanded.
bool HasWildcardInFolder(const std::string& path);

struct PatternMatches {
    bool listed = false;             // false: the pattern's folder could not be read
    std::vector<std::string> paths;  // the folder part as given + the name, in Explorer's order
    int unnamedFiles = 0;            // matches whose names the process code page cannot hold
};

// The files (not folders) whose names match the last part of pattern, as the system matches it.
PatternMatches FilesMatching(const std::string& pattern);
