// What the window shows of the kept runs, the best runs played: the program
// around the game fills it in, the window reads it (the result screen's
// notice, the pause screen's best take, the title's table) and tells the
// program which run the player chose to watch.
#pragma once

#include <string>
#include <vector>

namespace kit {

// One kept run as the table shows it, its texts in the player's language.
struct ScoreRow {
    std::string yen;  // "213,400円"
    std::string ending;
    std::string date;
};

struct ScoreBoard {
    std::vector<ScoreRow> rows;  // best first
    std::string best;            // the pause screen's line on the best take; "" when none
    // Shown over the picture for a few seconds each time `noticeSerial`
    // changes: what became of the round that just ended.
    std::string notice;
    int noticeSerial = 0;
    // The same, above the notice and for longer, each time
    // `boardAnswerSerial` changes: the score board's answer to the round
    // sent to it, or why it did not go there.
    std::string boardAnswer;
    int boardAnswerSerial = 0;
    // Every word the program may put in the notices, the best take's line
    // and the rows besides digits: the window prepares their glyphs ahead.
    std::string words;
    // The title shows: its key (S) opens the table.
    bool atTitle = false;
    // The rank (1, 2, ...) the player chose in the table to watch; 0 while none.
    int chosen = 0;
};

}  // namespace kit
