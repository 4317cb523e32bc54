// What a start given paths sends the Quillbay window already open, as WM_COPYDATA: the paths in
// UTF-8, whatever the code page of either process, so that the window takes them as it takes its own
// command line's.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// COPYDATASTRUCT's dwData for our message: any program may send WM_COPYDATA to any window.
const ULONG_PTR kHandoffKind = 0x51424831;  // "QBH1"
// What the window answers when it took the paths: no other window answers so by chance.
const LRESULT kHandoffTaken = 0x5142;
// Far above the longest command line's paths (32,767 UTF-16 units, at most 3 bytes each in UTF-8).
const DWORD kLargestHandoff = 256 * 1024;

// The message's bytes: the count of names UTF-8 cannot carry (lone surrogates; a 32-bit number in
// this machine's order), then each other path in UTF-8, ended by a zero byte.
std::vector<char> MakeHandoff(const std::vector<std::wstring>& fullPaths);

// What a well-formed message of ours carries, in the program's 8-bit text.
struct HandedPaths {
    std::vector<std::string> paths;
    int unnamed = 0;  // given, but with no form in that text: told as the command line's are
};

// False for anything but our kind, whole: a wrong kind or size, a path that is empty, not UTF-8,
// not a full path, or not ended.
bool ReadHandoff(const COPYDATASTRUCT* data, HandedPaths* handed);
