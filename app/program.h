#pragma once

class SceneMgr;

// Lets the headless runner watch the program without changing its course.
class ProgramHooks {
  public:
    virtual ~ProgramHooks() = default;
    // Start-up is done; the first pass of the frame loop comes next.
    virtual void AfterStartup(const SceneMgr& /*scenes*/) {}
    // Pass `pass` (1, 2, ...) has drawn its picture. false ends the loop.
    virtual bool AfterPass(int /*pass*/, const SceneMgr& /*scenes*/) { return true; }
};

// The whole program on the current kit backend: start-up, the frame loop
// until the window closes (or the hooks end it), and shut-down. Returns the
// exit status: 0, or 1 when the kit cannot start.
int RunProgram(ProgramHooks* hooks = nullptr);
