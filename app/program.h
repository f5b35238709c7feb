#pragma once

class SceneMgr;

// Lets the headless runner watch the program without changing its course.
class ProgramHooks {
  public:
    virtual ~ProgramHooks() = default;
    // Start-up is done; the first pass of the frame loop comes next.
    virtual void AfterStartup(const SceneMgr& /*scenes*/) {}
    // The 256 key bytes the pass about to update has read.
    virtual void AfterKeys(const char* /*keys*/) {}
    // Whether pass `pass` (1, 2, ...) should run; false ends the loop.
    virtual bool WantsPass(int /*pass*/) { return true; }
    // Pass `pass` has drawn its picture.
    virtual void AfterPass(int /*pass*/, const SceneMgr& /*scenes*/) {}
};

// The whole program on the current kit backend: start-up, the frame loop
// until the window closes (or the hooks end it), and shut-down. Returns the
// exit status: 0, or 1 when the kit cannot start.
int RunProgram(ProgramHooks* hooks = nullptr);
