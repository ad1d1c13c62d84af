/*
 * Holds the registered content checks in two process-wide lists, one for checks on single objects
 * and one for checks on a whole pack, and runs them. CheckObject passes an object to each type
 * entry's runner, and CheckPack runs the pack checks against one store and returns what they
 * found. FieldProblems and PackProblems turn a failed requirement into a message. Save, Restore
 * and the scoped classes swap the lists out and back.
 */
#include "platform/content/content_checks.hpp"

#include <algorithm>
#include <map>

#include "platform/content/pack_folder.hpp"

namespace Platform {

namespace {

// The list is built on first use, so a check registered during static initialization already finds
// it there.
std::vector<ContentChecks::PackCheck>& PackChecks() {
    static std::vector<ContentChecks::PackCheck> checks;
    return checks;
}

template <class N>
std::string Shown(N value) {
    if constexpr (std::is_floating_point_v<N>) {
        std::string text = std::to_string(value);
        // std::to_string writes six decimals; drop the ones that say nothing.
        while (text.size() > 1 && text.back() == '0') text.pop_back();
        // The loop stops at the decimal point, so zeros before it survive: 100.0 goes from
        // "100.000000" to "100." and ends as "100", while 0.5 ends as "0.5".
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    } else {
        return std::to_string(value);
    }
}

}  // namespace

void FieldProblems::RequireRange(std::string_view field, std::int64_t value, std::int64_t min,
                                 std::int64_t max) {
    if (value < min || value > max)
        Fail(field, Shown(value) + " is out of range (" + Shown(min) + ".." + Shown(max) + ")");
}

void FieldProblems::RequireRange(std::string_view field, double value, double min, double max) {
    // Written as a negated test so that NaN fails: it compares false with both limits, and a test
    // for below or above would let it pass.
    if (!(value >= min && value <= max))
        Fail(field, Shown(value) + " is out of range (" + Shown(min) + ".." + Shown(max) + ")");
}

// Empty names are skipped. Each repeat is reported against the first holder: for a, b, a, a,
// entries 2 and 3 are both reported as clashing with entry 0.
void FieldProblems::RequireUnique(std::string_view list, std::string_view nameField,
                                  const std::vector<std::string>& names) {
    std::map<std::string_view, std::size_t> first;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) continue;
        // emplace leaves an existing entry alone, so `at` then points to the first index with this
        // name.
        const auto [at, inserted] = first.emplace(names[i], i);
        if (!inserted)
            Fail(Entry(list, i) + "/" + std::string(nameField),
                 "'" + names[i] + "' is also the " + std::string(nameField) + " of " +
                     Entry(list, at->second) + "; names must be unique");
    }
}

std::string FieldProblems::Entry(std::string_view list, std::size_t index) {
    return std::string(list) + "/" + std::to_string(index);
}

void PackProblems::Fail(std::string_view name, std::string pointer, std::string message) {
    issues_.push_back({PackFolder::FileOf(name), std::move(pointer), std::move(message)});
}

// Tells three cases apart: an object of another type, a scene under that name, or nothing at all.
// The store is asked for a scene only when no object was found.
void PackProblems::ReportMissing(std::string_view name, std::string_view type, Object* found) {
    if (found)
        Fail(name, "",
             "the game loads '" + std::string(name) + "' as a " + std::string(type) + ", got a " +
                 std::string(found->TypeName()));
    else if (store_.PrepareScene(name))
        Fail(name, "",
             "the game loads '" + std::string(name) + "' as a " + std::string(type) + ", got a scene");
    else
        Fail(name, "", "missing: the game loads '" + std::string(name) + "' (a " + std::string(type) + ")");
}

bool PackProblems::RequireScene(std::string_view name) {
    if (store_.PrepareScene(name)) return true;
    Fail(name, "", "missing: the game loads the scene '" + std::string(name) + "'");
    return false;
}

std::vector<ContentChecks::TypeEntry>& ContentChecks::TypeChecks() {
    static std::vector<TypeEntry> checks;
    return checks;
}

// Adding the same check for the same type again changes nothing, so registration may be repeated.
// The check is held as a plain void(*)() and is only handed back to `run`, which must know its
// real signature.
void ContentChecks::AddTypeCheck(std::type_index type, void (*check)(), Runner run) {
    auto& checks = TypeChecks();
    const bool known = std::any_of(checks.begin(), checks.end(),
                                   [&](const TypeEntry& e) { return e.type == type && e.check == check; });
    if (!known) checks.push_back({type, check, run});
}

void ContentChecks::ForPack(PackCheck check) {
    auto& checks = PackChecks();
    if (std::find(checks.begin(), checks.end(), check) == checks.end()) checks.push_back(check);
}

ContentChecks::Registered ContentChecks::Save() {
    Registered saved;
    saved.types = TypeChecks();
    saved.packs = PackChecks();
    return saved;
}

// Replaces both lists outright, so checks added since the matching Save are dropped.
void ContentChecks::Restore(Registered registered) {
    TypeChecks() = std::move(registered.types);
    PackChecks() = std::move(registered.packs);
}

// The lists are saved in the initializer, before the body empties them.
ContentChecks::ScopedNoChecks::ScopedNoChecks() : saved_(Save()) {
    Restore({});
}

ContentChecks::ScopedNoChecks::~ScopedNoChecks() {
    Restore(std::move(saved_));
}

// Swaps only the pack checks; type checks stay in force, unlike under ScopedNoChecks.
ContentChecks::ScopedPackChecks::ScopedPackChecks(std::vector<PackCheck> checks)
    : saved_(std::exchange(PackChecks(), std::move(checks))) {}

ContentChecks::ScopedPackChecks::~ScopedPackChecks() {
    PackChecks() = std::move(saved_);
}

// No type is compared here: each runner gets the object, whatever its type.
void ContentChecks::CheckObject(const Object& object, FieldProblems& problems) {
    for (const TypeEntry& e : TypeChecks()) e.run(object, problems, e.check);
}

std::vector<ContentIssue> ContentChecks::CheckPack(Resources& store) {
    std::vector<ContentIssue> issues;
    PackProblems problems(store, issues);
    for (PackCheck check : PackChecks()) check(problems);
    // The sort is stable, so issues of one file stay in the order the checks reported them.
    std::stable_sort(issues.begin(), issues.end(),
                     [](const ContentIssue& a, const ContentIssue& b) { return a.file < b.file; });
    return issues;
}

}  // namespace Platform
