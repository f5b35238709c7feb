// The game's board sender alone, for the tests: sends one recording as the
// game sends a finished round, waits up to LINGER seconds for the send to
// end, then ends as the game does (a send still in flight gets the
// sender's short grace, then is given up). The words the window would show
// go to standard output, in LANGUAGE when a locale folder is given.
//   send_probe URL NAME FILE LINGER [LOCALE_FOLDER LANGUAGE]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "app/board_address.h"
#include "app/board_sender.h"
#include "program/language.h"

int main(int argc, char** argv) {
    if (argc != 5 && argc != 7) {
        std::fprintf(stderr, "usage: send_probe URL NAME FILE LINGER [LOCALE_FOLDER LANGUAGE]\n");
        return 2;
    }
    if (argc == 7) {
        SelectLanguage({argv[6]}, {argv[5]});
    }
    std::string runs, error;
    if (!BoardRunsAddress(argv[1], runs, error)) {
        std::fprintf(stderr, "send_probe: %s\n", error.c_str());
        return 2;
    }
    std::ifstream file(argv[3], std::ios::binary);
    const std::string recording{std::istreambuf_iterator<char>(file), {}};
    const auto linger = std::chrono::seconds(std::atoi(argv[4]));
    std::optional<std::string> answer;
    {
        BoardSender sender(runs, argv[1], argv[2]);
        sender.Send(recording);
        const auto start = std::chrono::steady_clock::now();
        while (!sender.Idle() && std::chrono::steady_clock::now() - start < linger) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        answer = sender.TakeAnswer();
    }
    if (answer) {
        std::printf("%s\n", answer->c_str());
    }
    return 0;
}
