#pragma once
// Errors found in a content pack. Loading collects every error it can find before it gives up, so
// that one run of the loader (or of `ratshot validate`) shows an author everything to fix.
#include <string>
#include <vector>

#include "platform/core/errors.hpp"

namespace Platform {

struct ContentIssue {
    std::string file;     // path inside the pack, "Levels/Level 01.json"
    std::string pointer;  // JSON pointer into the file, "/components/2/speed"; empty for the file itself
    std::string message;  // names the field and what was expected
    // "file: pointer: message", or "file: message" when there is no pointer.
    std::string ToString() const;
};

// A pack, or one asset with its dependencies, failed to load. what() lists every issue, one a line.
class ContentError : public Error {
  public:
    explicit ContentError(std::vector<ContentIssue> issues);
    const std::vector<ContentIssue>& issues() const { return issues_; }

  private:
    std::vector<ContentIssue> issues_;
};

}  // namespace Platform
