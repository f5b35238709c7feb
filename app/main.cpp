// doromoka: the game in a window.
#include <csignal>

#include "app/play_command.h"
#include "app/play_session.h"

int main(int argc, char** argv) {
    // A trace's reader that goes away is a failed write the game reports and
    // plays on from, not a silent death that loses the recording's last run.
    std::signal(SIGPIPE, SIG_IGN);
    return RunPlayCommand(argc, argv, &PlayHelpText, &RunPlaySession);
}
