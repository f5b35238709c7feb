#pragma once
#include <string>
#include <vector>

namespace assetgen {

// Encodes 44.1 kHz float samples (mono when right is null) to a CBR MP3 with
// a LAME "Info" header, so decoders can trim the encoder's delay and
// padding and a loop plays back without a gap. Prints one line and returns
// false on failure.
bool WriteMp3(const std::string& path, const std::vector<float>& left,
              const std::vector<float>* right, int kbps);

// The same for a loop: the encoder is also given the loop's last samples
// before its start and its first samples after its end, and the header tells
// decoders to trim them. The loop's two ends are then coded knowing what
// sounds next to them when it plays round, rather than next to silence,
// and join without a jump.
bool WriteLoopMp3(const std::string& path, const std::vector<float>& left,
                  const std::vector<float>& right, int kbps);

}  // namespace assetgen
