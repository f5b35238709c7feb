// doromoka: the game in a window.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/data_folder.h"
#include "app/key_recorder.h"
#include "app/play_options.h"
#include "app/program.h"
#include "kit/backend.h"
#include "kit/kit.h"
#include "kit/sdl/sdl_backend.h"

namespace {

// What the window's program does beside the game: record the keys it reads.
class PlayHooks : public ProgramHooks {
  public:
    explicit PlayHooks(KeyRecorder& recorder) : recorder_(recorder) {}
    void AfterKeys(const char* keys) override { recorder_.Record(keys); }

  private:
    KeyRecorder& recorder_;
};

}  // namespace

int main(int argc, char** argv) {
    PlayOptions options;
    std::string error;
    if (!ParsePlayOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "doromoka: %s (try --help)\n", error.c_str());
        return 2;
    }
    switch (options.action) {
        case PlayOptions::Action::kHelp:
            std::fputs(PlayHelpText(), stdout);
            return 0;
        case PlayOptions::Action::kVersion:
            std::printf("doromoka %s\n", DOROMOKA_VERSION);
            return 0;
        case PlayOptions::Action::kPlay:
            break;
    }
    const std::uint32_t seed = kit::SeedRandomFromClock();
    // The recording is opened before the window, so that a file that cannot
    // be written is refused at once; and before the data folder search, which
    // changes the current directory.
    KeyRecorder recorder;
    if (!options.recordPath.empty() &&
        !recorder.Open(options.recordPath, options.force, seed, error)) {
        std::fprintf(stderr, "doromoka: %s\n", error.c_str());
        return 2;
    }
    FindDataFolder();
    // The desktop plays in an SDL window.
    const std::unique_ptr<kit::Backend> window = kit::MakeSdlBackend(kit::SdlOptions{});
    kit::UseBackend(window.get());
    PlayHooks hooks(recorder);
    const int status = RunProgram(&hooks);
    kit::UseBackend(nullptr);
    recorder.Close();
    return status;
}
