// Reading compiled catalogues: lookups, what is left out, and broken files
// refused with a reason instead of read past their end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/message_catalogue.h"
#include "tests/texts/mo_file.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The catalogue built for the tests, in the usual LC_MESSAGES layout under the test locale folder.
const std::string kEnglish = std::string(DOROMOKA_TEST_LOCALE_DIR) + "/en/LC_MESSAGES/doromoka.mo";

// The header sits under the empty id, a context is joined to its id by byte 4, and plural forms
// are separated by zero bytes, which the s suffix keeps inside the std::string instead of ending
// it there.
const mofile::Entries kSample = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"そこまで!", "Time!"},
    {"巻き上げた金：%d円", "Loot: %d yen"},
    {"スタッフ", ""},                      // not translated
    {"menu\x04スタッフ", "Staff (menu)"},  // with a context
    {"小銭\0小銭たち"s, "coin\0coins"s},   // with plural forms
};

// Make writes the same entries little- or big-endian; the magic number tells Parse which, and
// every lookup must agree.
TEST(MessageCatalogue, FindsEachTranslationInEitherByteOrder) {
    for (const bool bigEndian : {false, true}) {
        MessageCatalogue catalogue;
        std::string error;
        ASSERT_TRUE(catalogue.Parse(mofile::Make(kSample, bigEndian), error)) << error;
        EXPECT_STREQ(catalogue.Find("そこまで!"), "Time!");
        EXPECT_STREQ(catalogue.Find("巻き上げた金：%d円"), "Loot: %d yen");
        // A plural entry answers its singular id with its first form.
        EXPECT_STREQ(catalogue.Find("小銭"), "coin");
        // The context entry for スタッフ carries a translation, yet a plain lookup of スタッフ still gets
        // null.
        EXPECT_EQ(catalogue.Find("スタッフ"), nullptr);  // empty: keep the original
        EXPECT_EQ(catalogue.Find(""), nullptr);          // the header is no message
        EXPECT_EQ(catalogue.Find("そこまで"), nullptr);
        EXPECT_EQ(catalogue.Find(nullptr), nullptr);
        EXPECT_EQ(catalogue.Size(), 3u);
    }
}

// A translation is kept only if its conversions match the message's one by one: a length modifier
// (%ld), %n, a position (%1$d), %i for %d or a changed width each refuse it, while %% is plain
// text and may be added.
TEST(MessageCatalogue, LeavesOutTranslationsThatTakeOtherValues) {
    const mofile::Entries entries = {
        {"金：%d円", "Loot: %d yen"},
        {"金:%d円", "Take: %s"},
        {"%d:%d", "%d"},
        {"%02d:%02d", "%2d.%-3d"},
        {"%d円", "%ld yen"},
        {"%d円", "%n"},
        {"100%%", "100%% sure"},
        {"%d円", "%1$d yen"},
        {"%*d", "%d"},
        {"%5.2f", "%g"},
        {"%s", "%c"},
        {"終わり%d", "the end %d%%"},
        {"%02d:%02d", "%02d.%02d"},
        {"%d円", "%999999999d yen"},
        {"%d円", "%-d yen"},
        {"%.2f", "%.9f"},
        {"%d", "%i"},
        {"金：%d円", "Loot: %'d yen"},
        {"%'d円", "%d yen"},
        {"%d円", "%'9d yen"},
    };
    // Conversions must be the message's exactly: flags, width and precision
    // too ("%999999999d" would pad a number to a gigabyte); only the grouping
    // flag is the translation's to add or leave out.
    const bool kept[] = {true,  false, false, false, false, false, true,  false, false, false,
                         false, true,  true,  false, false, false, false, true,  true,  false};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(SameFormatArguments(entries[i].first, entries[i].second), kept[i])
            << entries[i].first << " -> " << entries[i].second;
    }
    MessageCatalogue catalogue;
    std::string error;
    // Parse drops the entry whose translation takes a string for %d, counts it in FormatsLeftOut
    // and keeps the good one.
    ASSERT_TRUE(
        catalogue.Parse(mofile::Make({{"金：%d円", "Loot: %d yen"}, {"金:%d円", "%s"}}), error));
    EXPECT_STREQ(catalogue.Find("金：%d円"), "Loot: %d yen");
    EXPECT_EQ(catalogue.Find("金:%d円"), nullptr);
    EXPECT_EQ(catalogue.FormatsLeftOut(), 1);
}

// Header words: 0 magic, 4 revision, 8 entry count, 12 and 16 the two table offsets; the messages
// table starts at 28, each entry a length then an offset. Every case must fail with a reason and
// leave the catalogue empty.
TEST(MessageCatalogue, RefusesBrokenFilesWithAReason) {
    const std::string good = mofile::Make(kSample);
    auto withWord = [&](std::size_t at, std::uint32_t word) {
        std::string bytes = good;
        // Words go in little-endian, as Make lays out good by default.
        mofile::PutWord(bytes, at, word, false);
        return bytes;
    };
    std::string unterminated = good;
    unterminated.back() = 'x';  // the last string no longer ends with a zero byte
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"short header", good.substr(0, 27)},
        {"wrong magic", withWord(0, 0x12345678u)},
        {"unknown revision", withWord(4, 2u << 16)},
        {"too many entries", withWord(8, 0x10000000u)},
        {"messages table past the end", withWord(12, 0xFFFFFFF0u)},
        {"translations table past the end", withWord(16, static_cast<std::uint32_t>(good.size()))},
        {"string offset past the end", withWord(28 + 4, 0xFFFFFFFFu)},
        {"string length past the end", withWord(28, 0xFFFFFFFFu)},
        {"unterminated string", unterminated},
    };
    for (const auto& c : cases) {
        MessageCatalogue catalogue;
        std::string error;
        EXPECT_FALSE(catalogue.Parse(c.bytes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(catalogue.Size(), 0u) << c.what;
    }
}

// Each prefix of the real file, from empty to one byte short, must be refused, so no cut passes as
// a smaller catalogue; only the whole file parses.
TEST(MessageCatalogue, EveryCutOfTheEnglishCatalogueIsRefused) {
    std::ifstream in(kEnglish, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    ASSERT_GT(bytes.size(), 100u) << kEnglish;
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        MessageCatalogue catalogue;
        std::string error;
        ASSERT_FALSE(catalogue.Parse(bytes.substr(0, length), error)) << length;
    }
    MessageCatalogue whole;
    std::string error;
    EXPECT_TRUE(whole.Parse(bytes, error)) << error;
}

TEST(MessageCatalogue, TheEnglishCatalogueLoadsWhole) {
    MessageCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.Load(kEnglish, error)) << error;
    // The shipped English catalogue has no translation left out for its format.
    EXPECT_GE(catalogue.Size(), 40u);
    EXPECT_EQ(catalogue.FormatsLeftOut(), 0);
    EXPECT_STREQ(catalogue.Find("ドロモカ"), "Doromoka");
}

// A directory, a FIFO and a text file, all named .mo, and a name that is not there; a plain open
// of a FIFO for reading blocks until a writer opens it, so Load must refuse it without waiting.
TEST(MessageCatalogue, FilesThatAreNoCatalogueAreRefusedWithoutWaiting) {
    const fs::path folder =
        fs::temp_directory_path() / ("doromoka-catalogue-" + std::to_string(getpid()));
    fs::create_directories(folder / "folder.mo");
    ASSERT_EQ(mkfifo((folder / "fifo.mo").c_str(), 0600), 0);
    std::ofstream(folder / "text.mo") << "msgid \"\"\nmsgstr \"\"\n";
    for (const char* name : {"missing.mo", "folder.mo", "fifo.mo", "text.mo"}) {
        MessageCatalogue catalogue;
        std::string error;
        EXPECT_FALSE(catalogue.Load((folder / name).string(), error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    std::error_code ignored;
    // The error_code overload keeps cleanup from throwing.
    fs::remove_all(folder, ignored);
}

}  // namespace
