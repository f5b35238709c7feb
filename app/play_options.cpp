#include "app/play_options.h"

#include <getopt.h>

#include "app/tr.h"

namespace {

constexpr const char* kHelp =
    // TRANSLATORS: the answer to doromoka --help. Keep the option names and
    // the language codes as they are.
    N_("使い方: doromoka [オプション]...\n"
       "\n"
       "通行人を殴り、飛び出した小銭を拾い集めて、\n"
       "90秒で200000円を巻き上げろ。\n"
       "\n"
       "オプション:\n"
       "  -h, --help       この説明を表示して終わる\n"
       "      --version    バージョンを表示して終わる\n"
       "      --lang 言語  表示する言語 (ja か en)。指定しなければ環境変数\n"
       "                   LANGUAGE, LC_ALL, LC_MESSAGES, LANG の順に従う\n"
       "\n"
       "操作:\n"
       "  矢印キー  歩く (二つ同時に押すと斜めに歩く)\n"
       "  Z         パンチ。押し続けてから離すと溜めパンチ\n"
       "  Z         タイトル、ストーリー、エンディングを進める\n"
       "\n"
       "ウィンドウを閉じると終了します。\n");

enum LongOnly { kVersion = 256, kLanguage };

constexpr option kOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {"lang", required_argument, nullptr, kLanguage},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

const char* PlayHelpText() {
    return Tr(kHelp);
}

bool ParsePlayOptions(int argc, char** argv, PlayOptions& options, std::string& error) {
    opterr = 0;  // the messages are ours, one line each
    optind = 0;  // 0 also resets getopt's state, so parsing can be repeated
    int code = 0;
    while ((code = getopt_long(argc, argv, ":h", kOptions, nullptr)) != -1) {
        switch (code) {
            case 'h':
                options.action = PlayOptions::Action::kHelp;
                break;
            case kVersion:
                options.action = PlayOptions::Action::kVersion;
                break;
            case kLanguage:
                options.language = optarg;
                break;
            case ':':
                error = std::string("option '") + argv[optind - 1] + "' needs a value";
                return false;
            default:
                error = std::string("unknown option '") + argv[optind - 1] + "'";
                return false;
        }
    }
    if (optind < argc) {
        error = std::string("unexpected argument '") + argv[optind] + "'";
        return false;
    }
    return true;
}
