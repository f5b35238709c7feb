#include "app/scores_command.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/kept_runs_store.h"
#include "app/run_keeper.h"
#include "common/tr.h"
#include "kit/text_format.h"

namespace {

// The columns a text takes in a terminal: two for the wide characters the
// table's words use (kana, kanji, fullwidth forms, CJK punctuation), one for
// every other character. UTF-8's continuation bytes take none.
int DisplayWidth(const std::string& text) {
    int width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t code = lead;
        std::size_t length = 1;
        if (lead >= 0xF0) {
            code = lead & 0x07u;
            length = 4;
        } else if (lead >= 0xE0) {
            code = lead & 0x0Fu;
            length = 3;
        } else if (lead >= 0xC0) {
            code = lead & 0x1Fu;
            length = 2;
        }
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        }
        const bool wide =
            (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
            (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
            (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
            (code >= 0xFFE0 && code <= 0xFFE6) || (code >= 0x20000 && code <= 0x3FFFD);
        width += wide ? 2 : 1;
        i += length;
    }
    return width;
}

// `text` padded with spaces to `width` columns, on the left or the right.
std::string Padded(const std::string& text, int width, bool right) {
    const std::string spaces(static_cast<std::size_t>(std::max(0, width - DisplayWidth(text))),
                             ' ');
    return right ? spaces + text : text + spaces;
}

// The start of a path in the home folder, written as the shell would: ~/...
std::string Short(const std::string& path) {
    const char* home = std::getenv("HOME");
    const std::string prefix = home != nullptr && home[0] == '/' ? std::string(home) + "/" : "";
    return prefix.size() > 1 && path.starts_with(prefix) ? "~/" + path.substr(prefix.size()) : path;
}

}  // namespace

std::string ScoresTable(const std::vector<KeptRun>& runs, const std::string& folder,
                        bool wholePaths) {
    if (runs.empty()) {
        return Tr("記録はまだありません。\n");
    }
    const KeptRunsStore store(folder);
    struct Row {
        std::string rank, yen, ending, date, recording;
    };
    std::vector<Row> rows;
    const auto rankText = [](int rank) {
        char text[32];
        // TRANSLATORS: the rank of a run in the table doromoka --scores
        // prints ("1位" to "10位").
        kit::FormatTextWith(text, sizeof text, Tr("%d位"), rank);
        return std::string(text);
    };
    // The rank's, the yen's and the ending's; the rank's as wide as a full
    // table's last and the ending's as the wider of the two, so that the
    // columns stay where they are as the table fills.
    int widths[3] = {DisplayWidth(rankText(static_cast<int>(kKeptRunCount))), 0,
                     std::max(DisplayWidth(EndingText(true)), DisplayWidth(EndingText(false)))};
    for (const KeptRun& run : runs) {
        Row row{rankText(static_cast<int>(rows.size()) + 1), YenText(run.yen), EndingText(run.good),
                run.date, wholePaths ? store.PathOf(run) : run.recording};
        widths[0] = std::max(widths[0], DisplayWidth(row.rank));
        widths[1] = std::max(widths[1], DisplayWidth(row.yen));
        widths[2] = std::max(widths[2], DisplayWidth(row.ending));
        rows.push_back(std::move(row));
    }
    std::string table;
    for (const Row& row : rows) {
        table += Padded(row.rank, widths[0], true) + "  " + Padded(row.yen, widths[1], true) +
                 "  " + Padded(row.ending, widths[2], false) + "  " + row.date + "  " +
                 row.recording + "\n";
    }
    if (!wholePaths) {
        char where[512];
        // TRANSLATORS: the last line of doromoka --scores; %s: the folder of
        // the recordings, as ~/... when it is in the home folder.
        kit::FormatTextWith(where, sizeof where, Tr("記録のファイル: %s/（--paths でフルパス）\n"),
                            Short(folder).c_str());
        table += where;
    }
    return table;
}

int PrintScores(bool noSettings, bool wholePaths) {
    const std::string folder = noSettings ? "" : KeptRunsFolder();
    const KeptRunsStore store(folder);
    const std::vector<KeptRun> runs = folder.empty() ? std::vector<KeptRun>{} : store.Load();
    std::fputs(ScoresTable(runs, folder, wholePaths).c_str(), stdout);
    return 0;
}
bool FindKeptRecording(int rank, bool noSettings, std::string& path, std::string& error) {
    const std::string folder = noSettings ? "" : KeptRunsFolder();
    if (folder.empty()) {
#ifdef _WIN32
        constexpr const char* kUnset = "there is no folder of kept runs (APPDATA is not set)";
#else
        constexpr const char* kUnset = "there is no folder of kept runs (HOME is not set)";
#endif
        error = noSettings ? "--no-settings reads no kept runs" : kUnset;
        return false;
    }
    const KeptRunsStore store(folder);
    const std::vector<KeptRun> runs = store.Load();
    if (rank > static_cast<int>(runs.size())) {
        error = runs.empty() ? "no run is kept yet"
                             : "no run is kept at rank " + std::to_string(rank) +
                                   " (doromoka --scores lists them)";
        return false;
    }
    path = store.PathOf(runs[static_cast<std::size_t>(rank - 1)]);
    return true;
}
