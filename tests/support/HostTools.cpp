// Runs the host's own tools (qpdf, pdftoppm, ImageMagick) from a test that runs under Wine.
#include "HostTools.h"

#include "FileBytes.h"
#include "TempDir.h"

#include <windows.h>

#include <cstdlib>

namespace {

// Far above what any check of the suites takes, even on a busy machine.
const DWORD kHostToolLimitMilliseconds = 300000;

}  // namespace

std::string UnixPathOf(const std::string& windowsPath)
{
    // Wine's own export; a test that needs it runs nowhere else.
    typedef char*(CDECL * UnixFileName)(LPCWSTR);
    static UnixFileName toUnix = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix)
        return std::string();
    wchar_t wide[MAX_PATH * 2];
    if (!MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, MAX_PATH * 2))
        return std::string();
    char* unixName = toUnix(wide);
    if (!unixName)
        return std::string();
    std::string result = unixName;
    HeapFree(GetProcessHeap(), 0, unixName);
    return result;
}

std::string ShellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

HostToolResult RunHostTool(const std::string& shellCommand)
{
    // Wine gives a host process neither our pipes, nor its exit code, nor a handle that waits for
    // it: the output and the code travel through files, the code file renamed into place last.
    TempDir work;
    std::string outputFile = ShellQuote(UnixPathOf(work.Path("output")));
    std::string codeFile = ShellQuote(UnixPathOf(work.Path("code")));
    std::string script = "(" + shellCommand + ") >" + outputFile + " 2>&1 </dev/null\necho $? >" + codeFile +
                         ".part\nmv " + codeFile + ".part " + codeFile + "\n";
    WriteFileBytes(work.Path("run.sh"), script);

    std::string commandLine = "/bin/sh " + UnixPathOf(work.Path("run.sh"));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return {-1, "cannot start /bin/sh"};
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const DWORD start = GetTickCount();
    while (!FileExists(work.Path("code"))) {
        if (GetTickCount() - start > kHostToolLimitMilliseconds)
            return {-1, "no result after " + std::to_string(kHostToolLimitMilliseconds / 1000) + " s: " + shellCommand};
        Sleep(10);
    }

    std::string code = ReadFileBytes(work.Path("code"));
    return {code.empty() ? -1 : std::atoi(code.c_str()), ReadFileBytes(work.Path("output"))};
}

std::string FixturePath(const std::string& name)
{
    std::string path = "Z:" QUILLBAY_FIXTURE_DIR "/" + name;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}
