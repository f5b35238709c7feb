// The player's settings file: volume, mute, fullscreen, the scale mode and
// the HUD's outline, kept between runs in
// $XDG_CONFIG_HOME/doromoka/settings.conf (else
// ~/.config/doromoka/settings.conf). It is never needed: a missing or
// unreadable file means the defaults, and so does a corrupt one, after one
// line on standard error. It is written only when the player changes a
// setting, and atomically: a temporary file in the same folder, then a
// rename over the old one (or over the file a symbolic link leads to).
//
// The format, one setting a line, `#` starting a comment line:
//   volume=80          master volume in percent, 0..100
//   muted=0            1: no sound
//   fullscreen=0       1: fullscreen
//   pixel_perfect=0    1: scaled by whole multiples only
//   hud_outline=1      0: the round's clock, money, banners and take without outline
//   board=URL          the score board the finished rounds go to (app/board_settings.h)
//   board_name=NAME    the name they go under
// A flag may also be written on or off.
// Names this file does not know are skipped (another part of the program's,
// or a later version's) and kept as they are when the file is written.
#pragma once

#include <functional>
#include <string>

#include "kit/player_settings.h"

// Where the settings file is, or "" when there is no place for it (neither
// XDG_CONFIG_HOME nor HOME is an absolute path).
std::string SettingsPath();

// Reads the settings file without ever blocking (a FIFO put there must not
// hang the game). Returns false when there is nothing to read (missing or
// unreadable: no message), or with `problem` set when the file is there but
// is no settings file.
bool ReadSettingsFile(const std::string& path, std::string& text, std::string& problem);

// Calls `take` with each setting's name and value (blanks trimmed) in the
// file's `text`; false with the reason (naming the line) when a line is not
// name=value or `take` refuses its value.
bool ForEachSetting(const std::string& text,
                    const std::function<bool(const std::string&, const std::string&)>& take,
                    std::string& error);

// Reads settings from `text`; false with the reason (naming the line) when
// it does not parse, leaving `settings` as it was.
bool ParseSettings(const std::string& text, kit::PlayerSettings& settings, std::string& error);
// The file's text for `settings`, with the lines of the `earlier` text that
// are not these settings kept after them.
std::string FormatSettings(const kit::PlayerSettings& settings, const std::string& earlier = "");

// The settings in the file at `path`: the defaults when it is missing or
// unreadable, and after one line on standard error when it is corrupt or
// not a regular file.
kit::PlayerSettings LoadSettings(const std::string& path);
// Replaces the file at `path` (making its folder) atomically; a symbolic
// link there is kept and the file it leads to replaced. False with the
// reason when it cannot.
bool SaveSettings(const std::string& path, const kit::PlayerSettings& settings, std::string& error,
                  const std::string& earlier = "");

// Writes the file each time the player changes a setting: under a lock on
// its folder, the file is read again and only the setting changed is put
// in, so that games running at once keep each other's changes. A setting
// the command line chose for this run keeps the file's value until the
// player changes it. A file that cannot be written is said once a run.
class SettingsKeeper : public kit::SettingsListener {
  public:
    // `stored`: what the file holds; `inUse`: what the game starts with.
    SettingsKeeper(std::string path, const kit::PlayerSettings& stored,
                   const kit::PlayerSettings& inUse);
    void SettingsChanged(const kit::PlayerSettings& now) override;

  private:
    std::string path_;
    kit::PlayerSettings stored_;
    kit::PlayerSettings inUse_;
    bool cannotSaveSaid_ = false;
};
