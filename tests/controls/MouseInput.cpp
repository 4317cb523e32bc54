// Real mouse input on the Xvfb screen through SendInput.
#include "MouseInput.h"

namespace mouse_input {

namespace {

// Absolute input is in 1/65536ths of the screen; rounded up so that the system maps it back to the
// same pixel.
INPUT AbsoluteMove(POINT screen)
{
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>((static_cast<long long>(screen.x) * 65536 + width - 1) / width);
    input.mi.dy = static_cast<LONG>((static_cast<long long>(screen.y) * 65536 + height - 1) / height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
}

INPUT Button(DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}

bool Send(INPUT* inputs, UINT count)
{
    return SendInput(count, inputs, sizeof(INPUT)) == count;
}

}  // namespace

bool MoveTo(POINT screen)
{
    INPUT move = AbsoluteMove(screen);
    return Send(&move, 1);
}

bool PressAndNudge(int dx, int dy)
{
    POINT cursor = {};
    GetCursorPos(&cursor);
    INPUT inputs[] = {Button(MOUSEEVENTF_LEFTDOWN), AbsoluteMove({cursor.x + dx, cursor.y + dy})};
    return Send(inputs, 2);
}

bool PressNudgeAndRelease(int dx, int dy)
{
    POINT cursor = {};
    GetCursorPos(&cursor);
    INPUT inputs[] = {Button(MOUSEEVENTF_LEFTDOWN), AbsoluteMove({cursor.x + dx, cursor.y + dy}),
                      Button(MOUSEEVENTF_LEFTUP)};
    return Send(inputs, 3);
}

bool Release()
{
    INPUT up = Button(MOUSEEVENTF_LEFTUP);
    return Send(&up, 1);
}

}  // namespace mouse_input
