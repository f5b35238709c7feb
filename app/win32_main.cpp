// doromoka.exe: the game in a window on Windows (kit/win32). Its texts are
// drawn from the glyphs and the brush font in fonts/ beside it, its
// pictures and sounds read from File/ beside it, its settings kept in
// %APPDATA%\doromoka\settings.conf. It keeps no runs. --record FILE writes
// the keys played as a key script that doromoka-sim replays exactly.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/settings.h"
#include "kit/kit.h"
#include "kit/win32/window_backend.h"
#include "program/data_folder.h"
#include "program/language.h"
#include "program/overlay_catalogue.h"
#include "program/program.h"
#include "replay/key_recorder.h"

namespace {

// Hands each pass's keys to the recording.
class RecordingHooks : public ProgramHooks {
  public:
    explicit RecordingHooks(KeyRecorder& recorder) : recorder_(recorder) {}
    void AfterKeys(const PassKeys& keys) override {
        if (recorder_.IsOpen()) {
            recorder_.Record(keys.scriptKeys);
        }
    }

  private:
    KeyRecorder& recorder_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::puts(
            "Usage: doromoka.exe [--record FILE] | --help | --version\n\n"
            "Plays Doromoka in a window. Arrow keys walk, Z punches and goes on;\n"
            "Enter and Space go on outside the round. Pictures and sounds are read\n"
            "from File\\ beside the program.\n\n"
            "  --record FILE   write the keys played to FILE (which must not exist\n"
            "                  yet), a key script that doromoka-sim.exe --keys FILE\n"
            "                  replays exactly");
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("doromoka %s\n", DOROMOKA_VERSION);
        return 0;
    }
    KeyRecorder recorder;
    std::string error;
    const bool recording = argc == 3 && std::strcmp(argv[1], "--record") == 0;
    if (argc > 1 && !recording) {
        std::fprintf(stderr, "doromoka: unknown option %s (try --help)\n", argv[1]);
        return 2;
    }
    // Checked now, created once the game has started.
    if (recording && !recorder.Prepare(argv[2], false, error)) {
        std::fprintf(stderr, "doromoka: %s\n", error.c_str());
        return 2;
    }
    const std::string language = SelectLanguage(
        WantedLanguages(std::nullopt, [](const char* name) { return std::getenv(name); }),
        CatalogueFolders());
    if (!FindDataFolder("", error)) {
        std::fprintf(stderr, "doromoka: %s\n", error.c_str());
        return 2;
    }
    // Started from the desktop, the program has no standard error to read:
    // a missing File\ is said in a box as well.
    if (!kit::MissingFilesReported() && GetStdHandle(STD_ERROR_HANDLE) == nullptr) {
        MessageBoxW(nullptr,
                    L"No File\\ folder with the game's pictures and sounds was found beside "
                    L"doromoka.exe: unpack the whole zip. The game plays without them.",
                    L"Doromoka", MB_OK | MB_ICONWARNING);
    }
    const std::uint32_t seed = kit::SeedRandomFromClock();
    if (recording && !recorder.Start(seed, error)) {
        std::fprintf(stderr, "doromoka: %s\n", error.c_str());
        return 2;
    }
    RecordingHooks hooks(recorder);
    // Fullscreen, pixel-perfect and the outline as the player left them.
    const std::string settingsPath = SettingsPath();
    const kit::PlayerSettings settings =
        settingsPath.empty() ? kit::PlayerSettings{} : LoadSettings(settingsPath);
    SettingsKeeper keeper(settingsPath, settings, settings);
    // The pause screen, the volume, the pads and the prompt, in the
    // player's language.
    const kit::OverlayTexts overlayTexts = OverlayTextsFromCatalogue();
    kit::ComfortSettings comfortOptions;
    comfortOptions.settings = settings;
    comfortOptions.settingsListener = &keeper;
    comfortOptions.overlayTexts = &overlayTexts;
    kit::WindowComforts comforts(comfortOptions);
    std::unique_ptr<kit::Backend> backend =
        kit::MakeWindowBackend(kit::TextFilesBesideProgram(language, nullptr), settings, &comforts);
    kit::UseBackend(backend.get());
    const int status = RunProgram(&hooks);
    recorder.Close();
    kit::UseBackend(nullptr);
    return status;
}
