// A path's folder and name: the one place that splits a path and joins it back.
#pragma once
#include <string>

struct PathParts {
    // Keeps its last separator only where it is a root ("C:\", "\", "\\?\C:\"), and is a bare
    // drive for a drive-relative path ("D:" of "D:out.pdf"); empty for a bare name.
    std::string folder;
    // Empty when the path ends in a separator.
    std::string name;
};

// Splits at the last '\' or '/' (only '\' after a \\?\ prefix, where '/' is no separator) or after a
// drive's colon, reading the bytes in the process's code page.
PathParts SplitPath(const std::string& path);
// The same for bytes in another code page: a double-byte character's second byte may have the
// value of '\'.
PathParts SplitPath(const std::string& path, unsigned codePage);

// The folder and the name as one path, with a separator between them where the folder needs one.
std::string JoinPath(const std::string& folder, const std::string& name);
