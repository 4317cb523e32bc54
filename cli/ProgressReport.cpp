// A conversion's states on standard error.
#include "ProgressReport.h"

#include "CliTexts.h"
#include "ConsoleStream.h"
#include "ConvertTexts.h"

#include <string>

// Sorts each conversion event to one of three writers, while Started writes nothing. The writers
// share m_liveLineShown, which is true while the cursor still stands on a page line being
// rewritten on a console; ShowNote and ShowEnd end that line first, so that their own text does
// not run on from it. Quiet is checked in each writer and not here, because ShowEnd must still
// tell problems.
void ProgressReport::OnConvertEvent(const ConvertEvent& event)
{
    switch (event.state) {
    case ConvertState::Started:
        break;
    case ConvertState::Noted:
        ShowNote(event);
        break;
    case ConvertState::Page:
        ShowPage(event);
        break;
    case ConvertState::LeftOut:
        ShowEnd(event);  // a problem, told even when quiet
        break;
    case ConvertState::Refused:
    case ConvertState::Stopped:
    case ConvertState::Done:
    case ConvertState::Failed:
        ShowEnd(event);
        break;
    }
}

void ProgressReport::ShowPage(const ConvertEvent& event)
{
    if (m_quiet)
        return;
    // item counts from 0, so item 0 of total 3 reads "picture 1 of 3"; page is written as it
    // comes.
    std::string line = MessageLine("picture ") + std::to_string(event.item + 1) + " of " + std::to_string(event.total);
    if (event.pages > 1)
        line += ", page " + std::to_string(event.page) + " of " + std::to_string(event.pages);
    if (m_errors.IsConsole()) {
        m_errors.Write("\r" + line);
        m_liveLineShown = true;
    } else {
        m_errors.WriteLine(line + ": " + event.path);
    }
}

void ProgressReport::ShowNote(const ConvertEvent& event)
{
    if (m_quiet)
        return;
    if (m_liveLineShown) {
        m_errors.WriteLine("");
        m_liveLineShown = false;
    }
    m_errors.WriteLine(MessageLine("note: " + StateText(event, PictureSource::CommandLine)));
}

void ProgressReport::ShowEnd(const ConvertEvent& event)
{
    // Stopped and Done are no problems, so quiet hides them.
    const bool problem = event.state == ConvertState::Refused || event.state == ConvertState::Failed ||
                         event.state == ConvertState::LeftOut;
    if (m_quiet && !problem)
        return;
    if (m_liveLineShown) {
        m_errors.WriteLine("");
        m_liveLineShown = false;
    }
    m_errors.WriteLine(MessageLine(StateText(event, PictureSource::CommandLine)));
}
