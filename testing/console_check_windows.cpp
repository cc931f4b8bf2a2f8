// A test helper for Windows: runs a program in the same console and tells what the
// console's modes, output code page and active screen buffer were before it and after it
// ended, and its exit status, as one line on standard output:
//   console_check PROGRAM [ARGUMENTS...]
// Ctrl-C reaches every program of the console; the helper outlives it to report.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

// What the helper reads of the console.
struct console_state {
    DWORD input_mode = 0, output_mode = 0;
    UINT output_cp = 0;
    // The character at the top left of the active screen buffer, which the helper wrote
    // there: the user's buffer is active again when it reads back.
    wchar_t corner = 0;
};

console_state read_state() {
    console_state s;
    GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &s.input_mode);
    GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &s.output_mode);
    s.output_cp = GetConsoleOutputCP();
    // The active buffer, which may be the program's own, is the console's CONOUT$.
    HANDLE active = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    DWORD got = 0;
    ReadConsoleOutputCharacterW(active, &s.corner, 1, {0, 0}, &got);
    CloseHandle(active);
    return s;
}

BOOL WINAPI outlive(DWORD) { return TRUE; }

}  // namespace

int wmain() {
    // The command line after the helper's own name.
    wchar_t* line = GetCommandLineW();
    bool quoted = *line == L'"';
    for (++line; *line && (quoted ? *line != L'"' : *line != L' '); ++line) {
    }
    if (*line == L'"')
        ++line;
    while (*line == L' ')
        ++line;
    DWORD written;
    FillConsoleOutputCharacterW(GetStdHandle(STD_OUTPUT_HANDLE), L'#', 1, {0, 0}, &written);
    console_state before = read_state();
    SetConsoleCtrlHandler(outlive, TRUE);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        std::printf("console_check: cannot start the program (%lu)\n", GetLastError());
        return 2;
    }
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(pi.hProcess, &status);
    console_state after = read_state();
    std::printf("\nconsole before: input %lx output %lx cp %u corner %d; after: input %lx output %lx cp %u corner %d; "
                "status %lx\n",
                before.input_mode, before.output_mode, before.output_cp, before.corner == L'#', after.input_mode,
                after.output_mode, after.output_cp, after.corner == L'#', status);
    std::fflush(stdout);
    return 0;
}
