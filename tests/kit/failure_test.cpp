// Bad files, bad handles and no display: one line on standard error, an
// invalid handle, and the kit goes on.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

using FailureTest = KitTest;

// Each bad file goes through both picture loaders; the sound loop below does the same with the
// sound loader. Every failure must give -1, print exactly one line per call, and leave the kit
// able to load and present afterwards.
TEST_F(FailureTest, UnreadablePicturesAndSoundsGiveInvalidHandlesAndOneLine) {
    // A valid picture to cut short.
    const std::string good = folder_.File("good.png");
    // Every pixel is opaque, with x in the green byte and y in the blue one, so (3, 5) gives
    // 0xFF000305 and no two pixels of the 64 x 64 picture are alike.
    WritePng(good, 64, 64, [](int x, int y) { return 0xFF000000u | x << 8 | y; });
    const std::string png = ReadBytes(good);
    WriteBytes(folder_.File("empty.png"), "");
    // Keeping half of a valid file gives a start that looks right and data that ends early; the
    // 40-byte copy below is a far shorter start of the same file.
    WriteBytes(folder_.File("truncated.png"), png.substr(0, png.size() / 2));
    WriteBytes(folder_.File("header-only.png"), png.substr(0, 40));
    std::string noise;
    // The bytes follow a fixed formula, so every run sees the same noise; the same 4096 bytes then
    // serve as both a picture and a sound.
    for (int i = 0; i < 4096; ++i)
        noise.push_back(static_cast<char>((i * 7919 + 13) % 251));
    WriteBytes(folder_.File("noise.png"), noise);
    WriteBytes(folder_.File("noise.mp3"), noise);
    WriteBytes(folder_.File("empty.mp3"), "");

    for (const char* name :
         {"missing.png", "empty.png", "truncated.png", "header-only.png", "noise.png"}) {
        // Both messages name the path, so the trace shows which file failed.
        SCOPED_TRACE(name);
        const std::string path = folder_.File(name);
        testing::internal::CaptureStderr();
        const int image = kit::LoadImage(path.c_str(), 0);
        // The cells start at 7, not -1, so a cell that the failing sheet load leaves unset shows
        // up as a failure.
        int cells[4] = {7, 7, 7, 7};
        // These are four 32 x 32 cells, two across and two down, the layout that would tile the 64
        // x 64 good picture.
        const int sheet = kit::LoadImageSheet(path.c_str(), 4, 2, 2, 32, 32, cells, 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(image, -1);
        EXPECT_EQ(sheet, -1);
        for (int cell : cells)
            EXPECT_EQ(cell, -1);
        // There are two calls, so exactly two lines: one per failure, and no extra lines from a
        // decoder.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
        // The line reads "doromoka: cannot load <path>: " and then a reason; only the fixed part
        // is checked, since the reason differs from case to case.
        EXPECT_NE(err.find("doromoka: cannot load " + path + ": "), std::string::npos) << err;
    }
    for (const char* name : {"missing.mp3", "empty.mp3", "noise.mp3"}) {
        SCOPED_TRACE(name);
        const std::string path = folder_.File(name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(kit::LoadSound(path.c_str(), 3, -1), -1);
        const std::string err = testing::internal::GetCapturedStderr();
        // The sound loader has one call here, so it must write exactly one line.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(path), std::string::npos) << err;
    }
    // The kit runs on.
    EXPECT_GT(kit::LoadImage(good.c_str(), 0), 0);
    EXPECT_EQ(kit::PresentFrame(), 0);
}

// Opening a FIFO for reading would wait for a writer: each special file is
// refused at once, called what it is.
TEST_F(FailureTest, SpecialFilesAreNamedAsSuchWithoutBeingRead) {
    const std::string fifo = folder_.File("fifo");
    // Each special file is made in the test's own folder, so it is removed along with it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = folder_.File("folder");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string zero = folder_.File("zero");
    // The links are followed, so the reason names what they lead to, a device, rather than the
    // link.
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    const std::string null = folder_.File("null");
    ASSERT_EQ(symlink("/dev/null", null.c_str()), 0);
    const struct {
        std::string path;
        std::string said;
    } cases[] = {{fifo, "is a FIFO"},
                 {folder, "is a directory"},
                 {zero, "is a device"},
                 {null, "is a device"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        testing::internal::CaptureStderr();
        EXPECT_EQ(kit::LoadImage(c.path.c_str(), 0), -1);
        int cells[2] = {7, 7};
        EXPECT_EQ(kit::LoadImageSheet(c.path.c_str(), 2, 2, 1, 8, 8, cells, 0), -1);
        EXPECT_EQ(kit::LoadSound(c.path.c_str(), 3, -1), -1);
        const std::string err = testing::internal::GetCapturedStderr();
        // Three calls were made: picture, sheet and sound, so there are three lines.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
        const std::string line = "doromoka: cannot load " + c.path + ": " + c.said;
        std::size_t lines = 0;
        // The search restarts one past each match, so each full line is counted once; 3 means each
        // loader gave the same reason.
        for (std::size_t at = err.find(line); at != std::string::npos; at = err.find(line, at + 1))
            ++lines;
        EXPECT_EQ(lines, 3u) << err;
    }
}

// With the missing data folder already said, a file that is not there is
// not named again; a file that is there but broken still is.
TEST_F(FailureTest, MissingFilesCanGoUnnamedWhileBrokenOnesAreNamed) {
    const std::string missing = folder_.File("missing.png");
    const std::string empty = folder_.File("empty.png");
    WriteBytes(empty, "");
    // With missing-file reports off, only the broken empty file may speak, so the whole capture
    // must equal its single line.
    kit::SetMissingFilesReported(false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(kit::LoadImage(missing.c_str(), 0), -1);
    EXPECT_EQ(kit::LoadSound(folder_.File("missing.mp3").c_str(), 3, -1), -1);
    EXPECT_EQ(kit::LoadImage(empty.c_str(), 0), -1);
    const std::string quiet = testing::internal::GetCapturedStderr();
    // The setting is turned back on before the checks, and the load below shows that a missing
    // file is named again.
    kit::SetMissingFilesReported(true);
    EXPECT_EQ(quiet, "doromoka: cannot load " + empty + ": empty file\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(kit::LoadImage(missing.c_str(), 0), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(missing), std::string::npos);
}

TEST_F(FailureTest, InvalidHandlesDoNothing) {
    const std::string picture = folder_.File("p.png");
    WritePng(picture, 16, 16, [](int, int) { return 0xFFFFFFFFu; });
    const std::string sound = folder_.File("s.wav");
    WriteWav(sound, 0.2);
    const int releasedImage = kit::LoadImage(picture.c_str(), 0);
    const int releasedSurface = kit::MakeSurface(32, 32, 0);
    const int releasedSound = kit::LoadSound(sound.c_str(), 3, -1);
    ASSERT_GT(releasedImage, 0);
    ASSERT_GT(releasedSound, 0);
    EXPECT_EQ(kit::DeleteImage(releasedImage), 0);
    // Surfaces share the image handles, so DeleteImage releases a surface as well.
    EXPECT_EQ(kit::DeleteImage(releasedSurface), 0);
    EXPECT_EQ(kit::DeleteSound(releasedSound), 0);
    // A fresh load must get a new number, so a stale handle can never reach the new picture.
    const int live = kit::LoadImage(picture.c_str(), 0);  // never reuses a released number
    EXPECT_NE(live, releasedImage);
    EXPECT_NE(live, releasedSurface);

    // The list holds -1, 0 (valid handles are above 0), a number never issued and all three
    // released handles; each handle meets both image and sound calls.
    for (int handle : {-1, 0, 99999, releasedImage, releasedSurface, releasedSound}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(kit::DrawImage(0, 0, handle, 1), -1);
        EXPECT_EQ(kit::DrawImageCentered(50, 50, 2.0, 0.0, handle, 1, 0), -1);
        EXPECT_EQ(kit::SetDrawTarget(handle), -1);
        EXPECT_EQ(kit::PlaySound(handle, kit::kPlayOnce, 1), -1);
        EXPECT_EQ(kit::StopSound(handle), -1);
        EXPECT_EQ(kit::DeleteSound(handle), -1);
        EXPECT_EQ(kit::SoundPath(handle), nullptr);
        // DeleteImage is last, so the earlier calls also see the handle unchanged, and a second
        // delete of a released image is refused.
        EXPECT_EQ(kit::DeleteImage(handle), -1);
    }
    // Still drawing to the back buffer, and nothing was drawn.
    const auto screen = Screen();
    // Every pixel must still be opaque black: no call above drew anything, and the failed
    // SetDrawTarget calls left the back buffer as the target.
    EXPECT_TRUE(std::all_of(screen.begin(), screen.end(),
                            [](std::uint32_t p) { return p == 0xFF000000u; }));
    kit::DrawImage(0, 0, live, 0);
    // The white picture at (0, 0) now reaches the screen, which proves the back buffer is still
    // the target.
    EXPECT_EQ(At(Screen(), 0, 0), 0xFFFFFFFFu);
}

TEST_F(FailureTest, DeletingTheTargetSurfaceFallsBackToTheBackBuffer) {
    const std::string picture = folder_.File("p.png");
    WritePng(picture, 16, 16, [](int, int) { return 0xFFFFFFFFu; });
    const int image = kit::LoadImage(picture.c_str(), 0);
    const int surface = kit::MakeSurface(64, 64, 0);
    kit::SetDrawTarget(surface);
    kit::DrawImage(0, 0, image, 1);
    // Deleting the current target must not leave drawing aimed at a released surface: the next
    // draw lands on the back buffer.
    kit::DeleteImage(surface);
    kit::DrawImage(0, 0, image, 1);
    EXPECT_EQ(At(Screen(), 0, 0), 0xFFFFFFFFu);
}

TEST_F(FailureTest, RunsAgainAfterEnd) {
    const std::string picture = folder_.File("p.png");
    WritePng(picture, 16, 16, [](int, int) { return 0xFFFFFFFFu; });
    const int before = kit::LoadImage(picture.c_str(), 0);
    kit::End();
    // After End, presenting reports failure rather than 0.
    EXPECT_NE(kit::PresentFrame(), 0);  // stopped
    EXPECT_EQ(kit::DrawImage(0, 0, before, 0), -1);
    std::uint32_t pixels[1];
    EXPECT_EQ(kit::ReadBackBuffer(pixels), -1);
    // Init must work again after End in the same process.
    ASSERT_EQ(kit::Init(), 0);
    // Handles do not survive End, even once the kit runs again.
    EXPECT_EQ(kit::DrawImage(0, 0, before, 0), -1);  // released at End
    const int after = kit::LoadImage(picture.c_str(), 0);
    EXPECT_NE(after, before);
    kit::DrawImage(0, 0, after, 0);
    // (15, 15) is the last pixel of the 16 x 16 picture, so the whole picture was drawn.
    EXPECT_EQ(At(Screen(), 15, 15), 0xFFFFFFFFu);
}

// This is a plain TEST with no fixture: it builds its own SDL backend so that Init can fail.
TEST(NoDisplay, InitFailsWithAOneLineReason) {
    // SDL picks its video driver from this variable, and a driver name that does not exist makes
    // video start-up fail.
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    auto backend = kit::MakeSdlBackend(kit::SdlOptions{});
    kit::UseBackend(backend.get());
    EXPECT_EQ(kit::Init(), -1);
    const std::string reason = kit::LastError();
    EXPECT_FALSE(reason.empty());
    // The reason must fit on one line.
    EXPECT_EQ(reason.find('\n'), std::string::npos);
    // After a failed Init, frames and loads are refused like after End.
    EXPECT_NE(kit::PresentFrame(), 0);
    EXPECT_EQ(kit::LoadImage("File/Graph/coin.png", 0), -1);
    // End, the backend reset and the unset variable clean up, so later tests in the same process
    // start from a normal state.
    kit::End();
    kit::UseBackend(nullptr);
    unsetenv("SDL_VIDEODRIVER");
}

TEST_F(FailureTest, SavesTheBackBufferAsPng) {
    const std::string picture = folder_.File("p.png");
    // Red follows x and blue follows y, so a pixel moved or swapped in the saved file would change
    // the image.
    WritePng(picture, 16, 16, [](int x, int y) { return 0xFF000000u | x << 16 | y; });
    kit::DrawImage(100, 100, kit::LoadImage(picture.c_str(), 0), 0);
    const std::string shot = folder_.File("shot.png");
    ASSERT_EQ(kit::SaveBackBufferPng(shot.c_str()), 0);
    // Reading it back as a 640 x 480 image gives the same pixels.
    const int image = kit::LoadImage(shot.c_str(), 0);
    const auto before = Screen();
    kit::ClearTarget();
    // Clearing and then drawing the reloaded shot at (0, 0) must rebuild the screen exactly, so
    // the PNG round trip is lossless.
    kit::DrawImage(0, 0, image, 0);
    EXPECT_EQ(Screen(), before);
    testing::internal::CaptureStderr();
    // The folder does not exist, so the save fails with a "cannot write" line.
    EXPECT_EQ(kit::SaveBackBufferPng(folder_.File("no/such/folder.png").c_str()), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace kittest
