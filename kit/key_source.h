// Where a backend's key state comes from when it is not the player's keyboard.
#pragma once

namespace kit {

// Supplies the 256 key bytes of each ReadKeyboard in place of the physical keys.
class KeySource {
  public:
    virtual ~KeySource() = default;
    virtual void Read(char* keys) = 0;
    // Whether it has nothing more to give: every Read from now on is all keys up.
    virtual bool Finished() const { return false; }
};

}  // namespace kit
