#pragma once

class SceneMgr;

// The keys of one pass, as the frame loop hands them on: the 256 key bytes
// the platform read once (taps latched, pads merged), which keyHold takes,
// and the script's keys among them (bit k: kScriptKeys[k]), reduced once for
// every recorder.
struct PassKeys {
    const char* bytes;
    unsigned scriptKeys;
};

// Lets the headless runner and the window's sessions watch the program.
class ProgramHooks {
  public:
    virtual ~ProgramHooks() = default;
    // Start-up is done; the first pass of the frame loop comes next.
    virtual void AfterStartup(const SceneMgr& /*scenes*/) {}
    // The keys the pass about to update has read.
    virtual void AfterKeys(const PassKeys& /*keys*/) {}
    // Just before the pass updates the scenes: the one place a hook may
    // change the program's course (a replay's end sends the player to the
    // title).
    virtual void BeforeUpdate(SceneMgr& /*scenes*/) {}
    // Whether pass `pass` (1, 2, ...) should run; false ends the loop.
    virtual bool WantsPass(int /*pass*/) { return true; }
    // Pass `pass` has drawn its picture.
    virtual void AfterPass(int /*pass*/, const SceneMgr& /*scenes*/) {}
};

// The whole program on the current kit backend: start-up, the frame loop
// until the window closes (or the hooks end it), and shut-down. Returns the
// exit status: 0, or 1 when the kit cannot start.
int RunProgram(ProgramHooks* hooks = nullptr);
