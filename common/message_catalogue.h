#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A compiled gettext catalogue (a .mo file, as msgfmt writes it): the
// translation of each message. Read whole into memory; looking a message up
// allocates nothing.
class MessageCatalogue {
  public:
    // Reads the catalogue at `path`. On failure returns false with a short
    // reason in `error` and leaves the catalogue empty. A translation whose
    // printf conversions differ from its message's is left out, so that a
    // bad catalogue can never hand a format the wrong arguments.
    bool Load(const std::string& path, std::string& error);
    // The same from the bytes of a .mo file.
    bool Parse(std::string bytes, std::string& error);

    // The translation of `message`, or nullptr when the catalogue has none.
    const char* Find(const char* message) const;
    std::size_t Size() const { return entries_.size(); }
    // How many translations were left out for their printf conversions.
    int FormatsLeftOut() const { return formatsLeftOut_; }

  private:
    std::string bytes_;
    std::vector<std::pair<std::string_view, const char*>> entries_;  // sorted by message
    int formatsLeftOut_ = 0;
};

// Whether two printf formats take the same arguments in the same order.
bool SameFormatArguments(std::string_view a, std::string_view b);
