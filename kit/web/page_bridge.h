// The calls from the web backend into the page's script (kit/web/page/
// doromoka.js): the canvas, the keyboard and pads, Web Audio, the frame
// clock and the figures the page keeps. Only a backend with a page calls them.
#pragma once

#include <cstdint>

namespace kit::page {

// Shows 640 x 480 RGBA bytes on the canvas.
void Present(const std::uint8_t* rgba);
// Waits for the next frame's time (60 per second), and while the game is
// paused. Returns at once when the page has no such clock.
void NextFrame();
// Sleeps `milliseconds` without holding up the page.
void Sleep(int milliseconds);
// What went down since the last read of the keys.
enum class Pressed { kNothing, kKey, kPadButton };
// Fills keys[256] by DirectInput scan code from the keyboard, the page's
// touch controls and the pads; says what went down since the last read.
Pressed ReadKeys(char* keys);
// Shows the prompt to go on as an element over the canvas, never in its
// pixels, at `opacity` (0: gone, 255: whole): `format` with its %s the key
// in Z's place as the keyboard prints it, a pad's button when `pad`, or
// `tap` on a touch screen.
void ShowPrompt(int opacity, const char* format, const char* startFormat, const char* tap,
                bool pad);

// Web Audio: a sound of `voices` voices from the file at `path` of the
// page's file system. Decoding goes on in the background; a file the
// browser cannot decode is named in the console.
void LoadSound(int handle, const char* path, int voices);
// The page is still fetching the file at `path` (it comes after the first
// picture).
bool FileComing(const char* path);
// The page fetches the file at `path` after the first picture: it is on its
// way, has come, or will not come (the page has named the pack it lost).
bool FileFetchedLater(const char* path);
// Waits, with the page's progress bar showing, until the file at `path` has
// come or will not come (its pack could not be fetched).
void WaitForFile(const char* path);
void PlaySound(int handle, bool loop);
void StopSound(int handle);
void DeleteSound(int handle);

// Figures for the page's measurements: milliseconds of the last pass's
// update and drawing, and of showing it on the canvas.
void RecordFrame(double passMs, double canvasMs);
// Pass `pass` is done and the game is in scene `scene`.
void PassDone(int pass, const char* scene);
// The state after a pass as a line of the runner's trace (JSON).
void PassState(const char* json);
// The picture of `pass` of a scripted run is on the canvas.
void ScriptedRunShown(int pass);
// The player's round has ended at `pass` with `yen` taken (`good`: the good
// ending); `keys` is the key script of the session from its start, whose
// seed is `seed`. The page keeps its best runs (kit/web/page/kept_runs.js).
void RoundEnded(int yen, bool good, int pass, std::uint32_t seed, const char* keys);
// Milliseconds on the page's clock.
double Now();
// The program cannot start (a bad seed, pass or key script): the page shows
// `message` in place of the game.
void Failed(const char* message);
// Whether the round's clock, money and banners and the endings' take are
// drawn with their dark outline: the player's setting (O), on at first; a
// scripted run draws as the runner does, with it only when asked.
bool HudOutline();

}  // namespace kit::page
