/*
 * Turns the runner's argv into SimOptions with getopt_long, giving each refusal as one line in
 * `error`. ParseSimOptions turns getopt_long's '?' and ':' codes into messages, handles the flags
 * itself and hands every option with a value to TakeValue, which refuses repeats and empty values
 * and range-checks numbers with ParseDecimal. It then refuses stray words, requires --frames
 * without a key script, and checks shot passes only when the frame count is known; CheckShotPasses
 * runs again once the script gives the count. The static_asserts tie SimHelp's written limits to
 * the constants.
 */
#include "app/sim/sim_options.h"

#include <getopt.h>

#include <cstdint>
#include <string_view>

#include "kit/decimal.h"
#include "kit/excerpt.h"
#include "replay/script_limits.h"

namespace {

// Ids begin at 256 so none collides with a short option character or with the '?' and ':'
// getopt_long returns; --help keeps 'h' so -h and --help share one case.
enum OptionId {
    kFrames = 256,
    kSeed,
    kKeys,
    kTrace,
    kShot,
    kLang,
    kData,
    kHudOutline,
    kVersion,
    kHelp = 'h'
};

// clang-format off
constexpr option kOptions[] = {
    {"frames", required_argument, nullptr, kFrames},
    {"seed", required_argument, nullptr, kSeed},
    {"keys", required_argument, nullptr, kKeys},
    {"trace", required_argument, nullptr, kTrace},
    {"shot", required_argument, nullptr, kShot},
    {"lang", required_argument, nullptr, kLang},
    {"data", required_argument, nullptr, kData},
    {"hud-outline", no_argument, nullptr, kHudOutline},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};
// clang-format on

// Appended piece by piece: GCC 12 sees a false overlap (-Wrestrict) in
// "'" + std::string&& once it is inlined at -O2 and above.
std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    quoted += kit::Excerpt(text);
    quoted += '\'';
    return quoted;
}

// Falls back to "?" when no entry carries the id.
std::string LongName(int id) {
    for (const option& each : kOptions) {
        if (each.name != nullptr && each.val == id) {
            return std::string("--") + each.name;
        }
    }
    return "?";
}

// Why getopt_long refused `word`, a long option: it names none of ours, more
// than one, or one that takes no value.
std::string RefusedLongOption(std::string_view word) {
    // The name runs from after "--" to the first '='; without '=', npos - 2 still reaches past the
    // end, so the rest is taken: "--fr=5" gives "fr".
    const std::string_view name = word.substr(2, word.find('=') - 2);
    std::string matches;
    int count = 0;
    for (const option& each : kOptions) {
        // Every option the name begins is counted: "--s" matches --seed and --shot, "--h" matches
        // --hud-outline and --help.
        if (each.name != nullptr && std::string_view(each.name).substr(0, name.size()) == name) {
            matches += (count++ == 0 ? "--" : " or --") + std::string(each.name);
        }
    }
    // An empty name, as in "--=x", begins every option, so it is reported as unknown rather than
    // ambiguous.
    if (count == 0 || name.empty()) {
        return "unknown option " + Quoted(name.empty() ? word : word.substr(0, word.find('=')));
    }
    if (count > 1) {
        return "ambiguous option " + Quoted(word) + " (" + matches + ")";
    }
    // With exactly one match the refusal is taken as a value given to a flag, such as "--hud=1"
    // for --hud-outline.
    return "option '" + matches + "' takes no value";
}

bool ParseShot(std::string_view value, SimOptions& options, std::string& error) {
    // A pass from 1 to kMaxPasses, then a non-empty file: "12:a.png" is taken, "0:a.png", "12:"
    // and "a.png" are refused; a later colon stays in the path, so "1:C:\x.png" keeps "C:\x.png".
    const std::size_t colon = value.find(':');
    const auto pass = colon == std::string_view::npos
                          ? std::nullopt
                          : ParseDecimal(value.substr(0, colon), kMaxPasses);
    if (!pass || *pass == 0 || colon + 1 == value.size()) {
        error = "--shot takes PASS:FILE.png with a pass from 1 to " + std::to_string(kMaxPasses) +
                ", not " + Quoted(value);
        return false;
    }
    options.shots.push_back({static_cast<long>(*pass), std::string(value.substr(colon + 1))});
    return true;
}

// Takes the value of option `id`; false with a message when it is wrong.
bool TakeValue(int id, std::string_view value, SimOptions& options, std::string& error) {
    if (id == kShot) {
        return ParseShot(value, options, error);
    }
    // A repeat is recognised by a field that no longer holds its unset value (-1, false, empty),
    // so this runs before anything is stored; --shot has already returned, since it may repeat.
    const bool repeated =
        (id == kFrames && options.frames >= 0) || (id == kSeed && options.seedGiven) ||
        (id == kKeys && !options.keysPath.empty()) ||
        (id == kTrace && !options.tracePath.empty()) ||
        (id == kLang && !options.language.empty()) || (id == kData && !options.dataPath.empty());
    if (repeated) {
        error = "option '" + LongName(id) + "' is given more than once";
        return false;
    }
    // An empty value is refused, so an empty string can only mean that the option was not given,
    // which the repeat test above relies on.
    if (value.empty()) {
        error = "option '" + LongName(id) + "' needs a value";
        return false;
    }
    if (id == kFrames) {
        // Unlike a shot's pass, 0 is in range here, giving a run with no passes after start-up.
        const auto frames = ParseDecimal(value, kMaxPasses);
        if (!frames) {
            error = "--frames takes a whole number from 0 to " + std::to_string(kMaxPasses) +
                    ", not " + Quoted(value);
            return false;
        }
        options.frames = static_cast<long>(*frames);
    } else if (id == kSeed) {
        const auto seed = ParseDecimal(value, UINT32_MAX);
        if (!seed) {
            error = "--seed takes a whole number from 0 to 4294967295, not " + Quoted(value);
            return false;
        }
        options.seed = static_cast<std::uint32_t>(*seed);
        options.seedGiven = true;
    } else if (id == kLang) {
        // A language is named by letters, digits, '_', '-', '.' and '@' only.
        const bool plain = value.size() <= 64 && value.find_first_not_of(
                                                     "abcdefghijklmnopqrstuvwxyz"
                                                     "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.@") ==
                                                     std::string_view::npos;
        if (!plain) {
            error = "--lang takes a language such as ja or en, not " + Quoted(value);
            return false;
        }
        options.language = value;
    } else if (id == kKeys) {
        options.keysPath = value;
    } else if (id == kData) {
        options.dataPath = value;
    } else {
        // Only kTrace is left here: kShot returned at the top and the flags never reach TakeValue.
        options.tracePath = value;
    }
    return true;
}

}  // namespace

bool ParseSimOptions(int argc, const char* const* argv, SimOptions& options, std::string& error) {
    // With "+" getopt_long stops at the first word that is not an option
    // instead of reordering argv, so the words are only read.
    char* const* words = const_cast<char* const*>(argv);
    // Setting optind to 0 makes glibc's getopt_long reinitialise, so argv can be parsed again in
    // the same process.
    optind = 0;  // start afresh
    opterr = 0;  // the messages are ours
    for (;;) {
        // getopt_long moves optind past the word it reads, so the word is noted first; optind is 0
        // only before the first call, when that word is argv[1].
        const int at = optind == 0 ? 1 : optind;
        // The ':' makes a missing value come back as ':' rather than '?', and 'h' is the only
        // short option.
        const int id = getopt_long(argc, words, "+:h", kOptions, nullptr);
        if (id == -1) {
            break;
        }
        const std::string_view word = argv[at];
        const bool isLong = word.substr(0, 2) == "--";
        if (id == '?') {
            // For a short option optopt holds the refused character, so "-x" gives unknown option
            // '-x'.
            error = isLong ? RefusedLongOption(word)
                           : "unknown option " + Quoted(std::string("-") + char(optopt));
            return false;
        }
        if (id == ':') {
            error = "option '" + LongName(optopt) + "' needs a value";
            return false;
        }
        if (id == kHudOutline) {
            options.hudOutline = true;
            continue;
        }
        // Parsing ends here, so words after --help or --version are never checked.
        if (id == kHelp || id == kVersion) {
            options.action = id == kHelp ? SimOptions::Action::kHelp : SimOptions::Action::kVersion;
            return true;
        }
        // A value written as "--frames=" arrives as an empty optarg, which TakeValue refuses.
        if (!TakeValue(id, optarg, options, error)) {
            return false;
        }
    }
    // Since parsing stops at the first word that is not an option, "--frames 5 extra" is refused
    // here, as is any word after "--".
    if (optind < argc) {
        error = "unexpected argument " + Quoted(argv[optind]);
        return false;
    }
    // frames is still -1 only when --frames was never given.
    if (options.frames < 0 && options.keysPath.empty()) {
        error = "--frames N is required without --keys";
        return false;
    }
    // With frames still -1 the shot check waits until the key script's total is known.
    return options.frames < 0 || CheckShotPasses(options, error);
}

bool CheckShotPasses(const SimOptions& options, std::string& error) {
    for (const SimOptions::Shot& shot : options.shots) {
        // Passes count from 1, so a shot at the last pass (equal to frames) is allowed, while with
        // 0 frames every shot is refused.
        if (shot.pass > options.frames) {
            error = "--shot " + std::to_string(shot.pass) + " is past the last pass (" +
                    std::to_string(options.frames) + ")";
            return false;
        }
    }
    return true;
}

// The limits written out below.
static_assert(kMaxPasses == 1000000000);
static_assert(kMaxKeyScriptBytes == 4194304);
static_assert(kMaxKeyScriptLineBytes == 512);

// The limits in this text are written out by hand; the static_asserts above stop the build when a
// constant changes without them.
std::string SimHelp() {
    return R"(Usage: doromoka-sim [--frames N] [--seed S] [--keys FILE] [--trace FILE]
                    [--lang LANG] [--shot PASS:FILE.png]... [--data DIR]
                    [--hud-outline]
       doromoka-sim --help | --version

Runs Doromoka as the game does, from start-up through the frame loop and
its scenes, with no window, no sound device and no real time, driven by a
key script, so that a game can be replayed exactly, checked and pictured.
Pictures and sounds are read from File/ as the game reads them: from the
folder --data or DOROMOKA_DATA names, else from the data installed with the
program (for a build tree, the source tree's); never from the current
folder unless it is named.

Options:
  --frames N            run N passes of the frame loop after start-up, from
                        0 to 1000000000; without it, as many passes as the
                        key script's counts add up to
  --seed S              seed of the random source, from 0 to 4294967295;
                        without it, the key script's seed line, else 1
  --keys FILE           the key script ('-': standard input); without it
                        no key is ever down
  --trace FILE          write the state trace, one JSON object per line, to
                        FILE ('-': standard output; a FIFO or a character
                        device is written to as a stream). A file is
                        created once the program has started, in place of
                        what was there (a symbolic link is replaced, never
                        written through)
  --lang LANG           draw the game's texts in language LANG (ja, en, or
                        a locale name such as en_GB); without it Japanese,
                        whatever the environment says. A language the game
                        has no translation for is refused
  --shot PASS:FILE.png  save the 640x480 picture drawn in pass PASS (1 to
                        1000000000) as a PNG file; may be repeated. The
                        file is replaced whole or not at all, and only if it
                        is a regular file (or a symbolic link to one)
  --data DIR            read the pictures and sounds from DIR/File/ (DIR
                        must exist; a partial File/ is used as it is)
  --hud-outline         draw the round's clock, money and banners and the
                        endings' take with a dark outline, as the game's
                        setting hud_outline does (on unless the player
                        turns it off); without it the pictures are the
                        game's own
  -h, --help            show this text and exit
  --version             show the version and exit
Option names may be shortened while they stay unambiguous, and a value may
be given as --option=VALUE.

Key script: plain text, one line per run of passes, for example
  # seed: 42            the seed line
  # a comment; blank lines are ignored
  60                    60 passes with no key down
  1 Z                   1 pass with Z down
  36 Z RIGHT            36 passes with Z and Right down
A line is a pass count from 1 to 1000000000 followed by zero or more key
names out of Z, UP, DOWN, LEFT, RIGHT (any letter case), separated by
blanks. After the last line no key is down. A comment line that reads
"# seed: S" (S from 0 to 4294967295, blanks allowed around it) is a seed
line; the first one gives the seed. A comment that begins, after the "#"
and any blanks, with "seed:" in any letter case must be such a line, or
the script is refused. Any other comment is ignored. A key script holds at
most 4194304 bytes (4 MiB) and a line at most 512 bytes; without --frames,
its counts add up to at most 1000000000.

Two options naming the same file (the key script, the trace, a shot) are
refused.

Exit status: 0 when the run is done; 1 when the program cannot start; 2
when an option, the key script or a file to write is wrong, said in one
line on standard error before any pass runs, or when a write fails later
(a reader that goes away too, as with | head).
)";
}
