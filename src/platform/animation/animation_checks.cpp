/*
 * Checks a content pack's animation clips in two passes: one looks at a clip alone, the other at
 * the objects that play it. CheckClip judges each track's property name, key order and value
 * sizes. CheckTrackPaths maps the clips to their files, walks the scene objects in the pack's
 * store and resolves the track paths against the players found there. It skips tracks whose
 * property does not parse, because CheckClip reports those. RegisterAnimationChecks hooks both
 * passes into the content checks.
 */
#include "platform/animation/animation_checks.hpp"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/animation_clip.hpp"
#include "platform/animation/animation_player.hpp"
#include "platform/animation/single_clip_player.hpp"
#include "platform/content/content_checks.hpp"
#include "platform/content/pack_folder.hpp"

namespace Platform {

namespace {

std::string KnownProperties() {
    std::string known;
    for (std::string_view name : kAnimatedPropertyNames)
        known += (known.empty() ? "" : ", ") + std::string(name);
    return known;
}

// Goes on after a failure, so one run can list several problems of a clip.
void CheckClip(const AnimationClip& clip, FieldProblems& p) {
    for (std::size_t t = 0; t < clip.tracks.size(); ++t) {
        const AnimationTrack& track = clip.tracks[t];
        const std::string at = FieldProblems::Entry("tracks", t);
        const std::optional<AnimatedProperty> property = ParseAnimatedProperty(track.property);
        if (!property)
            p.Fail(at + "/property",
                   "'" + track.property + "' is not an animated property; one of " + KnownProperties());
        // The player would switch itself off and stop posing.
        if (property == AnimatedProperty::Active && track.path.empty())
            p.Fail(at + "/path", "an 'active' track needs a path: the animated object cannot switch itself");
        p.RequireNotEmpty(at + "/keys", track.keys);
        for (std::size_t k = 0; k < track.keys.size(); ++k) {
            const AnimationKey& key = track.keys[k];
            const std::string keyAt = FieldProblems::Entry(at + "/keys", k);
            // Times must rise strictly: 0, 0.5, 0.5 fails at the third key. The negated comparison
            // also fails when either time is NaN, which a plain <= would let through.
            if (k > 0 && !(key.time > track.keys[k - 1].time))
                p.Fail(keyAt + "/time", "keys must be in rising time order; " + std::to_string(key.time) +
                                            " does not follow " + std::to_string(track.keys[k - 1].time));
            // The expected count comes from the property, so with an unknown property the sizes
            // are left unchecked instead of adding follow-on errors.
            if (property && key.value.size() != static_cast<std::size_t>(TrackValueSize(*property)))
                p.Fail(keyAt + "/value", "holds " + std::to_string(key.value.size()) + " numbers; '" +
                                             track.property + "' takes " +
                                             std::to_string(TrackValueSize(*property)));
        }
    }
}

// Every clip a component's fields name, through records and lists.
class ClipCollector final : public FieldVisitor {
  public:
    std::vector<const AnimationClip*> clips;

    // Calls itself for list elements and is called back by a record's reflect, so clips inside
    // nested records and lists are reached too. A null reference fails the cast and adds nothing;
    // a clip named by two fields is collected twice.
    void Visit(const char*, void* field, const FieldType& type) override {
        switch (type.kind) {
            case FieldKind::Reference:
                if (type.referenceToAsset && type.getRef)
                    if (auto* clip = dynamic_cast<const AnimationClip*>(type.getRef(field)))
                        clips.push_back(clip);
                break;
            case FieldKind::Record:
                type.reflect(field, *this);
                break;
            case FieldKind::List:
                for (std::size_t i = 0; i < type.size(field); ++i)
                    Visit("", type.at(field, i), *type.element);
                break;
            default:
                break;
        }
    }
};

// Climbs from the object to its root, putting each parent's name in front: Gun under Hand under
// Player reads Player/Hand/Gun.
std::string PathOf(const SceneObject& object) {
    std::string path = object.name();
    for (const SceneObject* o = object.parent(); o; o = o->parent()) path = o->name() + "/" + path;
    return path;
}

// Gives only the start of a message; the callers append where the target was searched for. An
// empty path means the animated object itself, hence the separate wording.
std::string Missing(const AnimationTrack& track, AnimatedProperty property, TrackTargetProblem problem) {
    if (problem == TrackTargetProblem::NoObject) return "'" + track.path + "' names no object";
    return "'" + (track.path.empty() ? std::string("the animated object") : track.path) + "' lacks what '" +
           track.property + "' needs, " + std::string(TrackTargetKind(property));
}

// A clip played by a SingleClipPlayer must find every target under that player's object. A clip
// that another component hands to an AnimationPlayer is played on an object the code picks, so
// its targets must be found under at least one AnimationPlayer of the same file.
void CheckTrackPaths(PackProblems& p) {
    // Keyed by address, so a clip found in a component is matched by identity, not by name or
    // content. Clips without tracks are left out, and the contains tests below then skip them.
    std::map<const AnimationClip*, std::string> clipFiles;
    for (const auto& [name, clip] : p.AssetsUnder<AnimationClip>(""))
        if (!clip->tracks.empty()) clipFiles.emplace(clip, name);
    if (clipFiles.empty()) return;

    // A clip can be played from several places; only the first failure of each of its tracks is
    // reported. Callers have already tested that the clip is in clipFiles, so the lookup in the
    // message inserts nothing.
    std::set<std::pair<const AnimationClip*, std::size_t>> reported;
    auto fail = [&](const AnimationClip* clip, std::size_t t, const std::string& message) {
        if (reported.emplace(clip, t).second)
            p.Fail(clipFiles[clip], "/tracks/" + std::to_string(t) + "/path",
                   "AnimationClip.tracks[" + std::to_string(t) + "].path: " + message);
    };

    // Works on one root at a time: the players that count for a component are those under the same
    // root.
    auto checkFile = [&](const std::string& file, SceneObject& root) {
        const std::vector<AnimationPlayer*> players = root.GetComponentsInChildren<AnimationPlayer>(true);
        for (Component* component : root.GetComponentsInChildren<Component>(true)) {
            // This player poses its own object, so there is exactly one place where each path has
            // to resolve.
            if (auto* single = dynamic_cast<SingleClipPlayer*>(component)) {
                const AnimationClip* clip = single->clip();
                if (!clip || !clipFiles.contains(clip)) continue;
                for (std::size_t t = 0; t < clip->tracks.size(); ++t) {
                    const AnimationTrack& track = clip->tracks[t];
                    const auto property = ParseAnimatedProperty(track.property);
                    TrackTargetProblem problem{};
                    if (property &&
                        !ResolveTrackTarget(single->gameObject(), track.path, *property, &problem))
                        fail(clip, t,
                             Missing(track, *property, problem) + " under " + PathOf(single->gameObject()) +
                                 " (its SingleClipPlayer in " + file + ")");
                }
                // Keeps the player's clip from being judged a second time by the looser rule
                // below.
                continue;
            }
            ClipCollector collector;
            component->Reflect(collector);
            for (const AnimationClip* clip : collector.clips) {
                if (!clipFiles.contains(clip)) continue;
                for (std::size_t t = 0; t < clip->tracks.size(); ++t) {
                    const AnimationTrack& track = clip->tracks[t];
                    const auto property = ParseAnimatedProperty(track.property);
                    if (!property) continue;
                    // The starting answer, which also stands when the root holds no
                    // AnimationPlayer at all; every track with a known property then fails.
                    TrackTargetProblem problem = TrackTargetProblem::NoObject;
                    bool found = false;
                    for (AnimationPlayer* player : players) {
                        TrackTargetProblem here{};
                        if (ResolveTrackTarget(player->gameObject(), track.path, *property, &here)) {
                            found = true;
                            break;
                        }
                        // Keeps the nearer miss whatever the order of the players: if one has the
                        // object without the needed component and another lacks the object, the
                        // message names the component.
                        if (here == TrackTargetProblem::NoComponent) problem = here;
                    }
                    if (!found)
                        fail(clip, t,
                             Missing(track, *property, problem) + " under any AnimationPlayer of " + file +
                                 " (" + PathOf(component->gameObject()) + " plays the clip)");
                }
            }
        }
    };
    // A name that loads as a SceneObject is one tree; for other names the store is asked for scene
    // roots, and each root is checked separately.
    for (const std::string& name : p.store().loadedNames()) {
        if (auto* root = dynamic_cast<SceneObject*>(p.store().LoadObject(name)))
            checkFile(PackFolder::FileOf(name), *root);
        else
            for (SceneObject* sceneRoot : p.store().SceneRoots(name))
                checkFile(PackFolder::FileOf(name), *sceneRoot);
    }
}

}  // namespace

// The path check is registered for the pack as a whole because a clip and the objects playing it
// can be in different files.
void RegisterAnimationChecks() {
    ContentChecks::ForType<AnimationClip>(&CheckClip);
    ContentChecks::ForPack(&CheckTrackPaths);
}

}  // namespace Platform
