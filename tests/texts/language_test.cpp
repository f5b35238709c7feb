// Which language the game speaks: --lang, else the usual variables, read as
// they are (the locale need not be installed); Japanese for C, for Japanese
// and for every language without a catalogue, without a word about it.
#include "program/language.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/tr.h"
#include "tests/texts/mo_file.h"

namespace {

namespace fs = std::filesystem;
using Languages = std::vector<std::string>;

// The codeset after the dot is dropped, any @modifier kept, and candidates run from most to least
// precise: sr_RS.UTF-8@latin gives sr_RS@latin, sr@latin, sr_RS, sr. C, POSIX, C with a codeset,
// the empty string and names with path parts give no language.
TEST(LocaleLanguages, FromMostToLeastPrecise) {
    const std::map<std::string, Languages> cases = {
        {"en_US.UTF-8", {"en_US", "en"}},
        {"en", {"en"}},
        {"en_GB", {"en_GB", "en"}},
        {"ja_JP.eucJP", {"ja_JP", "ja"}},
        {"sr_RS.UTF-8@latin", {"sr_RS@latin", "sr@latin", "sr_RS", "sr"}},
        {"en_IE@euro", {"en_IE@euro", "en@euro", "en_IE", "en"}},
        {"en_US.ISO-8859-15@euro", {"en_US@euro", "en@euro", "en_US", "en"}},
        {"de@euro", {"de@euro", "de"}},
        {"C", {}},
        {"C.UTF-8", {}},
        {"C.utf8", {}},
        {"POSIX", {}},
        {"", {}},
        {"../en", {}},
        {"en/../../x", {}},
    };
    for (const auto& [locale, languages] : cases) {
        EXPECT_EQ(LocaleLanguages(locale), languages) << locale;
    }
}

// The option decides alone when given, even empty; without it LANGUAGE, a colon list, comes first,
// then the first non-empty of LC_ALL, LC_MESSAGES and LANG.
TEST(WantedLanguages, TheOptionThenLanguageThenTheFirstLocaleVariableSet) {
    struct Case {
        std::optional<std::string> option;
        std::map<std::string, std::string> environment;
        Languages wanted;
    };
    // An empty variable counts as unset, LANGUAGE wins even over LC_ALL=C, and a LANGUAGE of only
    // C and empty items gives nothing rather than falling back to LANG. The option is folded to
    // the usual form (EN_us.utf8 gives en_US, en); an unknown word such as english passes through.
    const Case cases[] = {
        {std::nullopt, {}, {}},
        {std::nullopt, {{"LANG", "en_US.UTF-8"}}, {"en_US", "en"}},
        {std::nullopt, {{"LANG", "C.UTF-8"}}, {}},
        {std::nullopt, {{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, {"en_GB", "en"}},
        {std::nullopt, {{"LC_MESSAGES", "en_GB.UTF-8"}, {"LC_ALL", "C"}}, {}},
        {std::nullopt, {{"LC_ALL", ""}, {"LANG", "en"}}, {"en"}},
        {std::nullopt, {{"LANGUAGE", "fr:en_GB"}, {"LANG", "ja_JP"}}, {"fr", "en_GB", "en"}},
        {std::nullopt, {{"LANGUAGE", "en"}, {"LC_ALL", "C"}}, {"en"}},
        {std::nullopt, {{"LANGUAGE", ""}, {"LANG", "en_US"}}, {"en_US", "en"}},
        {std::nullopt, {{"LANGUAGE", "::C:"}, {"LANG", "en_US"}}, {}},
        {"en", {{"LANGUAGE", "ja"}, {"LANG", "ja_JP"}}, {"en"}},
        {"ja", {{"LANG", "en_US"}}, {"ja"}},
        {"", {{"LANG", "en_US"}}, {}},
        // --lang as players type it.
        {"EN", {}, {"en"}},
        {"en-US", {}, {"en_US", "en"}},
        {"en-us", {}, {"en_US", "en"}},
        {"en_US.UTF-8", {}, {"en_US", "en"}},
        {"EN_us.utf8", {}, {"en_US", "en"}},
        {"JA", {{"LANG", "en_US"}}, {"ja"}},
        {"ja-JP", {}, {"ja_JP", "ja"}},
        {"english", {}, {"english"}},
        {"sr-RS@latin", {}, {"sr_RS@latin", "sr@latin", "sr_RS", "sr"}},
    };
    for (const Case& c : cases) {
        // The lookup stands in for the environment: null for a name the case does not set.
        const auto lookup = [&](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(WantedLanguages(c.option, lookup), c.wanted)
            << c.option.value_or("(no option)") << ", " << c.environment.size() << " variables";
    }
}

// Locale folders under a temporary folder, with catalogues in them.
class SelectLanguageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the folder name keeps concurrent runs of the suite apart.
        root = fs::temp_directory_path() / ("doromoka-language-" + std::to_string(getpid()));
        fs::create_directories(root);
    }
    void TearDown() override {
        // An empty selection puts Tr back to Japanese, so no catalogue outlives its test.
        SelectLanguage({}, {});
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path Folder(const std::string& name) { return root / name; }
    void Write(const std::string& folder, const std::string& language, const std::string& bytes) {
        // The layout SelectLanguage searches: folder, then language, then LC_MESSAGES/doromoka.mo.
        const fs::path dir = root / folder / language / "LC_MESSAGES";
        fs::create_directories(dir);
        std::ofstream(dir / "doromoka.mo", std::ios::binary) << bytes;
    }
    // SelectLanguage, with what it said on standard error.
    std::string Select(const Languages& wanted, const std::vector<fs::path>& folders,
                       std::string& said) {
        // SelectLanguage reports on standard error, so it is captured here for the tests to check.
        testing::internal::CaptureStderr();
        const std::string chosen = SelectLanguage(wanted, folders);
        said = testing::internal::GetCapturedStderr();
        return chosen;
    }

    fs::path root;
};

TEST_F(SelectLanguageTest, TheFirstWantedLanguageWithACatalogueWins) {
    Write("second", "en", mofile::Make({{"そこまで!", "Time!"}}));
    Write("second", "de", mofile::Make({{"そこまで!", "Schluss!"}}));
    const std::vector<fs::path> folders = {Folder("first"), Folder("second")};
    std::string said;
    // fr and en_GB have no catalogue and the folder first does not exist, all passed over without
    // a word; en is found in the second folder before de is reached.
    EXPECT_EQ(Select({"fr", "en_GB", "en", "de"}, folders, said), "en");
    EXPECT_STREQ(Tr("そこまで!"), "Time!");
    EXPECT_STREQ(Tr("ワザマエ！"), "ワザマエ！");  // not in the catalogue: Japanese
    EXPECT_EQ(said, "");
}

TEST_F(SelectLanguageTest, JapaneseForJapaneseAndForLanguagesWithoutACatalogue) {
    Write("locale", "en", mofile::Make({{"そこまで!", "Time!"}}));
    const std::vector<fs::path> folders = {Folder("locale")};
    // ja needs no catalogue, so it wins wherever it comes first, even before an en that has one;
    // an empty list and a language without a catalogue end on ja too.
    for (const Languages& wanted :
         {Languages{"ja", "en"}, Languages{"ja_JP", "ja", "en"}, Languages{"fr"}, Languages{}}) {
        std::string said;
        EXPECT_EQ(Select(wanted, folders, said), "ja");
        EXPECT_STREQ(Tr("そこまで!"), "そこまで!");
        EXPECT_EQ(said, "") << "nothing to say about a language the game does not have";
    }
    std::string said;
    // A folder that does not exist is no error either.
    EXPECT_EQ(Select({"en"}, {Folder("nowhere")}, said), "ja");
    EXPECT_EQ(said, "");
}

TEST_F(SelectLanguageTest, ALanguageAskedForThatTheGameLacksIsSaidInOneLine) {
    Write("locale", "en", mofile::Make({{"そこまで!", "Time!"}}));
    Write("other", "en", mofile::Make({{"そこまで!", "Time!"}}));
    const std::vector<fs::path> folders = {Folder("locale"), Folder("other"), Folder("nowhere")};
    // ja leads the list; en appears once although two folders hold it, and the missing folder adds
    // nothing.
    EXPECT_EQ(AvailableLanguages(folders), (Languages{"ja", "en"}));
    struct Case {
        std::string option;
        bool said;
    };
    const Case cases[] = {
        {"en", false}, {"EN", false},    {"en-US", false}, {"en_US.UTF-8", false},
        {"ja", false}, {"JA_jp", false}, {"fr", true},     {"english", true},
        {"", true},    {"C", true},      {"../en", true},  {"fr\x1b[2J", true},
    };
    for (const Case& c : cases) {
        std::string ignored;
        // An option always decides alone, so no environment lookup is passed.
        const std::string chosen = Select(WantedLanguages(c.option, nullptr), folders, ignored);
        // The notice is empty when the option reached a catalogue or Japanese; for an empty
        // option, C, a path or an unknown name it is one line naming what exists.
        const std::string line = UnknownLanguageNotice(c.option, chosen, folders);
        if (!c.said) {
            EXPECT_EQ(line, "") << c.option;
            continue;
        }
        // Every option that earns a notice has fallen back to ja.
        EXPECT_EQ(chosen, "ja") << c.option;
        // In Japanese, the test's catalogue having no words for it.
        EXPECT_TRUE(line.starts_with("doromoka: --lang ")) << line;
        EXPECT_NE(line.find("(あるのは ja, en)"), std::string::npos) << line;
        EXPECT_NE(line.find("ja で表示します"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << "the terminal is not steered";
    }
}

// The desktop's rule, locale by locale: a language the game has no
// translation for gets English; Japanese locales, C, POSIX and none keep
// Japanese.
TEST_F(SelectLanguageTest, OnTheDesktopALanguageWithoutATranslationGetsEnglish) {
    // English is tried only after every wanted language: LANGUAGE fr:ja still lands on ja, de:fr
    // lands on en, and an empty list stays Japanese.
    Write("locale", "en", mofile::Make({{"そこまで!", "Time!"}}));
    const std::vector<fs::path> folders = {Folder("locale")};
    struct Case {
        std::map<std::string, std::string> environment;
        const char* language;
    };
    const Case cases[] = {
        {{}, "ja"},
        {{{"LANG", "C"}}, "ja"},
        {{{"LANG", "POSIX"}}, "ja"},
        {{{"LANG", "C.UTF-8"}}, "ja"},
        {{{"LANG", "ja_JP.UTF-8"}}, "ja"},
        {{{"LANG", "ja"}}, "ja"},
        {{{"LANG", "en_US.UTF-8"}}, "en"},
        {{{"LANG", "en_GB"}}, "en"},
        {{{"LANG", "de_DE.UTF-8"}}, "en"},
        {{{"LANG", "fr_FR.UTF-8"}}, "en"},
        {{{"LANG", "zh_CN.UTF-8"}}, "en"},
        {{{"LANG", "ko_KR.UTF-8"}}, "en"},
        {{{"LC_ALL", "es_ES.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, "en"},
        {{{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, "ja"},
        {{{"LANGUAGE", "fr:ja"}, {"LANG", "fr_FR.UTF-8"}}, "ja"},
        {{{"LANGUAGE", "de:fr"}, {"LANG", "ja_JP.UTF-8"}}, "en"},
        {{{"LANGUAGE", "fr"}, {"LANG", "en_US.UTF-8"}}, "en"},
    };
    for (const Case& c : cases) {
        const auto lookup = [&c](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        std::string said;
        EXPECT_EQ(
            Select(WithEnglishForOthers(WantedLanguages(std::nullopt, lookup)), folders, said),
            c.language)
            << (c.environment.empty() ? "no locale" : c.environment.begin()->second);
        EXPECT_EQ(said, "");
    }
}

TEST_F(SelectLanguageTest, ABrokenCatalogueIsSaidInOneLineAndPassedOver) {
    Write("broken", "en", "not a catalogue at all, only some text");
    Write("good", "en", mofile::Make({{"そこまで!", "Time!"}}));
    std::string said;
    // The broken file yields one stderr line naming its path, and Japanese stays.
    EXPECT_EQ(Select({"en"}, {Folder("broken")}, said), "ja");
    EXPECT_STREQ(Tr("そこまで!"), "そこまで!");
    EXPECT_NE(said.find("doromoka: cannot read the catalogue"), std::string::npos) << said;
    EXPECT_NE(said.find("broken/en/LC_MESSAGES/doromoka.mo"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);

    // With a good catalogue in a later folder the broken one is passed over and English is used.
    EXPECT_EQ(Select({"en"}, {Folder("broken"), Folder("good")}, said), "en");
    EXPECT_STREQ(Tr("そこまで!"), "Time!");
}

TEST_F(SelectLanguageTest, TranslationsThatTakeOtherValuesStayJapanese) {
    // The entry whose translation takes %s for %d is left out at load, so Tr gives back the
    // Japanese message while the rest are translated, and the count of such entries is reported.
    Write("locale", "en", mofile::Make({{"金：%d円", "Loot: %s"}, {"そこまで!", "Time!"}}));
    std::string said;
    EXPECT_EQ(Select({"en"}, {Folder("locale")}, said), "en");
    EXPECT_STREQ(Tr("金：%d円"), "金：%d円");
    EXPECT_STREQ(Tr("そこまで!"), "Time!");
    EXPECT_NE(said.find("1 translations do not take"), std::string::npos) << said;
}

TEST_F(SelectLanguageTest, TheBuiltEnglishCatalogueIsFoundInTheBuildTree) {
    std::string said;
    // en_US has no catalogue in the build tree, so en is chosen.
    EXPECT_EQ(Select({"en_US", "en"}, {DOROMOKA_TEST_LOCALE_DIR}, said), "en");
    EXPECT_STREQ(Tr("ドロモカ"), "Doromoka");
    EXPECT_EQ(said, "");
}

TEST(CatalogueFolders, BesideTheProgramThenTheInstalledOne) {
    // The list begins with the locale folder beside the running program, read through
    // /proc/self/exe, and ends with the installed folder, with at least one more in between.
    const auto folders = CatalogueFolders();
    ASSERT_GE(folders.size(), 3u);
    const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(folders[0], exe / "locale");
    EXPECT_EQ(folders.back(), fs::path(DOROMOKA_LOCALE_DIR));
}

}  // namespace
