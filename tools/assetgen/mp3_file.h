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

}  // namespace assetgen
