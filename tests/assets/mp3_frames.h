#pragma once
// Walks the frame headers of an MP3 file: enough to tell that a decoder
// will accept it, at which rate, for how long, and whether it carries the
// Info/Xing header that lets players trim the encoder's padding.
#include <string>

struct Mp3Summary {
    bool ok = false;  // starts with a valid MPEG-1 Layer III frame
    int sampleRate = 0;
    int channels = 0;
    long frames = 0;          // audio frames, the Info frame excluded
    bool infoHeader = false;  // "Info" or "Xing" in the first frame
    double Seconds() const { return sampleRate ? frames * 1152.0 / sampleRate : 0.0; }
};

Mp3Summary ReadMp3(const std::string& path);
