/*
 * Runs the default output device on a thread of its own. Start creates two events, launches Run
 * and blocks on `opened_` until the thread has tried to open the device; an error there makes
 * Start stop the thread and fail. Run keeps every COM object in a Device, whose destructor stops
 * the client and releases them all when the loop ends or opening fails. The loop then waits on
 * stop_ and the device's event, filling whatever room the buffer has from the mixer. Stop sets
 * stop_ and joins, so the device is closed before it returns.
 */
#include "kit/win32/wasapi_output.h"

#include <windows.h>
// (after windows.h, whose types they use)
#include <audioclient.h>
#include <mmdeviceapi.h>
#include <mmreg.h>

#include <cstdio>
#include <cstring>

namespace kit {
namespace {

// How much sound the device holds ahead: 20 ms (in 100 ns units).
constexpr REFERENCE_TIME kBufferTime = 200000;
// KSDATAFORMAT_SUBTYPE_IEEE_FLOAT, which MinGW declares but does not define.
constexpr GUID kFloatSubtype = {
    0x00000003, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

template <typename T>
void Release(T*& object) {
    // The pointer is nulled after release, so a second call does nothing.
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

std::string ErrorCode(HRESULT result) {
    char text[32];
    // Always eight hex digits with leading zeros: a result of 0x5 gives "error 0x00000005".
    std::snprintf(text, sizeof text, "error 0x%08lx", static_cast<unsigned long>(result));
    return text;
}

std::string Failure(const char* what, HRESULT result) {
    return std::string(what) + " (" + ErrorCode(result) + ")";
}

WAVEFORMATEXTENSIBLE FloatStereo(int rate) {
    WAVEFORMATEXTENSIBLE format{};
    format.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
    format.Format.nChannels = 2;
    format.Format.nSamplesPerSec = static_cast<DWORD>(rate);
    format.Format.wBitsPerSample = 32;
    // A frame is two 32-bit floats, 8 bytes, so at 48000 frames a second nAvgBytesPerSec is
    // 384000. cbSize counts the extensible part after WAVEFORMATEX.
    format.Format.nBlockAlign = 2 * sizeof(float);
    format.Format.nAvgBytesPerSec = format.Format.nSamplesPerSec * format.Format.nBlockAlign;
    format.Format.cbSize = sizeof format - sizeof format.Format;
    format.Samples.wValidBitsPerSample = 32;
    format.dwChannelMask = SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT;
    format.SubFormat = kFloatSubtype;
    return format;
}

// The device's objects, released on every way out of the thread.
struct Device {
    IMMDeviceEnumerator* devices = nullptr;
    IMMDevice* device = nullptr;
    IAudioClient* client = nullptr;
    IAudioRenderClient* render = nullptr;
    HANDLE ready = nullptr;
    UINT32 bufferFrames = 0;
    ~Device() {
        if (client != nullptr) {
            client->Stop();
        }
        Release(render);
        Release(client);
        Release(device);
        Release(devices);
        if (ready != nullptr) {
            CloseHandle(ready);
        }
    }

    // Float stereo at `rate`, converted by Windows to its own mix, or else
    // at the device's own rate; the rate it took in `rate`.
    std::string Open(int* rate) {
        // Each object goes into the Device as soon as it is made, so whichever later step fails,
        // the destructor releases whatever was made so far.
        HRESULT result =
            CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                             __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(&devices));
        if (FAILED(result)) {
            return Failure("no audio device service", result);
        }
        result = devices->GetDefaultAudioEndpoint(eRender, eConsole, &device);
        if (result == static_cast<HRESULT>(0x80070490)) {  // E_NOTFOUND
            return "no audio output device";
        }
        if (FAILED(result)) {
            return Failure("no default audio output", result);
        }
        // First the rate asked for, converted by Windows (10 and later);
        // else the device's own rate, as it mixes.
        constexpr DWORD kFlags[2] = {AUDCLNT_STREAMFLAGS_EVENTCALLBACK |
                                         AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM |
                                         AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY,
                                     AUDCLNT_STREAMFLAGS_EVENTCALLBACK};
        // tried[1] is only filled in on the second attempt, from the device's mix format.
        int tried[2] = {*rate, 0};
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Each attempt uses a freshly activated client, the previous one released first; on
            // the first pass there is none.
            Release(client);
            result = device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                                      reinterpret_cast<void**>(&client));
            if (FAILED(result)) {
                return Failure("cannot open the audio output", result);
            }
            if (attempt == 1) {
                WAVEFORMATEX* mix = nullptr;
                if (FAILED(client->GetMixFormat(&mix))) {
                    break;
                }
                tried[1] = static_cast<int>(mix->nSamplesPerSec);
                CoTaskMemFree(mix);
            }
            WAVEFORMATEXTENSIBLE format = FloatStereo(tried[attempt]);
            result = client->Initialize(AUDCLNT_SHAREMODE_SHARED, kFlags[attempt], kBufferTime, 0,
                                        &format.Format, nullptr);
            if (SUCCEEDED(result)) {
                *rate = tried[attempt];
                break;
            }
        }
        if (FAILED(result)) {
            return Failure("the audio output takes no float stereo", result);
        }
        // An auto-reset event, so each signal from the device wakes exactly one wait in Run.
        ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        // `result` is reassigned inside the chain so that the message carries the code of
        // whichever call failed.
        if (ready == nullptr || FAILED(result = client->SetEventHandle(ready)) ||
            FAILED(result = client->GetBufferSize(&bufferFrames)) ||
            FAILED(result = client->GetService(__uuidof(IAudioRenderClient),
                                               reinterpret_cast<void**>(&render)))) {
            return Failure("cannot start the audio output", result);
        }
        // Silence first, then the device starts asking.
        BYTE* data = nullptr;
        // The whole buffer is handed back marked silent before Start, so the device begins with
        // bufferFrames of silence queued rather than reading unwritten memory.
        if (FAILED(result = render->GetBuffer(bufferFrames, &data)) ||
            FAILED(result = render->ReleaseBuffer(bufferFrames, AUDCLNT_BUFFERFLAGS_SILENT)) ||
            FAILED(result = client->Start())) {
            return Failure("cannot start the audio output", result);
        }
        return "";
    }
};

}  // namespace

bool WasapiOutput::Start(int rate, std::string* error) {
    // A second Start while the thread runs succeeds without reopening the device, and `rate` is
    // then ignored.
    if (Running()) {
        return true;
    }
    lost_ = false;
    // Manual-reset events: stop_ stays set once signalled, so any later wait in Run sees it, and
    // opened_ stays set for the single wait below.
    stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    opened_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (stop_ == nullptr || opened_ == nullptr) {
        *error = "cannot make the sound thread's events";
        Stop();
        return false;
    }
    thread_ = std::thread(&WasapiOutput::Run, this, rate);
    // Run sets opened_ only after writing openError_ and rate_, so reading them after this wait
    // sees the thread's values.
    WaitForSingleObject(opened_, INFINITE);
    if (!openError_.empty()) {
        *error = openError_;
        // After a failed open Run never enters its loop, so this join returns as soon as the
        // thread ends.
        Stop();
        return false;
    }
    return true;
}

void WasapiOutput::Stop() {
    // Only a running thread is joined, and each event is closed only when it exists and then
    // nulled, so a repeated Stop, or the destructor after Stop, does nothing more.
    if (thread_.joinable()) {
        SetEvent(stop_);
        thread_.join();
    }
    for (void** event : {&stop_, &opened_}) {
        if (*event != nullptr) {
            CloseHandle(*event);
            *event = nullptr;
        }
    }
}

// The device's thread: opens it (COM in this thread alone), then fills
// what the device has room for each time it asks, until told to stop.
void WasapiOutput::Run(int rate) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
        // The Device lives in an inner block, so its objects are released before CoUninitialize,
        // while COM is still up in this thread.
        Device device;
        openError_ = device.Open(&rate);
        rate_ = rate;
        SetEvent(opened_);
        if (openError_.empty()) {
            // Raised only after opened_ is set, and only when the device opened.
            SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
            const HANDLE events[2] = {stop_, device.ready};
            HRESULT result = S_OK;
            // The loop goes on only while the device's event (index 1) is the one reported. stop_,
            // a failed wait or anything else ends it, and when both events are set stop_ wins,
            // because the lowest signalled index is the one returned.
            while (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
                UINT32 padding = 0;
                BYTE* data = nullptr;
                if (FAILED(result = device.client->GetCurrentPadding(&padding))) {
                    break;
                }
                // The frames not yet queued: with a 960-frame buffer and 400 still pending, 560
                // are written.
                const UINT32 room = device.bufferFrames - padding;
                if (room == 0) {
                    continue;
                }
                if (FAILED(result = device.render->GetBuffer(room, &data))) {
                    break;
                }
                // The mixer is loaded afresh for each fill, so a SetSource takes effect at the
                // next one. With no mixer the frames are left unwritten and released flagged as
                // silent.
                VoiceMixer* mixer = source_.load();
                if (mixer != nullptr) {
                    mixer->Mix(reinterpret_cast<float*>(data), static_cast<int>(room));
                }
                if (FAILED(result = device.render->ReleaseBuffer(
                               room, mixer != nullptr ? 0 : AUDCLNT_BUFFERFLAGS_SILENT))) {
                    break;
                }
            }
            // `result` is still S_OK when stop_ ended the loop, so only a failed device call marks
            // the output as lost.
            if (FAILED(result)) {
                // Unplugged, or taken away: the game plays on in silence.
                lost_ = true;
                std::fprintf(stderr, "doromoka: the sound device was lost (%s); playing silent\n",
                             result == AUDCLNT_E_DEVICE_INVALIDATED ? "it went away"
                                                                    : ErrorCode(result).c_str());
            }
        }
    }
    // CoUninitialize is called only when this thread's CoInitializeEx succeeded, to keep the two
    // balanced.
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
}

}  // namespace kit
