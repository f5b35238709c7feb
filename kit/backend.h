// What runs behind the kit:: functions: the SDL backend (a window, or
// offscreen), the web backend (a page's canvas) and the recording backend
// for tests. kit.cpp forwards every operation to the current backend, which
// each program chooses where it starts.
#pragma once

#include <cstdint>

#include "kit/kit.h"

namespace kit {

class Backend {
  public:
    virtual ~Backend() = default;

    virtual void SetWindowTitle(const char* /*text*/) {}
    virtual void SetScreenMode(int /*width*/, int /*height*/, int /*bits*/, int /*hz*/) {}
    virtual void SetWindowed(int /*windowed*/) {}
    virtual int Init() = 0;
    virtual void End() = 0;
    virtual const char* LastError() { return ""; }

    virtual void SetFontType(int /*type*/) {}
    virtual void SetFontFace(const char* /*face*/, int /*charset*/) {}
    virtual void SetFontSize(int /*pixels*/) {}

    virtual int PresentFrame() = 0;
    virtual int PumpMessages() = 0;
    virtual void ClearTarget() = 0;

    virtual int SetDrawTarget(int target) = 0;
    virtual int MakeSurface(int width, int height, int alpha) = 0;
    virtual void PrepareSurface(int /*handle*/) {}
    virtual void PrepareWhenPicturesReady(void (*prepare)()) { prepare(); }
    virtual int LoadImage(const char* path) = 0;
    virtual int LoadImageSheet(const char* path, int count, int columns, int rows, int cellWidth,
                               int cellHeight, int* handles) = 0;
    virtual int DeleteImage(int handle) = 0;

    virtual int LoadSound(const char* path, int voices) = 0;
    virtual int PlaySound(int handle, int type, int fromStart) = 0;
    virtual int StopSound(int handle) = 0;
    virtual int DeleteSound(int handle) = 0;
    virtual const char* SoundPath(int handle) = 0;

    virtual int DrawImage(int x, int y, int handle, int transparent) = 0;
    virtual int DrawImageCentered(int x, int y, double scale, double angle, int handle,
                                  int transparent, int mirror) = 0;
    virtual int SetBlendMode(int mode, int parameter) = 0;
    virtual int DrawText(int x, int y, const char* text, unsigned color, unsigned edgeColor) = 0;
    virtual void PrepareText(int /*size*/, const char* /*text*/) {}

    virtual int ReadKeyboard(char* keys) = 0;
    virtual void SetZRole(ZRole /*role*/) {}
    virtual int Wait(int milliseconds) = 0;

    // A backend may answer Random itself (tests script its results); false
    // lets the shared generator answer.
    virtual bool ScriptedRandom(int /*n*/, int* /*value*/) { return false; }

    virtual int ReadBackBuffer(std::uint32_t* /*pixels*/) { return -1; }
    virtual int SaveBackBufferPng(const char* /*path*/) { return -1; }
};

// Makes `backend` (not owned) the current one. With none (nullptr), Init
// fails and every other operation does nothing.
void UseBackend(Backend* backend);
Backend& CurrentBackend();

}  // namespace kit
