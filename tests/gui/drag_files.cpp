// Drops files on the window at a screen point from a process of its own, as Explorer does: through
// OLE's drag loop, coming in from the side and resting over the point for the given time, so that a
// screenshot can catch the insertion mark, then letting go. Allows a copy, a move or a link, and
// prints the effect the window chose: copy, link, move or none.
//
//   drag_files.exe X Y REST_MS PATH...
#include "FileDrag.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: drag_files X Y REST_MS PATH...\n");
        return 2;
    }
    const POINT at = {std::atoi(argv[1]), std::atoi(argv[2])};
    const DWORD rest = static_cast<DWORD>(std::atoi(argv[3]));
    std::vector<std::string> paths(argv + 4, argv + argc);
    if (FAILED(OleInitialize(nullptr)))
        return 1;
    FileNamesData data(paths);
    ScriptedHand hand({{{at.x - 60, at.y}, 300, nullptr}, {at, rest, nullptr}});
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result = DoDragDrop(&data, &hand, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect);
    OleUninitialize();
    if (result != DRAGDROP_S_DROP)
        std::printf("none\n");
    else
        std::printf("%s\n", effect == DROPEFFECT_COPY ? "copy" : effect == DROPEFFECT_LINK ? "link"
                            : effect == DROPEFFECT_MOVE ? "move" : "none");
    return 0;
}
