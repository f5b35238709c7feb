// The multimedia kit: the only way the game reaches the window, pictures,
// text, sound, the keyboard, time and random numbers.
//
// Handles are ints. Every operation given -1, 0, an unknown or a released
// handle does nothing. Texts are UTF-8.
#pragma once

#include <cstdint>

namespace kit {

// Set-up, before Init.
int SetWindowTitle(const char* text);
int SetLogOutput(int enabled);  // the kit never writes a log file, whatever is passed
int SetScreenMode(int width, int height, int colorBits, int refreshRate);
int SetWindowed(int windowed);

// Opens the window and the devices: 0 on success, -1 on failure (see LastError).
int Init();
// Closes the window and releases every image, surface and sound.
int End();
// Why the last Init failed, as one line of text.
const char* LastError();

// Text.
int SetFontType(int type);
int SetFontFace(const char* face, int charset);
int SetFontSize(int pixels);

// The frame.
int PresentFrame();  // shows the back buffer, paced to 60 per second; non-zero: stopped
int PumpMessages();  // non-zero: the window was closed
int ClearTarget();   // the whole draw target black; returns 0

// Targets and images.
constexpr int kBackBuffer = -2;
int SetDrawTarget(int target);  // kBackBuffer or a surface from MakeSurface
int MakeSurface(int width, int height, int alpha);
// Takes what has been drawn into a surface since it last became the draw
// target as the scenery that each frame draws first, and renders it now, so
// that the first frame showing it does no such work. The kit keeps the last
// surface released for the next one made at its size, scenery and all: a
// surface made, prepared and released at start-up readies every later one
// that starts with the same drawing. Changes no pixel.
int PrepareSurface(int handle);
// Runs `prepare`, start-up work that draws loaded pictures (into a surface it
// makes, prepares and releases), as soon as those pictures can be drawn
// without waiting: at once, except on a page still fetching pictures after
// its first picture, where it runs between frames once they have all come,
// or at the latest before the next surface is made.
void PrepareWhenPicturesReady(void (*prepare)());
int LoadImage(const char* path, int unused);
// Cell k lies at column k % columns, row k / columns. Cells that do not fit
// in the picture get -1.
int LoadImageSheet(const char* path, int count, int columns, int rows, int cellWidth,
                   int cellHeight, int* handles, int unused);
// Releases an image, a sheet cell or a surface.
int DeleteImage(int handle);

// A picture or sound that cannot be loaded is named in a line on standard
// error. One whose file does not exist is left unnamed while this is off
// (it is on by default): when there is no data folder at all, that has been
// said once already.
void SetMissingFilesReported(bool reported);
bool MissingFilesReported();

// Sound. A sound has `voices` voices used in turn: up to that many plays
// overlap and one more restarts the oldest.
constexpr int kPlayOnce = 1;
constexpr int kPlayLoop = 3;
int LoadSound(const char* path, int voices, int unused);
int PlaySound(int handle, int type, int fromStart);
int StopSound(int handle);
// Stops and releases a sound.
int DeleteSound(int handle);
// The path a sound was loaded from, or nullptr for an invalid handle.
const char* SoundPath(int handle);

// Drawing. Positions are the top-left corner (DrawImage) or the centre
// (DrawImageCentered). transparent = 1 blends with the picture's alpha,
// 0 draws it opaque. Scaling samples the nearest pixel.
int DrawImage(int x, int y, int handle, int transparent);
int DrawImageCentered(int x, int y, double scale, double angle, int handle, int transparent,
                      int mirror);
constexpr int kBlendNormal = 0;
constexpr int kBlendAdd = 2;
int SetBlendMode(int mode, int parameter);
unsigned MakeColor(int r, int g, int b);
int DrawText(int x, int y, const char* text, unsigned color, unsigned edgeColor);
int DrawTextFormat(int x, int y, unsigned color, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// As DrawTextFormat, with an edge colour as DrawText takes it.
int DrawTextFormatEdged(int x, int y, unsigned color, unsigned edgeColor, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// A text drawn with an edge colour (non-zero, as MakeColor gives) asks for
// an outline in that colour: the round's clock, money and banners and the
// endings' take do. It is drawn only while outlines are on: in the window
// and on the page unless the player turns the setting off, in the runner
// only with --hud-outline, so that its pictures keep the game's own look.
void SetTextOutlines(bool on);
bool TextOutlines();
// Makes ready everything drawing `text` at `size` pixels needs (the fonts
// and each character's glyph), so that the frame that first draws it does
// no such work. Draws nothing and leaves the font size as it is.
int PrepareText(int size, const char* text);

// Input and time.
int ReadKeyboard(char* keys);  // 256 bytes by DirectInput scan code, non-zero while down

// What the key in Z's place does at the moment; the program tells the kit
// after each pass. Outside the round the window lets Enter and Space stand
// for it, and it may show a prompt where the game says nothing.
enum class ZRole {
    kPlay,            // the round: Z punches; Enter and Space are not Z
    kGoOn,            // Z goes on (or will soon), and the screen says so or is busy
    kGoOnUnprompted,  // Z goes on and nothing on the screen says so
};
void SetZRole(ZRole role);
int Wait(int milliseconds);

// Random numbers: one std::mt19937, Random(n) = gen() % (n + 1).
int Random(int n);
void SeedRandom(std::uint32_t seed);
// Seeds from the clock and returns the seed, so that a recording can name it.
std::uint32_t SeedRandomFromClock();
// How many times Random has been called since the program started.
std::uint64_t RandomCallCount();

// Pictures of the back buffer, for tests and the headless runner.
// Fills 640 x 480 pixels as 0xAARRGGBB; -1 when there is no back buffer.
int ReadBackBuffer(std::uint32_t* pixels);
int SaveBackBufferPng(const char* path);

// Watches the calls that the headless runner writes into its trace.
class Observer {
  public:
    virtual ~Observer() = default;
    virtual void OnPlaySound(int handle, int type) = 0;
    virtual void OnStopSound(int handle) = 0;
    virtual void OnWait(int milliseconds) = 0;
};
void SetObserver(Observer* observer);

}  // namespace kit
