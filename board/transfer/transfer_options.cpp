/*
 * Parses the export and import command lines into TransferOptions using getopt_long with long
 * options only. Number values go through ParseConnections and ParseVerifiers. --verifiers is
 * refused unless the caller allows it, and exactly one positional FILE must remain. Any failure
 * returns false with a one-line message in `error`.
 */
#include "board/transfer/transfer_options.h"

#include <getopt.h>

#include "board/board_options.h"
#include "kit/excerpt.h"

bool ParseTransferOptions(int argc, char** argv, bool verifiers, TransferOptions& options,
                          std::string& error) {
    // The ids start at 1000, so they cannot clash with getopt's ':' and '?' returns.
    enum { kDatabase = 1000, kConnections, kVerifiers };
    static const option longOptions[] = {
        {"database", required_argument, nullptr, kDatabase},
        {"db-connections", required_argument, nullptr, kConnections},
        {"verifiers", required_argument, nullptr, kVerifiers},
        {nullptr, 0, nullptr, 0},
    };
    // opterr = 0 keeps getopt silent, and optind = 1 restarts scanning for this argv.
    opterr = 0;
    optind = 1;
    int option;
    while ((option = getopt_long(argc, argv, ":", longOptions, nullptr)) != -1) {
        // optarg is null for the ':' and unknown-option cases, so it becomes an empty string here.
        const std::string value = optarg != nullptr ? optarg : "";
        switch (option) {
            case kDatabase:
                options.database = value;
                break;
            case kConnections:
                if (!ParseConnections(value, options.databaseConnections, error)) {
                    return false;
                }
                break;
            case kVerifiers:
                if (!verifiers) {
                    error = "unknown option '--verifiers'";
                    return false;
                }
                if (!ParseVerifiers(value, options.verifiers, error)) {
                    return false;
                }
                break;
            case ':':
                error = std::string("option ") + argv[optind - 1] + " needs a value";
                return false;
            default:
                error = "unknown option '" + kit::Excerpt(argv[optind - 1]) + "'";
                return false;
        }
    }
    // With no positional argument left, the message asks for FILE; with two or more, argv[optind +
    // 1] is the first surplus one and is named in the error.
    if (optind + 1 != argc) {
        error = optind == argc ? "which FILE?"
                               : "unexpected argument '" + kit::Excerpt(argv[optind + 1]) + "'";
        return false;
    }
    options.file = argv[optind];
    return true;
}
