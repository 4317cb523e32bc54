// quillbay-cli's inputs turned into the pictures of the job.
#include "CliInputs.h"

#include "ExplorerOrder.h"
#include "FolderPictures.h"
#include "PictureNames.h"
#include "SystemPath.h"
#include "Wildcards.h"

#include <windows.h>

namespace {

// Expands each input in turn into picture paths, by its kind: a pattern, a folder or a single
// file. One InputExpander gathers paths, warnings and the error in m_result, and the first input
// that fails ends the loop. Finish must come last, since it does the sorting and derives ok from
// whether an error was stored. Duplicates are kept, so a file named twice appears twice.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string UnnamedWarning(int count, const std::string& where)
{
    return std::to_string(count) + " file(s) in " + Quoted(where) +
           " left out: their names cannot be written in this system's code page";
}

class InputExpander {
public:
    bool Add(const std::string& input)
    {
        // Tested first, so that a wildcard in a folder gets its own message and never reaches
        // AddPattern.
        if (HasWildcardInFolder(input))
            return Fail(Quoted(input) + ": wildcards are expanded in the file name only, not in folders");
        if (HasWildcard(input))
            return AddPattern(input);
        DWORD attributes = PathAttributes(input.c_str());
        // Must come before the folder test: INVALID_FILE_ATTRIBUTES has all bits set, so a missing
        // file would otherwise pass for a folder.
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return Fail(Quoted(input) + " was not found: check the name, or quote a name with spaces");
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return AddFolder(input);
        m_result.paths.push_back(input);
        return true;
    }

    ExpandedInputs Finish(bool sort)
    {
        if (sort)
            SortExplorerOrder(m_result.paths);
        m_result.ok = m_result.error.empty();
        return m_result;
    }

private:
    bool AddPattern(const std::string& pattern)
    {
        PatternMatches matches = FilesMatching(pattern);
        if (!matches.listed)
            return Fail("the folder of " + Quoted(pattern) + " could not be read: check that it exists");
        // Added before the empty check, so when no matching name could be kept the warning still
        // goes out beside the error.
        if (matches.unnamedFiles > 0)
            m_result.warnings.push_back(UnnamedWarning(matches.unnamedFiles, pattern));
        if (matches.paths.empty())
            return Fail("no picture matches " + Quoted(pattern) + " (pictures end in " + PictureExtensionsText() + ")");
        Append(matches.paths);
        return true;
    }

    bool AddFolder(const std::string& folder)
    {
        FolderPictures pictures = ListFolderPictures(folder.c_str());
        if (!pictures.listed)
            return Fail("the folder " + Quoted(folder) + " could not be read: check that you may open it");
        if (pictures.unnamedFiles > 0)
            m_result.warnings.push_back(UnnamedWarning(pictures.unnamedFiles, folder));
        if (pictures.paths.empty())
            return Fail("the folder " + Quoted(folder) + " holds no pictures (" + PictureExtensionsText() + ")");
        Append(pictures.paths);
        return true;
    }

    void Append(const std::vector<std::string>& paths)
    {
        m_result.paths.insert(m_result.paths.end(), paths.begin(), paths.end());
    }

    // Returns false so that callers can store the error and give up in one statement.
    bool Fail(const std::string& error)
    {
        m_result.error = error;
        return false;
    }

    ExpandedInputs m_result;
};

}  // namespace

ExpandedInputs ExpandInputs(const std::vector<std::string>& inputs, bool sort)
{
    InputExpander expander;
    for (const std::string& input : inputs) {
        // Paths and warnings from the inputs before the failing one stay in the result; ok tells
        // the caller whether the paths may be used.
        if (!expander.Add(input))
            break;
    }
    return expander.Finish(sort);
}
