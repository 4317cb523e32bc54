// Ctrl+C, Ctrl+Break and a closed console window ask the conversion to stop, as the window's Stop
// does: the PDF is finished with the pages done. Without this the system would end the process
// at once and leave no PDF.
#pragma once
#include <atomic>

namespace CtrlCStop {

// Takes the console's control events from now on. false when the system refused.
bool Install();
// Set once one of those events came.
const std::atomic<bool>& Requested();
// The run has ended: a closing console may now end the process.
void RunEnded();

}  // namespace CtrlCStop
