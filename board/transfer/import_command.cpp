/*
 * Reads an export file line by line and puts each run back into a store after replaying its
 * recording. RunImport opens the input and the store, starts a VerifierPool, and runs one
 * Import::Work thread per verifier worker. The threads share one Lines reader, whose mutex hands
 * each line to exactly one thread. Each line is parsed, its name cleaned and its keys replayed;
 * the replay's yen, ending and seed must equal the line's before Store::Insert runs. The counters
 * are atomics read after every thread has joined, and the first read or database failure sets
 * `failed`, which stops each thread after the line it holds.
 */
#include "board/transfer/import_command.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/http/api.h"
#include "board/names.h"
#include "board/transfer/open_for_transfer.h"
#include "board/transfer/run_line.h"
#include "board/transfer/transfer_options.h"
#include "board/verify/board_verifiers.h"
#include "kit/excerpt.h"

namespace {

// A line holds one recording (at most kMaxBodyBytes) escaped as JSON, where
// a newline takes two bytes, and the rest of the entry.
constexpr std::size_t kMaxLineBytes = 2 * kMaxBodyBytes + 4096;

int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "doromoka-board import: %s\n", message.c_str());
    return status;
}

// The lines of the file, handed out one at a time to the replaying threads.
class Lines {
  public:
    // kTooLong is a line longer than kMaxLineBytes, kEnd is end of input with nothing read, and
    // kError is a read error on the stream.
    enum class Got { kLine, kTooLong, kEnd, kError };

    explicit Lines(std::FILE* input) : file(input) {}

    // The next line (without its newline) and its number.
    Got Next(std::string& line, long& number) {
        // Reading under the lock keeps each line whole and its number in file order, however many
        // threads call Next.
        std::lock_guard<std::mutex> lock(mutex);
        line.clear();
        bool tooLong = false;
        int c;
        while ((c = std::getc(file)) != EOF && c != '\n') {
            if (line.size() < kMaxLineBytes) {
                line += static_cast<char>(c);
            } else {
                tooLong = true;  // the rest of the line is read past, not kept
            }
        }
        // A last line without a newline still counts as a line; EOF means the end only when
        // nothing at all was read for it. A read error takes precedence over any partly read line.
        if (c == EOF && (std::ferror(file) || (line.empty() && !tooLong))) {
            return std::ferror(file) ? Got::kError : Got::kEnd;
        }
        // Numbering starts at 1 and counts every line handed out, blank ones included, so messages
        // name the line as it stands in the file.
        number = ++count;
        return tooLong ? Got::kTooLong : Got::kLine;
    }

  private:
    std::mutex mutex;
    std::FILE* file;
    long count = 0;
};

class Import {
  public:
    Import(Store& target, VerifierPool& pool) : store(target), verifiers(pool) {}

    // Replays and keeps the lines one thread at a time.
    void Work(Lines& lines) {
        std::string line;
        long number = 0;
        // `failed` is checked before each line is taken, so after a failure a thread finishes at
        // most the line it already holds.
        while (!failed) {
            const Lines::Got got = lines.Next(line, number);
            if (got == Lines::Got::kEnd) {
                return;
            }
            if (got == Lines::Got::kError) {
                Failure("cannot read the file");
                return;
            }
            if (got == Lines::Got::kTooLong) {
                // The run id is given as 0 because the line was never parsed.
                Refuse(number, 0, "the line is longer than a run can be");
            } else if (line.find_first_not_of(" \t\r") != std::string::npos) {
                Take(line, number);
            }
        }
    }

    std::atomic<long> added{0}, present{0}, refused{0};
    std::atomic<bool> failed{false};

  private:
    // Checks run in order from cheapest to dearest: parse, size, name, replay, then the comparison
    // with the file; each refusal reports and returns at once.
    void Take(const std::string& line, long number) {
        Run run;
        std::string error, name;
        if (!ReadRunLine(line, run, error)) {
            Refuse(number, 0, error);
            return;
        }
        // The decoded keys are held to the same kMaxBodyBytes limit a submission's body has.
        if (run.keys.size() > kMaxBodyBytes) {
            Refuse(number, run.id, "the recording is larger than 256 KiB");
            return;
        }
        if (!CleanName(run.name, name, error)) {
            Refuse(number, run.id, error);
            return;
        }
        // The name is stored in the form CleanName gives, not as the file spells it.
        run.name = name;
        // As many importing threads as verifiers: the pool's queue never
        // fills, so the only answers are a verdict or a failed verifier.
        const VerifierPool::Result result = verifiers.Verify(run.keys);
        // Any outcome other than kDone refuses the line rather than retrying it.
        if (result.outcome != VerifierPool::Outcome::kDone) {
            Refuse(number, run.id, "the verifier failed on this recording");
            return;
        }
        const Verdict& verdict = result.verdict;
        if (!verdict.ok) {
            Refuse(number, run.id, verdict.message);
            return;
        }
        // The file's claims must equal the replay exactly. If the file says 500 yen and the replay
        // gives 480, the line is refused with both values in the message.
        if (verdict.yen != run.yen || verdict.ending != run.ending || verdict.seed != run.seed) {
            Refuse(number, run.id,
                   "its replay gives " + std::to_string(verdict.yen) + " yen (" + verdict.ending +
                       " ending, seed " + std::to_string(verdict.seed) + "), not the " +
                       std::to_string(run.yen) + " yen (" + kit::Excerpt(run.ending, 20) +
                       " ending, seed " + std::to_string(run.seed) + ") the file says");
            return;
        }
        // passes, version and digest come from the replay, not from the file; the header notes
        // that Insert recognises a run already on the board by its digest.
        run.passes = verdict.passes;
        run.version = verdict.version;
        run.digest = verdict.digest;
        try {
            const Store::Inserted inserted = store.Insert(run);
            if (inserted.duplicate) {
                ++present;
            } else {
                ++added;
                // Insert may give the run a different id when its own is taken; the run still
                // counts as added, and the new id is reported.
                if (inserted.id != run.id) {
                    std::fprintf(stderr,
                                 "doromoka-board import: line %ld: run %lld is kept as run %lld "
                                 "(its number was taken)\n",
                                 number, static_cast<long long>(run.id),
                                 static_cast<long long>(inserted.id));
                }
            }
        } catch (const StoreError& e) {
            // A database error stops the whole import; runs inserted before it stay in the store.
            Failure(std::string("the database failed: ") + e.what());
        }
    }

    // An id of 0 leaves the run part out of the message.
    void Refuse(long number, std::int64_t id, const std::string& reason) {
        ++refused;
        const std::string run = id != 0 ? " (run " + std::to_string(id) + ")" : "";
        std::fprintf(stderr, "doromoka-board import: line %ld%s refused: %s\n", number, run.c_str(),
                     kit::Excerpt(reason, 200).c_str());
    }

    void Failure(const std::string& message) {
        // exchange lets only the first failure print, however many threads fail at the same time.
        if (!failed.exchange(true)) {
            Fail(message + "; what was kept stays, and importing again goes on from there", 1);
        }
    }

    Store& store;
    VerifierPool& verifiers;
};

}  // namespace

int RunImport(int argc, char** argv) {
    TransferOptions options;
    std::string error;
    if (!ParseTransferOptions(argc, argv, true, options, error)) {
        return Fail(error + " (usage: doromoka-board import [--database DB] [--verifiers N] FILE)",
                    2);
    }
    // fstat catches a directory, which fopen can open but which cannot be read as lines; that case
    // is refused with status 2 like an unopenable file.
    std::FILE* input = options.file == "-" ? stdin : std::fopen(options.file.c_str(), "rb");
    struct stat about;
    if (input == nullptr || fstat(fileno(input), &about) != 0 || S_ISDIR(about.st_mode)) {
        const std::string reason = input == nullptr ? std::strerror(errno) : "a folder";
        if (input != nullptr && input != stdin) {
            std::fclose(input);
        }
        return Fail("cannot read " + kit::Excerpt(options.file) + ": " + reason, 2);
    }
    const VerifierPool::Options verifierOptions = BoardVerifiers(options.verifiers);
    std::unique_ptr<Store> store;
    // An empty program path from BoardVerifiers means no verifier can start. Fail prints the
    // reason, but the store stays null, so the branch below closes the input and returns 1.
    if (verifierOptions.program.empty()) {
        Fail("cannot find its own program to run the verifiers", 1);
    } else {
        store = OpenForTransfer("import", options.database, options.databaseConnections, false);
    }
    if (!store) {
        if (input != stdin) {
            std::fclose(input);
        }
        return 1;
    }

    VerifierPool pool(verifierOptions);
    Import import(*store, pool);
    Lines lines(input);
    std::vector<std::thread> threads;
    // One thread per worker keeps the pool's queue from filling, as the comment in Take relies on.
    for (int i = 0; i < verifierOptions.workers; ++i) {
        threads.emplace_back([&import, &lines] { import.Work(lines); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Stop runs only after every thread has joined, so no Verify call is still waiting on the
    // pool.
    pool.Stop();
    if (input != stdin) {
        std::fclose(input);
    }
    std::printf("%ld runs imported, %ld already there, %ld refused\n", import.added.load(),
                import.present.load(), import.refused.load());
    return import.failed || import.refused > 0 ? 1 : 0;
}
