// The game's kept runs alone, for the Windows tests: keeps one finished
// round as the session does when the player's round ends, through the
// runs' writer thread, in the folder the game keeps them in (or FOLDER),
// then prints the rank it took.
//   keep_probe YEN good|bad RECORDING [FOLDER]
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

#include "app/kept_runs_store.h"
#include "app/kept_runs_writer.h"
#include "kit/bounded_read.h"

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: keep_probe YEN good|bad RECORDING [FOLDER]\n");
        return 2;
    }
    std::string script, error;
    if (!ReadAtMost(argv[3], 1 << 20, script, error)) {
        std::fprintf(stderr, "keep_probe: %s: %s\n", argv[3], error.c_str());
        return 2;
    }
    const std::string folder = argc == 5 ? argv[4] : KeptRunsFolder();
    std::optional<KeptRunsWriter::Outcome> outcome;
    {
        KeptRunsWriter writer(folder);
        writer.Keep(KeptRun{.yen = std::atoi(argv[1]),
                            .good = std::string(argv[2]) == "good",
                            .date = LocalDateNow(),
                            .version = DOROMOKA_VERSION,
                            .recording = ""},
                    script);
        writer.Finish();
        outcome = writer.Take();
    }
    std::printf("%d\n", outcome ? outcome->rank : -1);
    return 0;
}
