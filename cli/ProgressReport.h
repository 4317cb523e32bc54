// A conversion's states on standard error: a live "picture i of n" line on a console, one plain line
// per page when redirected, a line for each note on a picture, then the engine's words for how it
// ended.
#pragma once
#include "ConvertEvents.h"

class ConsoleStream;

class ProgressReport : public IConvertObserver {
public:
    // quiet: only a refusal or a failure is written.
    ProgressReport(const ConsoleStream& errors, bool quiet) : m_errors(errors), m_quiet(quiet) {}

    void OnConvertEvent(const ConvertEvent& event) override;

private:
    void ShowPage(const ConvertEvent& event);
    void ShowNote(const ConvertEvent& event);
    void ShowEnd(const ConvertEvent& event);

    const ConsoleStream& m_errors;
    bool m_quiet;
    bool m_liveLineShown = false;
};
