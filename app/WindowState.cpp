// The main window's state from its facts: one table of commands, read top to bottom.
#include "WindowState.h"

#include "ByteSizeText.h"
#include "resource.h"

#include <cmath>
#include <cstdio>

// Turns plain facts about the list, selection and run into what the window shows, without touching
// a window or keeping state. DeriveWindowState fills a table of commands that IsEnabled then
// searches by id, so the facts must be derived anew after each change. The two text functions
// stand apart from that table and build their sentences from the page options and the list's
// counts.
WindowState DeriveWindowState(const WindowFacts& facts)
{
    const bool idle = facts.run == RunState::Idle;
    const bool any = facts.rows > 0;
    const bool selection = facts.selected > 0;
    WindowState state;
    // Moves need a row left unselected to move past: with 3 of 3 selected they are off, with 2 of
    // 3 on. Opening asks for exactly one row but not for idle, so it works during a run too.
    state.commands = {
        {IDC_ADD_FILES, idle},
        {IDC_SAVE_PDF, idle},
        {IDC_PAGE_OPTIONS, idle},
        {IDC_PROPERTIES, idle},
        {IDC_REMOVE, idle && selection},
        {IDC_MOVE_UP, idle && selection && facts.selected < facts.rows},
        {IDC_MOVE_DOWN, idle && selection && facts.selected < facts.rows},
        {IDM_MOVE_TO_TOP, idle && selection && facts.selected < facts.rows},
        {IDM_MOVE_TO_BOTTOM, idle && selection && facts.selected < facts.rows},
        {IDC_ROTATE_LEFT, idle && selection},
        {IDC_ROTATE_RIGHT, idle && selection},
        {IDM_OPEN, facts.selected == 1},
        {IDC_SORT_FILES, idle && facts.rows > 1},
        {IDC_REMOVE_ALL, idle && any},
        {IDM_UNDO, idle && facts.canUndo},
        {IDM_REDO, idle && facts.canRedo},
        {IDM_SELECT_ALL, any},
        {IDC_VIEW, true},
        // Stop is there during a run until it is asked for; Convert needs pictures.
        {IDC_CONVERT, facts.run == RunState::Running || (idle && any)},
    };
    // Indexed by RunState's value, so the labels must keep the order Idle, Running, Stopping, and
    // a new state needs its own label here.
    static const char* const kLabels[] = {"&Convert", "S&top", "Stopping..."};
    state.convertLabel = kLabels[static_cast<int>(facts.run)];
    state.listEditable = idle;
    return state;
}

bool IsEnabled(const WindowState& state, int id)
{
    for (const CommandState& command : state.commands) {
        if (command.id == id)
            return command.enabled;
    }
    return false;
}

namespace {

std::string PageSizeText(const PageOptions& options)
{
    char margin[32];
    // Rounds to a tenth of a millimetre, and %g then drops idle zeros: 12.34 shows as 12.3 and
    // 15.0 as 15. Only the A4 and Letter texts use it.
    std::snprintf(margin, sizeof margin, "%g mm margin", std::round(options.marginMm * 10) / 10);
    switch (options.size) {
    case PageSize::Picture:
        return "Same size as each picture";
    case PageSize::PictureAtDpi:
        return "Picture size at " + std::to_string(options.dpi) + " dpi";
    case PageSize::Recorded:
        return "Size as each file records, else " + std::to_string(options.dpi) + " dpi";
    case PageSize::A4:
        return std::string("A4, ") + margin;
    case PageSize::Letter:
        return std::string("Letter, ") + margin;
    }
    return "";
}

}  // namespace

std::string PageChoiceText(const PageOptions& options)
{
    const ShrinkOptions& shrink = options.shrink;
    // A long side of zero or less means no shrinking, so the page size stands alone.
    if (shrink.longSide <= 0)
        return PageSizeText(options);
    const std::string side = std::to_string(shrink.longSide) + " px";
    // Both numbers must match before the preset is named; its long side with another quality does
    // not count as that preset.
    if (shrink.longSide == kShrinkForEmail.longSide && shrink.quality == kShrinkForEmail.quality)
        return PageSizeText(options) + "; smaller for e-mail (" + side + ")";
    if (shrink.longSide == kShrinkForScreen.longSide && shrink.quality == kShrinkForScreen.quality)
        return PageSizeText(options) + "; smaller for the screen (" + side + ")";
    return PageSizeText(options) + "; smaller (" + side + ", quality " + std::to_string(shrink.quality) + ")";
}

std::string ListStatusText(const ListFacts& facts)
{
    std::string text;
    if (facts.count == 0)
        text = "No pictures in the list.";
    else
        text = std::to_string(facts.count) + (facts.count == 1 ? " picture, " : " pictures, ") +
               ByteSizeText(facts.bytes) + ".";
    // Refused pictures and the note are added even after the empty-list sentence. Each part brings
    // its own leading space and full stop, so any of them can be absent.
    if (facts.refused > 0)
        text += facts.refused == 1 ? " 1 cannot be converted." : " " + std::to_string(facts.refused) + " cannot be converted.";
    if (!facts.addNote.empty())
        text += " " + facts.addNote + ".";
    return text;
}
