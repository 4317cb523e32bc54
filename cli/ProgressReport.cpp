// A conversion's states on standard error.
#include "ProgressReport.h"

#include "ConsoleStream.h"
#include "ConvertTexts.h"

#include <string>

void ProgressReport::OnConvertEvent(const ConvertEvent& event)
{
    switch (event.state) {
    case ConvertState::Started:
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
    std::string line = "page " + std::to_string(event.pagesWritten) + " of " + std::to_string(event.total);
    if (m_errors.IsConsole()) {
        m_errors.Write("\r" + line);
        m_liveLineShown = true;
    } else {
        m_errors.WriteLine(line + ": " + event.path);
    }
}

void ProgressReport::ShowEnd(const ConvertEvent& event)
{
    const bool problem = event.state == ConvertState::Refused || event.state == ConvertState::Failed ||
                         event.state == ConvertState::LeftOut;
    if (m_quiet && !problem)
        return;
    if (m_liveLineShown) {
        m_errors.WriteLine("");
        m_liveLineShown = false;
    }
    m_errors.WriteLine(StateText(event));
}
