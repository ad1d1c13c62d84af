/*
 * Merges two sources of errors into one report: a failed load arrives as a thrown ContentError,
 * while the issues of CheckPack, which needs the whole pack loaded, are returned. An empty list
 * from either route means success.
 */
#include "platform/content/validate.hpp"

#include "platform/content/content_checks.hpp"
#include "platform/content/resources.hpp"

namespace Platform {

int RunValidate(const std::string& dir, std::ostream& out) {
    Resources store;
    std::vector<ContentIssue> issues;
    try {
        store.LoadPack(dir);
        issues = ContentChecks::CheckPack(store);
    } catch (const ContentError& e) {
        issues = e.issues();
    }
    if (!issues.empty()) {
        for (const ContentIssue& issue : issues) out << issue.ToString() << '\n';
        const std::size_t n = issues.size();
        out << n << (n == 1 ? " error" : " errors") << '\n';
        return 1;
    }
    const std::size_t files = store.loadedNames().size();
    out << "ok: " << files << (files == 1 ? " file" : " files") << '\n';
    return 0;
}

}  // namespace Platform
