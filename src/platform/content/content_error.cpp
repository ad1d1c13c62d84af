/*
 * Turns issues into text, one line each, and carries both the text and the list in one exception.
 */
#include "platform/content/content_error.hpp"

namespace Platform {

namespace {

std::string JoinLines(const std::vector<ContentIssue>& issues) {
    std::string text;
    for (const ContentIssue& issue : issues) {
        if (!text.empty()) text += '\n';
        text += issue.ToString();
    }
    return text;
}

}  // namespace

std::string ContentIssue::ToString() const {
    std::string line = file;
    if (!pointer.empty()) line.append(": ").append(pointer);
    line.append(": ").append(message);
    return line;
}

// The base is initialised before `issues_`, so the text is built while `issues` is still full; the
// move empties it afterwards.
ContentError::ContentError(std::vector<ContentIssue> issues)
    : Error(JoinLines(issues)), issues_(std::move(issues)) {}

}  // namespace Platform
