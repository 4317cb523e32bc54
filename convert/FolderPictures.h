// The pictures of one folder, as the window and the command line add a folder they are given.
#pragma once
#include <string>
#include <vector>

struct FolderPictures {
    bool listed = false;              // false: the folder could not be read (missing, no access)
    std::vector<std::string> paths;   // folder + "\" + name, in Explorer's order
    int unnamedFiles = 0;             // pictures whose names the process code page cannot hold
};

// The files directly in folder (not in its subfolders) whose names are pictures' (IsPictureName). Any name and any length: the folder is read through the wide calls.
FolderPictures ListFolderPictures(const char* folder);
