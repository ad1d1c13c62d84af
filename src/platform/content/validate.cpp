#include "platform/content/validate.hpp"

#include "platform/content/resources.hpp"

namespace Platform {

int RunValidate(const std::string& dir, std::ostream& out) {
    Resources store;
    try {
        store.LoadPack(dir);
    } catch (const ContentError& e) {
        for (const ContentIssue& issue : e.issues()) out << issue.ToString() << '\n';
        const std::size_t n = e.issues().size();
        out << n << (n == 1 ? " error" : " errors") << '\n';
        return 1;
    }
    const std::size_t files = store.loadedNames().size();
    out << "ok: " << files << (files == 1 ? " file" : " files") << '\n';
    return 0;
}

}  // namespace Platform
