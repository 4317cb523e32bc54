// What the main window shows, derived in one place from the list, the selection and the run: every
// command's enabled state and the texts that follow from them. No window is touched here.
#pragma once
#include "PageOptions.h"

#include <string>
#include <vector>

enum class ListView { Details, Pictures };
enum class RunState { Idle, Running, Stopping };

struct WindowFacts {
    int rows = 0;
    int selected = 0;
    RunState run = RunState::Idle;
    bool canUndo = false;
    bool canRedo = false;
};

struct CommandState {
    int id;  // a button's or a menu item's
    bool enabled;
};

struct WindowState {
    std::vector<CommandState> commands;
    const char* convertLabel;
    bool listEditable;  // drags, moves, removals and drops
};

WindowState DeriveWindowState(const WindowFacts& facts);
// Whether the command is on in that state; false for an id the state does not name.
bool IsEnabled(const WindowState& state, int id);

// The page choice in a few words, for the line beside Page Options: "A4, 15 mm margin", and
// whether the PDF is made smaller: "...; smaller for e-mail (1600 px)".
std::string PageChoiceText(const PageOptions& options);

// The status line while no run speaks: the pictures and their size, what the last addition passed
// over or found twice, and how many the engine would refuse.
struct ListFacts {
    int count = 0;
    unsigned long long bytes = 0;
    int refused = 0;
    std::string addNote;  // empty, or a sentence without its full stop
};
std::string ListStatusText(const ListFacts& facts);
