// Files written whole or not at all, and nothing but a regular file replaced.
#include "kit/file_replacement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

namespace fs = std::filesystem;

// The names are sorted so that comparisons do not depend on directory order; the tests use this
// list to prove that no temporary file was left.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The order is Begin, then write through Stream, then Commit; if Begin fails, nothing is written
// and its error is kept.
bool Replace(const std::string& path, const std::string& bytes, std::string& error) {
    kit::FileReplacement file;
    if (!file.Begin(path.c_str(), &error)) {
        return false;
    }
    std::fputs(bytes.c_str(), file.Stream());
    return file.Commit(&error);
}

TEST(FileReplacement, ReplacesARegularFileKeepingItsModeAndLeavesNothingElse) {
    TempFolder folder;
    const std::string path = folder.File("shot.png");
    WriteBytes(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    std::string error;
    // The new content must replace the old while keeping the file's 0640 permission bits.
    ASSERT_TRUE(Replace(path, "new", error)) << error;
    EXPECT_EQ(ReadBytes(path), "new");
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    // Only the target is left in the folder: whatever the writer used along the way is gone.
    EXPECT_EQ(Entries(folder.File("")), std::vector<std::string>{"shot.png"});
}

TEST(FileReplacement, CreatesANewFile) {
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(Replace(folder.File("new.png"), "bytes", error)) << error;
    EXPECT_EQ(ReadBytes(folder.File("new.png")), "bytes");
    EXPECT_EQ(Entries(folder.File("")), std::vector<std::string>{"new.png"});
}

TEST(FileReplacement, WritesThroughASymbolicLinkToARegularFile) {
    TempFolder folder;
    fs::create_directory(folder.File("real"));
    WriteBytes(folder.File("real/shot.png"), "old");
    // The link is relative, so it resolves inside the temporary folder.
    fs::create_symlink("real/shot.png", folder.File("link.png"));
    std::string error;
    ASSERT_TRUE(Replace(folder.File("link.png"), "new", error)) << error;
    // The link itself stays a link; only the file it leads to gets the new bytes, and no other
    // file is left beside it.
    EXPECT_TRUE(fs::is_symlink(folder.File("link.png")));
    EXPECT_EQ(ReadBytes(folder.File("real/shot.png")), "new");
    EXPECT_EQ(Entries(folder.File("real")), std::vector<std::string>{"shot.png"});
}

TEST(FileReplacement, UncommittedLeavesTheOldFileAndNoTemporaryFile) {
    TempFolder folder;
    const std::string path = folder.File("shot.png");
    WriteBytes(path, "old");
    {
        kit::FileReplacement file;
        std::string error;
        ASSERT_TRUE(file.Begin(path.c_str(), &error)) << error;
        std::fputs("half a pict", file.Stream());
    }
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(Entries(folder.File("")), std::vector<std::string>{"shot.png"});
}

// Each target is refused with a reason, and the folder is left exactly as it
// was: the link still there and leading where it did.
TEST(FileReplacement, RefusesEverythingButARegularFileTouchingNothing) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"link to /dev/null", [](const std::string& p) { fs::create_symlink("/dev/null", p); },
         "not a regular file"},
        {"link to /dev/full", [](const std::string& p) { fs::create_symlink("/dev/full", p); },
         "not a regular file"},
        {"folder", [](const std::string& p) { fs::create_directory(p); }, "folder"},
        {"link to a folder", [](const std::string& p) { fs::create_symlink("/tmp", p); }, "folder"},
        {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "not a regular file"},
        {"link to nothing", [](const std::string& p) { fs::create_symlink(p + ".missing", p); },
         "nowhere"},
        {"missing folder", [](const std::string&) {}, "No such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // This case points into the subfolder "none", which was never made.
        const std::string path = std::string(c.name) == "missing folder"
                                     ? folder.File("none/shot.png")
                                     : folder.File("shot.png");
        c.make(path);
        const auto before = Entries(folder.File(""));
        // symlink_status does not follow links, so it records the link itself, which the checks
        // below compare against.
        const fs::file_status status = fs::symlink_status(path);
        const std::string link = fs::is_symlink(status) ? fs::read_symlink(path).string() : "";

        std::string error;
        // CanReplaceFile, Replace and WritePng must all refuse, each giving a reason that names
        // the kind of target.
        EXPECT_FALSE(kit::CanReplaceFile(path.c_str(), &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_FALSE(Replace(path, "new", error));
        kit::PixelBuffer buffer(4, 4, 0xFF00FF00u);
        EXPECT_FALSE(kit::WritePng(buffer, path.c_str(), true, &error));

        // Nothing is added, removed or turned into another type, and a link still leads where it
        // did.
        EXPECT_EQ(Entries(folder.File("")), before);
        EXPECT_EQ(fs::symlink_status(path).type(), status.type());
        if (!link.empty()) {
            EXPECT_EQ(fs::read_symlink(path).string(), link);
        }
    }
}

TEST(FileReplacement, RefusesAFolderItCannotCreateFilesIn) {
    std::string error;
    // /proc/version is an existing file, but no new file can be made in /proc, so the check must
    // fail on the folder.
    EXPECT_FALSE(kit::CanReplaceFile("/proc/version", &error));
    EXPECT_NE(error.find("cannot create a file in its folder"), std::string::npos) << error;
}

TEST(FileReplacement, CanReplaceFileLeavesTheFolderAsItWas) {
    TempFolder folder;
    WriteBytes(folder.File("shot.png"), "old");
    std::string error;
    // The check covers both an existing file and a new one, yet it must leave no file of its own,
    // and the old content must stay unchanged.
    EXPECT_TRUE(kit::CanReplaceFile(folder.File("shot.png").c_str(), &error)) << error;
    EXPECT_TRUE(kit::CanReplaceFile(folder.File("new.png").c_str(), &error)) << error;
    EXPECT_EQ(ReadBytes(folder.File("shot.png")), "old");
    EXPECT_EQ(Entries(folder.File("")), std::vector<std::string>{"shot.png"});
}

}  // namespace
}  // namespace kittest
