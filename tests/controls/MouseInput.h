// Real mouse input on the Xvfb screen: SendInput moves the system's cursor and queues the same
// hardware messages a user's hand produces, so cursor and window look-ups see a real drag.
#pragma once
#include <windows.h>

namespace mouse_input {

// Moves the cursor to a screen point.
bool MoveTo(POINT screen);
// Presses the left button where the cursor is and moves it by (dx, dy) with the button held, in one
// batch: the list starts its drag from that one movement.
bool PressAndNudge(int dx, int dy);
bool Release();
// The whole of a drag released where it began to move, in one batch: down, one move, up.
bool PressNudgeAndRelease(int dx, int dy);

}  // namespace mouse_input
