// Presses Ctrl+C for a check: starts quillbay-cli in a process group of its own on this console,
// waits until it reports a page, sends the console's Ctrl+C to that group, and ends with
// quillbay-cli's exit code. What quillbay-cli wrote to standard error is copied to a file. Under Wine
// it needs a console behind a terminal (run it under script(1)); Wine sends no Ctrl+Break to a group.
//
//   ctrl_c_run.exe STDERR_FILE QUILLBAY_CLI ARGUMENTS...
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring Quoted(const wchar_t* argument)
{
    std::wstring quoted = L"\"";
    for (const wchar_t* c = argument; *c; ++c) {
        if (*c == L'"')
            quoted += L'\\';
        quoted += *c;
    }
    return quoted + L"\"";
}

int Fail(const char* what)
{
    std::fprintf(stderr, "ctrl_c_run: %s (error %lu)\n", what, GetLastError());
    return 100;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return Fail("usage: ctrl_c_run STDERR_FILE QUILLBAY_CLI ARGUMENTS...");
    // The event goes to a group on a console: without one of our own there is none to share.
    if (!GetConsoleWindow())
        AllocConsole();
    // The console's event may reach this process too; it must outlive it.
    SetConsoleCtrlHandler(nullptr, TRUE);

    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return Fail("no pipe");
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 OPEN_EXISTING, 0, nullptr);

    std::wstring commandLine = Quoted(argv[2]);
    for (int i = 3; i < argc; ++i)
        commandLine += L" " + Quoted(argv[i]);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing;
    startup.hStdOutput = nothing;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, CREATE_NEW_PROCESS_GROUP, nullptr,
                        nullptr, &startup, &process))
        return Fail("cannot start quillbay-cli");
    CloseHandle(writeEnd);

    FILE* copy = _wfopen(argv[1], L"wb");
    std::string text;
    bool sent = false;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        if (copy)
            std::fwrite(buffer, 1, got, copy);
        text.append(buffer, got);
        if (!sent && text.find("picture 1 of") != std::string::npos) {
            if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, process.dwProcessId))
                return Fail("GenerateConsoleCtrlEvent failed");
            sent = true;
        }
    }
    if (copy)
        std::fclose(copy);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    if (!sent)
        return Fail("quillbay-cli ended before it reported a page");
    return static_cast<int>(exitCode);
}
