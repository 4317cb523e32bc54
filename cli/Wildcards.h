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
    std::vector<std::string> paths;  // the pattern's folder joined to each name, in Explorer's order
    int unnamedFiles = 0;            // matches whose names the process code page cannot hold
};

// The pictures (IsPictureName) whose names match the last part of pattern. The system's search
// also matches a pattern against 8.3 short names ("*.jpe" finds "photo.jpeg" as PHOTO~1.JPE): each
// long name is matched again here, and only what it matches is taken.
PatternMatches FilesMatching(const std::string& pattern);

// Whether name matches pattern as a user means it: * any run of characters, ? any one, letters in
// any case, and "*.*" everything (a dot there does not ask for one in the name).
bool NameMatchesPattern(const std::wstring& name, const std::wstring& pattern);
