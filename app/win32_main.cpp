// doromoka.exe: the game in a window on Windows (kit/win32), with the
// desktop's command line and session (app/play_session.h): recordings,
// replays, traces, the kept runs and the score board. Its texts are drawn
// from the glyphs and the brush font in fonts/ beside it, its pictures and
// sounds read from File/ beside it, its settings kept in
// %APPDATA%\doromoka\settings.conf and its best runs in
// %APPDATA%\doromoka\runs\. Its window has the player's comforts (the
// pause screen, the volume, pads, the prompt, the kept runs' table and
// notices: kit/win32/window_comforts.h) but no replay controls of its own
// yet: a replay simply plays. A kept run chosen in the table is watched by
// the program started afresh, as on the desktop.
#include <windows.h>
// (after windows.h, whose types it uses)
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/play_command.h"
#include "app/play_session.h"
#include "app/run_keeper.h"
#include "kit/kit.h"
#include "kit/utf8_path.h"
#include "kit/win32/window_backend.h"
#include "program/overlay_catalogue.h"

namespace {

constexpr const char* kHelp =
    "Usage: doromoka.exe [OPTION]...\n"
    "\n"
    "Punch the passers-by, pick up the coins they drop, and take 200000 yen\n"
    "in 90 seconds. Arrow keys walk, Z punches and goes on; Enter and Space go\n"
    "on outside the round; F11 or Alt+Enter fullscreen, F10 whole multiples\n"
    "only, O the outline of the HUD; Esc pauses and lists every key. Pictures\n"
    "and sounds are read from File\\ beside the program.\n"
    "\n"
    "Options:\n"
    "      --record FILE    write the keys played to FILE (which must not exist\n"
    "                       yet), a key script that doromoka-sim.exe replays\n"
    "      --force          --record and --trace may replace an existing file\n"
    "      --replay FILE    replay a key script (a recording) from its seed;\n"
    "                       best or 1 to 10: the kept run of that rank (a file\n"
    "                       of that name is written .\\best)\n"
    "      --scores         print the kept runs (the ten best) and end;\n"
    "                       with --paths, each recording's whole path\n"
    "      --trace FILE     write each pass's state to FILE as\n"
    "                       doromoka-sim.exe --trace does\n"
    "      --lang LANG      the language shown (ja or en); else the\n"
    "                       environment's LANGUAGE, LC_ALL, LC_MESSAGES, LANG\n"
    "      --no-settings    neither read nor write the settings and the runs\n"
    "      --data FOLDER    read the pictures and sounds from FOLDER\\File\\\n"
    "      --scale N        open the window at N times 640x480 (1 to 16) when\n"
    "                       it fits; else the largest that fits\n"
    "      --fullscreen     start in fullscreen\n"
    "      --pixel-perfect  scale by whole multiples only\n"
    "      --board URL      send the session's first round played to its end\n"
    "                       to this score board (http:// or https://)\n"
    "      --board-name NAME  the name it goes under (1 to 16 characters);\n"
    "                       else the login name\n"
    "  -h, --help           print this and end\n"
    "      --version        print the version and end\n"
    "\n"
    "The settings (fullscreen, pixel-perfect, the outline) are kept in\n"
    "%APPDATA%\\doromoka\\settings.conf, written only when one changes; the\n"
    "lines board=URL and board_name=NAME there stand for --board and\n"
    "--board-name. The ten best rounds played to their end are kept with\n"
    "their recordings in %APPDATA%\\doromoka\\runs\\.\n";

// Whether the standard stream `which` leads somewhere (a file, a pipe, a
// console): a program started from the desktop has none.
bool Leads(DWORD which) {
    const HANDLE stream = GetStdHandle(which);
    return stream != nullptr && stream != INVALID_HANDLE_VALUE &&
           GetFileType(stream) != FILE_TYPE_UNKNOWN;
}

UINT consoleCodePage = 0;

// Whether the standard stream `which` is a console.
bool IsConsole(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

// A windowed program gets no console of its own: started from one (cmd,
// PowerShell), its words go to that console, unless its output is
// redirected already. On a console (that one, or one it was handed, as
// Wine does), the words are UTF-8, and the console gets its own code page
// back at the end, as the shell had it. Returns whether standard error
// leads somewhere.
bool SpeakToConsole() {
    const bool out = Leads(STD_OUTPUT_HANDLE);
    const bool err = Leads(STD_ERROR_HANDLE);
    bool attached = false;
    if (!(out && err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        attached = true;
        if (!out) {
            std::freopen("CONOUT$", "w", stdout);
        }
        if (!err) {
            std::freopen("CONOUT$", "w", stderr);
        }
    }
    if (attached || IsConsole(STD_OUTPUT_HANDLE) || IsConsole(STD_ERROR_HANDLE)) {
        consoleCodePage = GetConsoleOutputCP();
        SetConsoleOutputCP(CP_UTF8);
        std::atexit([] {
            std::fflush(nullptr);
            SetConsoleOutputCP(consoleCodePage);
        });
    }
    return err || attached;
}

bool saysOnStderr = false;
std::string windowLanguage;

// The Windows window for the session.
class Win32Platform : public SessionPlatform {
  public:
    std::unique_ptr<kit::Backend> OpenWindow(const SessionWindow& window) override {
        // Started from the desktop, the program has no standard error to
        // read: a missing File\ is said in a box as well.
        if (!kit::MissingFilesReported() && !saysOnStderr) {
            MessageBoxW(nullptr,
                        L"No File\\ folder with the game's pictures and sounds was found beside "
                        L"doromoka.exe: unpack the whole zip. The game plays without them.",
                        L"Doromoka", MB_OK | MB_ICONWARNING);
        }
        // The pause screen, the volume, the pads and the prompt, in the
        // player's language.
        overlayTexts_ = OverlayTextsFromCatalogue();
        kit::ComfortSettings comforts;
        comforts.settings = window.settings;
        comforts.settingsListener = window.settingsListener;
        comforts.overlayTexts = &overlayTexts_;
        comforts_ = std::make_unique<kit::WindowComforts>(comforts);
        comforts_->SetScoreBoard(&window.runs->Board(), window.replay != nullptr);
        return kit::MakeWindowBackend(kit::TextFilesBesideProgram(windowLanguage, window.replay),
                                      window.settings, comforts_.get(), window.scale);
    }
    void WindowClosed() override { comforts_.reset(); }

  private:
    kit::OverlayTexts overlayTexts_;
    std::unique_ptr<kit::WindowComforts> comforts_;
};

// `word` as one argument of a command line, as CommandLineToArgvW reads
// it back: in quotes, the backslashes before a quote (and the closing one)
// doubled and the quote escaped.
std::wstring Quoted(const std::wstring& word) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, L'\\');
    quoted.push_back(L'"');
    return quoted;
}

// Watches the kept run at `path` as `doromoka.exe --replay PATH` does, in
// the program started afresh (nothing left of the first window), its words
// where this one's go. Returns its exit status, or 1 when it cannot start.
int WatchInNewProgram(const PlayOptions& options, const std::string& language,
                      const std::string& path) {
    std::wstring program(32768, L'\0');
    program.resize(GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
    std::wstring line = Quoted(program);
    for (const std::string& word : WatchArguments(options, language, path)) {
        line += L' ' + Quoted(kit::WideFromUtf8(word));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Streams led to a file or a pipe are handed on; on a console the new
    // program finds this one's.
    if (Leads(STD_OUTPUT_HANDLE) || Leads(STD_ERROR_HANDLE)) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        for (const auto& [which, handle] : {std::pair{STD_OUTPUT_HANDLE, &startup.hStdOutput},
                                            std::pair{STD_ERROR_HANDLE, &startup.hStdError}}) {
            if (Leads(which)) {
                *handle = GetStdHandle(which);
                SetHandleInformation(*handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
            }
        }
    }
    std::fflush(nullptr);
    PROCESS_INFORMATION started{};
    if (program.empty() ||
        !CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, startup.dwFlags != 0, 0,
                        nullptr, nullptr, &startup, &started)) {
        std::fprintf(stderr, "doromoka: cannot start the replay of %s: Windows error %lu\n",
                     path.c_str(), GetLastError());
        return 1;
    }
    CloseHandle(started.hThread);
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(started.hProcess, &status);
    CloseHandle(started.hProcess);
    return static_cast<int>(status);
}

int PlayOnWindows(const PlayOptions& options, const std::string& language) {
    windowLanguage = language;
    std::string chosen;
    int status = 0;
    {
        Win32Platform platform;
        status = RunSessionWindow(options, platform, chosen);
    }
    if (status != 0 || chosen.empty()) {
        return status;
    }
    return WatchInNewProgram(options, language, chosen);
}

}  // namespace

int main() {
    saysOnStderr = SpeakToConsole();
    // Lines end as on Linux, in a file as on the console.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // The command line as UTF-8, whatever the system's code page: file
    // names may hold any character.
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> words;
    for (int i = 0; wide != nullptr && i < count; ++i) {
        words.push_back(kit::Utf8FromWide(wide[i]));
    }
    LocalFree(wide);
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return RunPlayCommand(
        static_cast<int>(words.size()), argv.data(), [] { return kHelp; }, &PlayOnWindows);
}
