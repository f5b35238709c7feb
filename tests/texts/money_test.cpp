// Money as each language writes it, wherever the player reads it outside
// the game's drawn texts (the table, the pause screen's best, the notices,
// --scores, the board's answer): as the HUD and the endings write it, the
// plain number in Japanese (290300円), grouped in threes in English
// (290,300 yen).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_keeper.h"
#include "app/scores_command.h"
#include "program/language.h"

namespace {

TEST(YenText, IsWrittenAsTheHudAndTheEndingsWriteIt) {
    struct Case {
        int yen;
        const char* japanese;
        const char* english;
    };
    const Case cases[] = {
        {0, "0円", "0 yen"},
        {999, "999円", "999 yen"},
        {1000, "1000円", "1,000 yen"},
        {290300, "290300円", "290,300 yen"},
        {-1200, "-1200円", "-1,200 yen"},
        {2147483647, "2147483647円", "2,147,483,647 yen"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(SelectLanguage({"ja"}, {DOROMOKA_TEST_LOCALE_DIR}), "ja");
        EXPECT_EQ(YenText(c.yen), c.japanese);
        ASSERT_EQ(SelectLanguage({"en"}, {DOROMOKA_TEST_LOCALE_DIR}), "en");
        EXPECT_EQ(YenText(c.yen), c.english);
    }
    SelectLanguage({}, {});
}

// doromoka --scores: ten runs in columns that line up in both languages
// (the yen right-aligned, written as the language writes it; the ending;
// the date) within 80 columns, the recordings by their file names and then
// the folder, as ~/... in the home folder; --paths: whole paths.
TEST(ScoresTable, LinesUpWithinEightyColumnsInBothLanguages) {
    std::vector<KeptRun> runs;
    const int yen[] = {1234500, 297600, 200000, 99900, 12300, 1100, 300, 0, -200, -1400};
    for (int i = 0; i < 10; ++i) {
        const std::string second = std::to_string(10 + i);
        runs.push_back(KeptRun{.yen = yen[i],
                               .good = yen[i] >= 200000,
                               .date = "2026-12-16 07:40:" + second,
                               .version = "1.0.0",
                               .recording = "run-20261216-0740" + second + ".keys"});
    }
    const std::string home = "/home/player";
    const std::string folder = home + "/.local/share/doromoka/runs";
    setenv("HOME", home.c_str(), 1);
    // The columns of a line, as a terminal shows them: kana, kanji and 円
    // take two.
    const auto columns = [](const std::string& line) {
        int width = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto c = static_cast<unsigned char>(line[i]);
            width += c < 0x80 ? 1 : c >= 0xE0 ? 2 : 0;  // the table's wide characters are 3 bytes
        }
        return width;
    };
    for (const char* language : {"ja", "en"}) {
        ASSERT_EQ(SelectLanguage({language}, {DOROMOKA_TEST_LOCALE_DIR}), language);
        std::istringstream lines(ScoresTable(runs, folder, false));
        std::vector<std::string> rows;
        for (std::string line; std::getline(lines, line);) {
            rows.push_back(line);
        }
        ASSERT_EQ(rows.size(), 11u) << language;
        int dateColumn = -1;
        for (int i = 0; i < 10; ++i) {
            const std::string& row = rows[static_cast<std::size_t>(i)];
            EXPECT_LE(columns(row), 80) << row;
            // The yen ends where every other row's does, and the date starts
            // in the same column.
            const std::string yenText = YenText(yen[i]);
            const std::size_t yenAt = row.find("  " + yenText + "  ");
            ASSERT_NE(yenAt, std::string::npos) << row;
            const std::size_t dateAt = row.find(runs[static_cast<std::size_t>(i)].date);
            ASSERT_NE(dateAt, std::string::npos) << row;
            const int date = columns(row.substr(0, dateAt));
            if (dateColumn < 0) {
                dateColumn = date;
            }
            EXPECT_EQ(date, dateColumn) << language << ": " << row;
            EXPECT_EQ(columns(row.substr(0, yenAt + 2 + yenText.size())) - date,
                      columns(rows[0].substr(
                          0, rows[0].find("  " + YenText(yen[0])) + 2 + YenText(yen[0]).size())) -
                          dateColumn)
                << language << ": the yen is not right-aligned: " << row;
            EXPECT_TRUE(row.ends_with("  " + runs[static_cast<std::size_t>(i)].recording)) << row;
        }
        EXPECT_NE(rows[10].find("~/.local/share/doromoka/runs/"), std::string::npos) << rows[10];
        EXPECT_LE(columns(rows[10]), 80) << rows[10];
        // --paths: each recording by its whole path, and no folder line.
        const std::string whole = ScoresTable(runs, folder, true);
        EXPECT_NE(whole.find("  " + folder + "/run-20261216-074010.keys\n"), std::string::npos);
        EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 10);
    }
    ASSERT_EQ(SelectLanguage({"en"}, {DOROMOKA_TEST_LOCALE_DIR}), "en");
    EXPECT_EQ(ScoresTable({}, folder, false), "No runs kept yet.\n");
    SelectLanguage({}, {});
}

}  // namespace
