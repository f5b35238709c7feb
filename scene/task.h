#pragma once

// Anything that is set up once, updated and drawn once per frame, and
// finalized once when it is left.
class Task {
  public:
    virtual ~Task() = default;
    virtual void Initialize() {}
    virtual void Finalize() {}
    virtual void Update() = 0;
    virtual void Draw() = 0;
};
