/*
 * Reads the game's command line with getopt_long into a PlayOptions and gives the --help text.
 * Each option's value is checked as it is read; the first fault stops the parse and leaves a
 * one-line message, made from a catalogue text by Tr and Refusal, in `error`. Combinations of
 * options are checked only after the whole line is read, so their order does not matter. Because
 * getopt's state is reset on each call, RunPlayCommand can parse a refused line a second time,
 * once the language is chosen, to have the message in that language.
 */
#include "app/play_options.h"

#include <getopt.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>

#include "common/tr.h"
#include "kit/decimal.h"
#include "kit/excerpt.h"
#include "kit/text_format.h"

using kit::Excerpt;

namespace {

// Only marked for the catalogue here; PlayHelpText translates it on each call, so the help is in
// whatever language has been chosen by then.
constexpr const char* kHelp =
    // TRANSLATORS: the answer to doromoka --help. Keep the option names, the
    // key names and the language codes as they are.
    N_("使い方: doromoka [オプション]...\n"
       "\n"
       "通行人を殴り、飛び出した小銭を拾い集めて、\n"
       "90秒で200000円を巻き上げろ。\n"
       "\n"
       "オプション:\n"
       "      --record ファイル  遊んだ記録をキースクリプトとしてファイルに書く\n"
       "                         (doromoka-sim で再生できる。既にあるファイルには\n"
       "                         書かない)\n"
       "      --force            --record と --trace で既にあるファイルを置き換える\n"
       "      --replay ファイル  キースクリプト (記録) をその種から再生する。\n"
       "                         キーボードは見るためだけに使う (下の「再生中」)。\n"
       "                         best か 1 から 10 なら、その順位の記録を再生する\n"
       "                         (その名前のファイルは ./best のように書く)\n"
       "      --scores           記録 (上位10回の走り) を表示して終わる。\n"
       "                         --paths を付けると記録のファイルをフルパスで示す\n"
       "      --trace ファイル   毎パスの状態を doromoka-sim --trace と同じ形で\n"
       "                         ファイルに書く (テストと不具合報告のため)\n"
       "      --lang 言語        表示する言語 (ja か en。EN、en-US なども可)。\n"
       "                         指定しなければ環境変数\n"
       "                         LANGUAGE, LC_ALL, LC_MESSAGES, LANG の順に従う\n"
       "                         (訳のない言語 (de、fr など) なら英語、C、POSIX、\n"
       "                         ロケールなしなら日本語)\n"
       "      --no-settings      設定ファイルと記録を読みも書きもしない\n"
       "      --data フォルダ    画像と音をフォルダ/File/ から読む。指定しなければ\n"
       "                         環境変数 DOROMOKA_DATA、なければインストールされた\n"
       "                         データ (カレントフォルダは探さない)\n"
       "      --scale N          ウィンドウを 640x480 の N 倍で開く (1 から 16)。\n"
       "                         指定しなければ、または画面に収まらなければ、\n"
       "                         収まる最大の倍率\n"
       "      --fullscreen       フルスクリーンで始める\n"
       "      --pixel-perfect\n"
       "                         整数倍でだけ拡大し、どの画素も同じ大きさにする\n"
       "      --board URL        最後まで遊んだラウンドをこのスコアボードに送る\n"
       "                         (http:// か https://。ボードに載るのは起動して\n"
       "                         最初のラウンドだけ)\n"
       "      --board-name 名前  スコアボードに載せる名前 (1 から 16 文字)。\n"
       "                         指定しなければログイン名\n"
       "  -h, --help             この説明を表示して終わる\n"
       "      --version          バージョンを表示して終わる\n"
       "\n"
       "キーボード:\n"
       "  矢印キー  歩く (二つ同時に押すと斜めに歩く)\n"
       "  Z         パンチ。押し続けてから離すと溜めパンチ\n"
       "  Z         タイトル、ストーリー、エンディングを進める\n"
       "  Esc       一時停止と再開 (ウィンドウから入力が離れても一時停止する)\n"
       "  Q         一時停止中に押すと終了\n"
       "  M         消音と解除\n"
       "  - と +    音量を下げる・上げる (= とテンキーの - と + も使える)\n"
       "  F11、Alt+Enter\n"
       "            フルスクリーンの切り替え\n"
       "  F10       整数倍拡大の切り替え\n"
       "  S         タイトルで押すと記録の表を開く (上下で選び、Z で再生、Esc で戻る)\n"
       "矢印キーと Z はキーボード上の位置で読む: Z は X の左隣のキーで、刻印が\n"
       "何であっても同じ (ドイツ語配列では Y、フランス語配列では W。一時停止画面に\n"
       "その名前が出る)。Esc、Q、M、- と + は刻印どおりに読む。\n"
       "\n"
       "再生中 (--replay):\n"
       "  F         4倍の早送りと戻す (刻印どおりに読む)\n"
       "  Q         いつでも終了\n"
       "  Z         再生が終わったあと、タイトルから遊ぶ\n"
       "  Esc、M、- と +、F10、F11 は遊ぶときと同じ\n"
       "\n"
       "ゲームパッド (何台でも、いつ挿してもよい):\n"
       "  十字キー、左スティック    歩く\n"
       "  下と左のボタン            Z と同じ (Xbox のパッドでは A と X)\n"
       "  Start                     一時停止と再開\n"
       "  Back                      一時停止中に押すと終了\n"
       "  肩のボタン                一時停止中に音量を下げる・上げる\n"
       "SDL_GAMECONTROLLERCONFIG でパッドの割り当てを追加・変更できる。\n"
       "\n"
       "ウィンドウを閉じても終了します。\n"
       "\n"
       "設定:\n"
       "  音量、消音、フルスクリーン、拡大の方法は\n"
       "  $XDG_CONFIG_HOME/doromoka/settings.conf\n"
       "  (なければ ~/.config/doromoka/settings.conf) に保存され、\n"
       "  どれかを変えたときにだけ書かれる。ここで指定したオプションが優先する。\n"
       "  同じファイルに board=URL と board_name=名前 の行を書くと、--board と\n"
       "  --board-name の代わりになる (ゲームはその行をそのまま残す)。\n"
       "\n"
       "記録:\n"
       "  最後まで遊んだラウンドのうち上位10回は、その再生用の記録と一緒に\n"
       "  $XDG_DATA_HOME/doromoka/runs/\n"
       "  (なければ ~/.local/share/doromoka/runs/) に残る。\n");

// The codes start at 256, above every character, so none can be mistaken for the short option 'h'
// or for the ':' and '?' that getopt_long returns on a fault.
enum LongOnly {
    kVersion = 256,
    kRecord,
    kForce,
    kReplay,
    kTrace,
    kLanguage,
    kNoSettings,
    kData,
    kScale,
    kFullscreen,
    kPixelPerfect,
    kScores,
    kPaths,
    kBoard,
    kBoardName,
};

// With a null flag, getopt_long returns each entry's last field as the option's code. The all-zero
// entry ends the table, as getopt_long requires.
constexpr option kOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {"record", required_argument, nullptr, kRecord},
    {"force", no_argument, nullptr, kForce},
    {"replay", required_argument, nullptr, kReplay},
    {"trace", required_argument, nullptr, kTrace},
    {"lang", required_argument, nullptr, kLanguage},
    {"no-settings", no_argument, nullptr, kNoSettings},
    {"data", required_argument, nullptr, kData},
    {"scale", required_argument, nullptr, kScale},
    {"fullscreen", no_argument, nullptr, kFullscreen},
    {"pixel-perfect", no_argument, nullptr, kPixelPerfect},
    {"scores", no_argument, nullptr, kScores},
    {"paths", no_argument, nullptr, kPaths},
    {"board", required_argument, nullptr, kBoard},
    {"board-name", required_argument, nullptr, kBoardName},
    {nullptr, 0, nullptr, 0},
};

// A refusal of the command line, in the player's language: `format` (a
// message of the catalogue) with its values.
std::string Refusal(const char* format, ...) {
    char text[512];
    std::va_list args;
    va_start(args, format);
    kit::FormatText(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// The value of a file option, which may not be empty.
bool TakeFileName(const char* option, std::string& into, std::string& error) {
    // An empty value such as --record "" is refused rather than taken, because an empty path in
    // PlayOptions means the option was not given.
    if (*optarg == '\0') {
        // TRANSLATORS: refusals of the command line, each after "doromoka: ";
        // keep the option names as they are.
        error = Refusal(Tr("%s にはファイル名が要る"), option);
        return false;
    }
    into = optarg;
    return true;
}

// A whole number from 1 to kMaxScale, nothing else.
bool ParseScale(const char* text, int& scale) {
    // Zero is refused as well: in PlayOptions a scale of 0 means the largest that fits, which is
    // had by leaving --scale out.
    const auto value = ParseDecimal(text, kMaxScale);
    if (!value || *value < 1) {
        return false;
    }
    scale = static_cast<int>(*value);
    return true;
}

}  // namespace

const char* PlayHelpText() {
    // Tr translates at the time of the call, not when kHelp is defined.
    return Tr(kHelp);
}

bool ParsePlayOptions(int argc, char** argv, PlayOptions& options, std::string& error) {
    // With this set to 0, getopt_long writes nothing to stderr; every fault comes back as a code
    // handled below.
    opterr = 0;  // the messages are ours, one line each
    optind = 0;  // 0 also resets getopt's state, so parsing can be repeated
    int code = 0;
    // The leading ':' makes a missing value return ':' rather than '?', so "needs a value" and
    // "unknown option" are told apart.
    while ((code = getopt_long(argc, argv, ":h", kOptions, nullptr)) != -1) {
        switch (code) {
            case 'h':
                // -h and --version simply overwrite the action, so the later of the two wins.
                options.action = PlayOptions::Action::kHelp;
                break;
            case kVersion:
                options.action = PlayOptions::Action::kVersion;
                break;
            case kRecord:
                if (!TakeFileName("--record", options.recordPath, error)) {
                    return false;
                }
                break;
            case kForce:
                options.force = true;
                break;
            case kReplay:
                if (!TakeFileName("--replay", options.replayPath, error)) {
                    return false;
                }
                break;
            case kTrace:
                if (!TakeFileName("--trace", options.tracePath, error)) {
                    return false;
                }
                break;
            // This is taken as soon as it is read, so a --lang before a faulty option still
            // chooses the language of the refusal. A --lang after the fault is never reached.
            case kLanguage:
                options.language = optarg;
                break;
            case kNoSettings:
                options.noSettings = true;
                break;
            case kData:
                if (*optarg == '\0') {
                    error = Tr("--data にはフォルダが要る");
                    return false;
                }
                options.dataPath = optarg;
                break;
            case kScale:
                if (!ParseScale(optarg, options.scale)) {
                    error = Refusal(Tr("--scale は 1 から %d までの整数で、'%s' は使えない"),
                                    kMaxScale, Excerpt(optarg).c_str());
                    return false;
                }
                break;
            case kFullscreen:
                options.fullscreen = true;
                break;
            case kPixelPerfect:
                options.pixelPerfect = true;
                break;
            case kScores:
                // Only the default action gives way to --scores, so help and version win in either
                // order: "--help --scores" keeps kHelp, and "--scores --help" ends as kHelp too.
                if (options.action == PlayOptions::Action::kPlay) {
                    options.action = PlayOptions::Action::kScores;
                }
                break;
            case kPaths:
                options.wholePaths = true;
                break;
            case kBoard:
                if (*optarg == '\0') {
                    error = Tr("--board にはアドレスが要る");
                    return false;
                }
                options.boardUrl = optarg;
                break;
            case kBoardName:
                options.boardName = optarg;
                break;
            // By now optind has moved past the option, so argv[optind - 1] is the option that
            // lacked its value.
            case ':':
                error =
                    Refusal(Tr("オプション '%s' には値が要る"), Excerpt(argv[optind - 1]).c_str());
                return false;
            // '?' lands here, both for an unknown option and for a value given to one that takes
            // none, such as --force=x.
            default:
                error = Refusal(Tr("知らないオプション '%s'"), Excerpt(argv[optind - 1]).c_str());
                return false;
        }
    }
    // GNU getopt_long moves operands after the options, so whatever stands at optind is the first
    // stray word, wherever it was on the line.
    if (optind < argc) {
        error = Refusal(Tr("余計な引数 '%s'"), Excerpt(argv[optind]).c_str());
        return false;
    }
    // --force only allows replacing an existing --record or --trace file, so alone it would change
    // nothing.
    if (options.force && options.recordPath.empty() && options.tracePath.empty()) {
        error = Tr("--force は --record ファイル か --trace ファイル と一緒に使う");
        return false;
    }
    // Checked after the loop, so "--paths --scores" is accepted as well as "--scores --paths".
    // With --help or --version present, the action is no longer kScores, so --paths is refused.
    if (options.wholePaths && options.action != PlayOptions::Action::kScores) {
        error = Tr("--paths は --scores と一緒に使う");
        return false;
    }
    // A replay's keys come from the script, so there would be no player's keys to record.
    if (!options.recordPath.empty() && !options.replayPath.empty()) {
        error = Tr("--record と --replay は一緒に使えない");
        return false;
    }
    // On success `error` is left as it was given.
    return true;
}
