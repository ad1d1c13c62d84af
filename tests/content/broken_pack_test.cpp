// Copies of the default pack broken one way each: every copy either fails `validate` naming the
// file and the field, or boots and plays without an error. None passes validate and then fails.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "game_types.hpp"
#include "platform/content/validate.hpp"
#include "platform/serial/json_text.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// One way to break a pack and what must come of it. The test copies the default pack, runs
// `breakIt` on the copy's root folder, then compares what validate and the game say with the last
// two fields. The helpers below return such functions instead of acting at once: the case table is
// built before any copy exists, so nothing may touch a file until the test makes the call.
struct Broken {
    const char* what;
    std::function<void(const fs::path& pack)> breakIt;
    // Empty when the pack must boot cleanly; otherwise a line of validate's output must hold both.
    std::string file;
    // Matched as a plain substring, so it may be a JSON pointer, a component's field, or just the
    // part of the message that tells this fault from others in the same file.
    std::string field;
};

// Opened as binary so that the bytes, line ends included, come back as they are on disk; Replace
// needs that for its patterns that span lines. A file that cannot be opened gives an empty string,
// not an error, and it is left to the caller to notice.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Overwrites the file or creates it, with its folders, so a case can also add a file the default
// pack does not have, as the one writing Deep.json does.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // validate or the game opens the file.
    std::ofstream(path, std::ios::binary) << text;
}

// Rewrites one file of the pack through `edit`.
std::function<void(const fs::path&)> Edit(std::string file, std::function<void(Platform::JsonValue&)> edit) {
    // The name and the edit are moved into the closure because it outlives this call: it sits in
    // the case table until the test runs it.
    return [file = std::move(file), edit = std::move(edit)](const fs::path& pack) {
        Platform::JsonValue json = Platform::ParseJsonText(ReadText(pack / file));
        edit(json);
        // The whole file is written again with an indent of 2, so the data survives but not the
        // layout. Cases that depend on the original text, or need text that is not valid JSON, go
        // through Replace. An ASSERT inside `edit` returns from `edit` alone: this line still
        // runs, and the failure stays recorded against the case.
        WriteText(pack / file, json.dump(2));
    };
}

// Writes at an exact JSON pointer: "/Levels/2" is the third level, since array positions count
// from 0. Unlike SetKey it does not check that anything was there before, so the pointer has to
// follow the file's real layout. `value` may be of any JSON type, which lets a case put an empty
// array, a null or a number out of range where the game expects something else.
std::function<void(const fs::path&)> Set(std::string file, std::string pointer, Platform::JsonValue value) {
    return Edit(std::move(file),
                [pointer = std::move(pointer), value = std::move(value)](Platform::JsonValue& j) {
                    j[Platform::JsonValue::json_pointer(pointer)] = value;
                });
}

std::function<void(const fs::path&)> Remove(std::string file) {
    // fs::remove returns false, without throwing, when there is no such file, so the path must
    // match the pack's exactly or the copy stays whole.
    return [file = std::move(file)](const fs::path& pack) { fs::remove(pack / file); };
}

// Replaces the first occurrence of `from` in a file's text.
std::function<void(const fs::path&)> Replace(std::string file, std::string from, std::string to) {
    return [=](const fs::path& pack) {
        std::string text = ReadText(pack / file);
        const std::size_t at = text.find(from);
        // The pattern must match character for character, indentation and line breaks included.
        // After a change to the default pack's formatting this assertion is what tells that the
        // case no longer breaks anything. It leaves only this function; the test goes on with the
        // copy unbroken.
        ASSERT_NE(at, std::string::npos) << from;
        WriteText(pack / file, text.replace(at, from.size(), to));
    };
}

// The first object in `json` holding `key`, as a reference.
Platform::JsonValue* FindKey(Platform::JsonValue& json, const std::string& key) {
    // The object itself is tried before anything inside it, then its contents depth first in their
    // stored order, so when a key occurs more than once the first holder on that walk wins. The
    // result points into `json` and stays good only until the tree around it changes.
    if (json.is_object() && json.contains(key)) return &json;
    if (json.is_structured())
        for (auto& child : json)
            if (Platform::JsonValue* found = FindKey(child, key)) return found;
    return nullptr;
}

// Sets the first `key` found anywhere in a file.
std::function<void(const fs::path&)> SetKey(std::string file, std::string key, Platform::JsonValue value) {
    // The value goes to whichever object holds the key first. Both the win screen and the daily
    // panel of the scene have a "claimButton": this way reaches the win screen's, and the daily
    // panel's case has to quote its full reference through Replace.
    return Edit(std::move(file), [key = std::move(key), value = std::move(value)](Platform::JsonValue& j) {
        Platform::JsonValue* holder = FindKey(j, key);
        // Stops before the null would be dereferenced, and names the key that the file no longer
        // has.
        ASSERT_NE(holder, nullptr) << key;
        (*holder)[key] = value;
    });
}

// The first object named `name` in `json`, with the path of names that leads to it.
Platform::JsonValue* FindNamed(Platform::JsonValue& json, const std::string& name,
                               std::string* path = nullptr) {
    // With no `path`, every nested value is searched, whatever key it sits under. With one, an
    // object that has a name and children is searched through its children only, because names
    // joined by "/" are how the pack's references spell an object's place: Canvas, then Pause
    // inside it, gives "Canvas/Pause".
    if (json.is_object() && json.contains("name")) {
        const std::string here = json.value("name", "");
        if (here == name) {
            if (path) *path = path->empty() ? here : *path + "/" + here;
            return &json;
        }
        if (json.contains("children") && path) {
            // The name is added on the way down and taken off again when the subtree has no match,
            // so a wrong turn leaves nothing in the path: once B under A has been searched in
            // vain, the search of A's next child starts from "A" again, not from "A/B".
            const std::string before = *path;
            *path = before.empty() ? here : before + "/" + here;
            for (auto& child : json["children"])
                if (Platform::JsonValue* found = FindNamed(child, name, path)) return found;
            *path = before;
            // The children have all been tried by now. The loop below would go through them a
            // second time without this object's name in the path.
            return nullptr;
        }
    }
    // Also the way through arrays and unnamed objects, which add nothing to the path.
    if (json.is_structured())
        for (auto& child : json)
            if (Platform::JsonValue* found = FindNamed(child, name, path)) return found;
    return nullptr;
}

// Removes `key` from the first object named `name` in a file.
std::function<void(const fs::path&)> EraseFromNamed(std::string file, std::string name, std::string key) {
    // Takes the key out altogether, unlike setting it to null. The skin preview case uses it on
    // "components": the object keeps its name and place, so it still counts as a preview, but it
    // has no Weapon any more.
    return Edit(std::move(file), [name = std::move(name), key = std::move(key)](Platform::JsonValue& j) {
        Platform::JsonValue* object = FindNamed(j, name);
        ASSERT_NE(object, nullptr) << name;
        object->erase(key);
    });
}

// Every reference string starting at `from` made to start at `to`.
void Repoint(Platform::JsonValue& json, const std::string& from, const std::string& to) {
    if (json.is_string()) {
        const std::string text = json.get<std::string>();
        // The "/" and "#" keep longer sibling names out: with `from` as "A/Rat 1", the strings
        // "A/Rat 1/Body" and "A/Rat 1#X" are changed while "A/Rat 10" stays. What follows `from`
        // is kept, be it a path below the object or a "#" with a component type.
        if (text == from || text.starts_with(from + "/") || text.starts_with(from + "#"))
            json = to + text.substr(from.size());
    } else if (json.is_structured()) {
        // Values are rewritten, keys are not, and every string value is looked at, not just those
        // under "$ref".
        for (auto& child : json) Repoint(child, from, to);
    }
}

// Moves the object named `name` of a template, with all it holds, to the end of the children of
// the object named `parent`; the file's references follow it.
std::function<void(const fs::path&)> MoveObject(std::string file, std::string name, std::string parent) {
    // Both searches fill in a path from the template's root, and these paths spell the new
    // references: moving Arms under PlayerRig in Level 07 makes `to` "Kitchen/PlayerRig", so what
    // pointed at the old place now says "Kitchen/PlayerRig/Arms". Left alone, the references would
    // name a place with no object, and the case would no longer be about a misplaced object only.
    return Edit(std::move(file),
                [name = std::move(name), parent = std::move(parent)](Platform::JsonValue& j) {
                    std::string from, to;
                    Platform::JsonValue* object = FindNamed(j["$template"], name, &from);
                    ASSERT_NE(object, nullptr) << name;
                    // A copy, not a reference, because the next line overwrites the object in
                    // place.
                    const Platform::JsonValue moved = *object;
                    *object = nullptr;  // dropped below, once the parent is found in the unchanged tree
                    // Looked for after the object has become null, so a parent inside the moved
                    // object is not found and fails the assertion instead of nesting the object in
                    // itself. The null keeps the slot, so no sibling changes position during the
                    // search.
                    Platform::JsonValue* target = FindNamed(j["$template"], parent, &to);
                    ASSERT_NE(target, nullptr) << parent;
                    (*target)["children"].push_back(moved);
                    // A std::function with a name, so that the lambda can call itself through the
                    // reference it captures.
                    std::function<void(Platform::JsonValue&)> drop = [&](Platform::JsonValue& v) {
                        if (v.is_object() && v.contains("children")) {
                            auto& children = v["children"];
                            // erase returns the iterator after the removed element, so the loop
                            // steps forward by itself only when it keeps one. Just the nulls
                            // inside "children" go; nulls elsewhere, such as an unset field, are
                            // data and stay.
                            for (auto it = children.begin(); it != children.end();)
                                it = it->is_null() ? children.erase(it) : std::next(it);
                        }
                        if (v.is_structured())
                            for (auto& child : v) drop(child);
                    };
                    // Sweeps out the null only after `target` has been used: erasing an array
                    // element shifts those behind it and could leave `target` pointing at another
                    // object.
                    drop(j);
                    // `from` and `to` are plain strings, so they outlast the changes made to the
                    // tree above.
                    Repoint(j, from, to + "/" + name);
                });
}

// Moves the first component of type `type` on the object named `from` to the object named `to`;
// with no `to`, removes it.
std::function<void(const fs::path&)> MoveComponent(std::string file, std::string type, std::string from,
                                                   std::string to = "") {
    // Everything is captured by copy, as the function runs long after this call. FindNamed is used
    // without a path, so both ends are the first objects of those names anywhere in the file.
    return Edit(std::move(file), [=](Platform::JsonValue& j) {
        Platform::JsonValue* source = FindNamed(j, from);
        Platform::JsonValue* target = to.empty() ? nullptr : FindNamed(j, to);
        // Accepts a missing target only when none was asked for. A target name that matches
        // nothing fails here rather than turning the move into a removal.
        ASSERT_TRUE(source && (target || to.empty())) << from << " " << to;
        auto& components = (*source)["components"];
        for (auto it = components.begin(); it != components.end(); ++it)
            if (it->value("$type", "") == type) {
                // The copy comes first, because erase destroys the element and invalidates `it`;
                // the return right after keeps the loop from stepping on with it.
                if (target) (*target)["components"].push_back(*it);
                components.erase(it);
                return;
            }
        // Reached only when no component had the type: the object exists but the pack would be
        // left as it was, so the case must not count as broken.
        FAIL() << from << " has no " << type;
    });
}

// Fits only keys whose first holder in the scene is the intended one, by the order FindKey walks
// in. Fields that several components share need Replace or a helper of their own.
std::function<void(const fs::path&)> SetInScene(std::string key, Platform::JsonValue value) {
    return SetKey("SampleScene.json", std::move(key), std::move(value));
}

// Sets `field` of the loot chest's prize `index`.
std::function<void(const fs::path&)> SetPrize(int index, std::string field, Platform::JsonValue value) {
    // FindKey gives the object that holds "prizes", not the list, so the index is applied here. It
    // counts from 0 and comes back as the same number in the expected message: index 4 is
    // LootPanel.prizes[4]. A case changes one field of one prize and leaves the rest of the chest
    // as it was.
    return Edit("SampleScene.json", [=](Platform::JsonValue& j) {
        Platform::JsonValue* panel = FindKey(j, "prizes");
        ASSERT_NE(panel, nullptr);
        (*panel)["prizes"][static_cast<std::size_t>(index)][field] = value;
    });
}

// Appends a remote-configuration default.
std::function<void(const fs::path&)> AddRemoteDefault(std::string name, std::string value) {
    // `value` is itself JSON written as a string, so the outer file stays well formed whatever
    // that text says. Added behind the existing defaults, a second "sniper" is expected to be
    // reported as a duplicate, and "bazooka" as a name with no catalogue entry.
    return Edit("Store/Remote Config.json", [=](Platform::JsonValue& j) {
        j["defaultValues"].push_back({{"name", name}, {"value", value}});
    });
}

// `depth` counts the objects from the template down: 1 gives {"$template": {}}, and 3 gives
// {"$template": {"children": [{"children": [{}]}]}}. The text is put together by loops, so
// building 10000 levels needs no recursion of its own.
std::string NestedTemplate(int depth) {
    std::string text = R"({"$template": )";
    for (int i = 1; i < depth; ++i) text += R"({"children": [)";
    text += "{}";
    // Must run as often as the loop that opens the levels, or the brackets do not balance and the
    // file fails as malformed instead of as too deep.
    for (int i = 1; i < depth; ++i) text += "]}";
    return text + "}";
}

using Outcome = TestSupport::ProgramRun;

// Runs the game as a program of its own, so a pack that brings it down shows in the exit status
// and cannot end the test.
Outcome Autoplay(const std::string& args) {
    return TestSupport::RunAutoplay(args);
}

// Set in place of a value, a null keeps the key, so the case is a field that is there but unset.
// Remove and EraseFromNamed are for what is gone altogether.
const Platform::JsonValue kNull = nullptr;

// The first row is the control: an untouched copy must pass, or the other rows prove nothing.
// `file` is where the fault is reported, not always the file changed: a second gun named pistol is
// written in sniper.json but reported by the scene, and a bone taken from Rats/Ragdoll.json by a
// level's data. Of the two huge numbers, 1e999 overflows a double, while 1e39 fits one but not a
// float, whose largest value is about 3.4e38, so each stops at a different check.
const Broken kCases[] = {
    {"unchanged", [](const fs::path&) {}, "", ""},
    {"no Level Settings", Remove("Level Settings.json"), "Level Settings.json", "missing: the game loads"},
    {"no Global Settings", Remove("Global Settings.json"), "Global Settings.json", "(a GlobalSettings)"},
    {"no UI Settings", Remove("UI Settings.json"), "UI Settings.json", "(a UISettings)"},
    {"no game scene", Remove("SampleScene.json"), "SampleScene.json", "the scene 'SampleScene'"},
    {"negative advertisement timeout", Set("Global Settings.json", "/rewardedTimeout", -0.5),
     "Global Settings.json",
     "/rewardedTimeout: GlobalSettings.rewardedTimeout: must be a finite number of seconds, 0 or more"},
    {"settings of the wrong type",
     [](const fs::path& pack) { WriteText(pack / "UI Settings.json", R"({"$type": "GlobalSettings"})"); },
     "UI Settings.json", "as a UISettings, got a GlobalSettings"},
    {"empty level list", Set("Level Settings.json", "/Levels", Platform::JsonValue::array()),
     "Level Settings.json", "/Levels: LevelSettings.Levels: must not be empty"},
    {"null level entry", Set("Level Settings.json", "/Levels/2", kNull), "Level Settings.json",
     "/Levels/2: LevelSettings.Levels[2]: must be set"},
    {"null level prefab", Set("Levels/Data/Level 03.json", "/prefab", kNull), "Levels/Data/Level 03.json",
     "/prefab: LevelData.prefab: must be set"},
    {"negative level pay", Set("Levels/Data/Level 02.json", "/earnMoney", -5), "Levels/Data/Level 02.json",
     "/earnMoney: LevelData.earnMoney: -5 is out of range"},
    {"bonus weapon that does not exist", Set("Levels/Data/Level 05.json", "/bonusWeaponName", "bazooka"),
     "Levels/Data/Level 05.json", "no weapon is named 'bazooka'"},
    {"null pool prefab", Set("PoolObject/Datas/CoinImage.json", "/prefab", kNull),
     "PoolObject/Datas/CoinImage.json", "/prefab: PoolObjectData.prefab: must be set"},
    {"huge pool", Set("PoolObject/Datas/CoinImage.json", "/spawnCount", 2147483647),
     "PoolObject/Datas/CoinImage.json",
     "/spawnCount: PoolObjectData.spawnCount: 2147483647 is out of range (0..1000)"},
    {"negative pool count", Set("PoolObject/Datas/GunImpact.json", "/spawnCount", -1),
     "PoolObject/Datas/GunImpact.json", "/spawnCount: PoolObjectData.spawnCount: -1 is out of range"},
    {"duplicate pool name", Set("PoolObject/Datas/GunImpact.json", "/poolName", "CoinImage"),
     "PoolObject/Datas/GunImpact.json",
     "/poolName: PoolObjectData.poolName: 'CoinImage' is also the name of"},
    {"unknown pool name", Set("PoolObject/Datas/GunImpact.json", "/poolName", "GunImpcat"),
     "PoolObject/Datas/GunImpact.json", "unknown name 'GunImpcat'"},
    {"duplicate sound name", Set("Sounds/SoundDatas/Air_Miss_Data.json", "/audioName", "Air_Fire_Data"),
     "Sounds/SoundDatas/Air_Miss_Data.json",
     "/audioName: SoundData.audioName: 'Air_Fire_Data' is also the name of"},
    {"magazine of 0", Set("Weapons/Guns/pistol.json", "/magazineSize", 0), "Weapons/Guns/pistol.json",
     "/magazineSize: GunData.magazineSize: 0 is out of range (1..10000)"},
    {"magazine of -1", Set("Weapons/Guns/sniper.json", "/magazineSize", -1), "Weapons/Guns/sniper.json",
     "GunData.magazineSize: -1 is out of range"},
    {"duplicate gun name", Set("Weapons/Guns/sniper.json", "/gunName", "pistol"), "SampleScene.json",
     "gunName: 'pistol' is also the gunName of allGuns/"},
    {"empty weapon catalogue", SetInScene("allGuns", Platform::JsonValue::array()), "SampleScene.json",
     "WeaponsBrain.allGuns: must not be empty"},
    {"empty arm skins", SetInScene("armSkins", Platform::JsonValue::array()), "SampleScene.json",
     "WeaponsBrain.armSkins: must not be empty"},
    {"duplicate JSON key",
     Replace("Weapons/Guns/pistol.json", "\"gunName\"", "\"gunName\": \"x\", \"gunName\""),
     "Weapons/Guns/pistol.json", "/gunName: malformed JSON at line 3"},
    {"number beyond a double", Replace("Levels/Templates/Level 01.json", "[30, 1, 30]", "[30, 1e999, 30]"),
     "Levels/Templates/Level 01.json", "number overflow parsing '1e999'"},
    {"vector component beyond a float",
     Replace("Levels/Templates/Level 01.json", "[30, 1, 30]", "[30, 1e39, 30]"),
     "Levels/Templates/Level 01.json", "/scale/1: object scale: number 1e+39 is out of range"},
    {"nesting that would overflow the stack",
     [](const fs::path& pack) { WriteText(pack / "Deep.json", NestedTemplate(10000)); }, "Deep.json",
     "nest deeper than"},
    {"scenario without rat groups",
     SetKey("Levels/Templates/Level 04.json", "targetsList", Platform::JsonValue::array()),
     "Levels/Templates/Level 04.json", "targetsList"},
    {"weapon without a reload clip", Set("Weapons/Guns/pistol.json", "/gunReloadAnim/clip", kNull),
     "Weapons/Guns/pistol.json", "gunReloadAnim"},
    {"crosshair with four images",
     Replace("SampleScene.json", R"({"$type": "Image", "raycastTarget": false})", R"({"$type": "Text"})"),
     "SampleScene.json", "CrosshairReticle"},
    {"ragdoll with a bone fewer than its rat",
     Replace("Rats/Ragdoll.json", R"(Neck"},
              {"$ref": "DeadRat/Body/Hips/Tail"})",
             R"(Neck"})"),
     "Levels/Data/Level 02.json", "LevelData.prefab: rat Rat 1 has 4 bones, its ragdoll DeadRat has 3"},
    {"ragdoll without its force",
     Replace("Rats/Ragdoll.json", R"({"$type": "RagdollForce", "ragdoll": [{"$ref": "DeadRat/Body"}]})",
             R"({"$type": "Outline"})"),
     "Levels/Data/Level 01.json", "has no RagdollForce"},
    {"bullet that lands at once",
     Replace("Weapons/Bullets/sniper.json", R"("lerpTime": 0.08)", R"("lerpTime": 0)"),
     "Weapons/Bullets/sniper.json", "LerpExample.lerpTime: 0 is out of range (0.005..1)"},
    {"bullet that flies for seconds",
     Replace("Weapons/Bullets/pistol.json", R"("lerpTime": 0.15)", R"("lerpTime": 5)"),
     "Weapons/Bullets/pistol.json", "LerpExample.lerpTime: 5 is out of range"},
    {"weapon without a bullet", Set("Weapons/Guns/minigun.json", "/bullet", kNull),
     "Weapons/Guns/minigun.json", "/bullet: GunData.bullet: must be set"},
    {"bullet that does not fly",
     Replace("Weapons/Bullets/pistol.json",
             R"({"$type": "LerpExample", "rb": {"$ref": "PistolBullet"}, "lerpTime": 0.15})",
             R"({"$type": "Outline"})"),
     "Weapons/Guns/pistol.json", "has no LerpExample"},
    {"camera move of no time",
     Replace("Levels/Templates/Level 02.json", R"("duration": 2.0)", R"("duration": 0)"),
     "Levels/Templates/Level 02.json", "LevelScenario.targetsList[1].duration: 0 is out of range (0.1..10)"},
    {"camera move of an hour",
     Replace("Levels/Templates/Level 07.json", R"("duration": 1.5,)", R"("duration": 3600,)"),
     "Levels/Templates/Level 07.json", ".duration: 3600 is out of range"},
    {"look bounds that cross",
     Replace("Levels/Templates/Level 03.json", R"("clampXMax": 25)", R"("clampXMax": -30)"),
     "Levels/Templates/Level 03.json", "rotateClamps.clampXMin: the look bounds cross (X from -25 to -30)"},
    {"look bound beyond straight sideways",
     Replace("Levels/Templates/Level 03.json", R"("clampYMin": -30)", R"("clampYMin": -300)"),
     "Levels/Templates/Level 03.json", "rotateClamps.clampYMin: -300 is out of range (-90..90)"},
    {"rat in two groups",
     Replace("Levels/Templates/Level 02.json", R"("mouseList": [{"$ref": "Cellar/RatGroups/Group 2/Rat 1"}])",
             R"("mouseList": [{"$ref": "Cellar/RatGroups/Group 1/Rat 2"}])"),
     "Levels/Templates/Level 02.json",
     "LevelScenario.targetsList[1].mouseList[0]: the rat Rat 2 is also in group 0"},
    {"kill trigger hiding another rat",
     Replace("Levels/Templates/Level 02.json", R"("ratParent": {"$ref": "Cellar/RatGroups/Group 1/Rat 1"})",
             R"("ratParent": {"$ref": "Cellar/RatGroups/Group 1/Rat 2"})"),
     "Levels/Templates/Level 02.json",
     "RatKillTrigger.ratParent: the root Rat 2 is not the rat of the body Body"},
    {"head that kills another rat",
     Replace("Levels/Templates/Level 02.json",
             R"("ratKillTrigger": {"$ref": "Cellar/RatGroups/Group 1/Rat 2/Body"})",
             R"("ratKillTrigger": {"$ref": "Cellar/RatGroups/Group 1/Rat 1/Body"})"),
     "Levels/Templates/Level 02.json",
     "HeadShoot.ratKillTrigger: the head Head kills the rat Rat 1, not its own"},
    {"body that no bullet can hit",
     Replace("Levels/Templates/Level 02.json",
             R"({"$type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.3, 0.8]})",
             R"({"$type": "BoxCollider", "size": [0.5, 0.3, 0.8]})"),
     "Levels/Templates/Level 02.json", "the body Body has no enabled trigger collider"},
    {"head that no bullet can hit",
     Replace("Levels/Templates/Level 02.json",
             R"({"$type": "SphereCollider", "isTrigger": true, "radius": 0.13})",
             R"({"$type": "SphereCollider", "radius": 0.13})"),
     "Levels/Templates/Level 02.json", "the head Head has no enabled trigger collider"},
    {"head hidden under its rat",
     Replace("Levels/Templates/Level 02.json", R"("name": "Head",)", R"("name": "Head", "active": false,)"),
     "Levels/Templates/Level 02.json", "the head Head has no enabled trigger collider shown with its rat"},
    {"rat without a head",
     Replace("Levels/Templates/Level 02.json", R"("$type": "HeadShoot",
                        "ratKillTrigger": {"$ref": "Cellar/RatGroups/Group 1/Rat 1/Body"})",
             R"("$type": "Outline")"),
     "Levels/Templates/Level 02.json",
     "LevelScenario.targetsList[0]: the rat Rat 1 has no HeadShoot that kills it"},
    {"boss without its health bar",
     Replace("Levels/Templates/Level 03.json",
             R"("healthBar": {"$ref": "Pantry/RatGroups/Group 3/Rat 1/HealthBar/Frame/Fill"})",
             R"("healthBar": null)"),
     "Levels/Templates/Level 03.json",
     "Rat 1/Body: RatKillTrigger.healthBar: a boss must have its health bar"},
    {"ragdoll body of no mass", Replace("Rats/Ragdoll.json", R"("mass": 0.4)", R"("mass": 0)"),
     "Rats/Ragdoll.json", "Rigidbody.mass: 0 must be positive"},
    {"map without its play button", SetInScene("playButton", kNull), "SampleScene.json",
     "MapBrain.playButton: must be set"},
    {"map without its screen", SetInScene("mapParent", kNull), "SampleScene.json",
     "MapBrain.mapParent: must be set"},
    {"daily panel without its claim button",
     Replace("SampleScene.json", R"("claimButton": {"$ref": "Canvas/Map/Screen/DailyPanel/Claim"})",
             R"("claimButton": null)"),
     "SampleScene.json", "DailyRewardPanel.claimButton: must be set"},
    {"win screen without its claim button", SetInScene("claimButton", kNull), "SampleScene.json",
     "UITemplate.claimButton: must be set"},
    {"button calling a method of no name",
     Replace("SampleScene.json", R"("method": "ContinueWithoutClaim")", R"("method": "ContinueWithoutClam")"),
     "SampleScene.json", "Button.onClick.calls[0]: no interface action named 'ContinueWithoutClam'"},
    {"button calling a method with the wrong argument",
     Replace("SampleScene.json", R"("method": "OutOfAmmoNoThanks")",
             R"("method": "OutOfAmmoNoThanks", "argument": "Int")"),
     "SampleScene.json", "interface action 'OutOfAmmoNoThanks' with argument Int finds no matching method"},
    {"button calling nothing",
     Replace("SampleScene.json", R"({"target": {"$ref": "Canvas#UITemplate"}, "method": "PauseButton"})",
             R"({"method": "PauseButton"})"),
     "SampleScene.json", "the call of 'PauseButton' has no target"},
    {"play button that calls nothing",
     Replace("SampleScene.json",
             R"("onClick": {"calls": [{"target": {"$ref": "Canvas#UITemplate"}, "method": "GoNextLevel"}]})",
             R"("onClick": {"calls": []})"),
     "SampleScene.json", "Button.onClick: calls nothing"},
    {"no decal pool", Remove("PoolObject/Datas/BulletDecalProjector.json"),
     "PoolObject/Datas/BulletDecalProjector.json",
     "missing: the game spawns from the pool 'BulletDecalProjector'"},
    {"pooled object returning to a pool the pack lacks",
     Replace("PoolObject/Prefabs/GunImpact.json", R"("myPool": "GunImpact")", R"("myPool": "GunBullet")"),
     "PoolObject/Prefabs/GunImpact.json", "SendToPool.myPool: no pool is named 'GunBullet'"},
    {"chest prize of a weapon the pack lacks", SetPrize(0, "gunName", "snipr"), "SampleScene.json",
     "LootPanel.prizes[0].gunName: 'sniper' grants an item the pack does not have"},
    {"chest prize of a skin the pack lacks", SetPrize(1, "gunSkinName", "golden"), "SampleScene.json",
     "LootPanel.prizes[1].gunSkinName"},
    {"chest prize of arms the pack lacks", SetPrize(2, "armSkinName", "tactcal"), "SampleScene.json",
     "LootPanel.prizes[2].armSkinName"},
    {"chest prize of an attachment the pack lacks", SetPrize(4, "attachmentName", "silencer"),
     "SampleScene.json", "LootPanel.prizes[4].attachmentName"},
    {"chest prize that takes coins", SetPrize(8, "targetValue", -500), "SampleScene.json",
     "LootPanel.prizes[8].targetValue: -500 is out of range (1..1000000000)"},
    {"second remote default of one entry",
     AddRemoteDefault(
         "sniper",
         R"({"assetName":"sniper","canBuyWithRewarded":true,"needRewardCount":8,"minLevel":7,"coinPrice":5})"),
     "Store/Remote Config.json", ".name: 'sniper' is also the name of defaultValues/"},
    {"remote default of another entry",
     Replace("Store/Remote Config.json", R"({"name": "sniper", "value": "{\"assetName\":\"sniper\")",
             R"({"name": "sniper", "value": "{\"assetName\":\"airrifle\")"),
     "Store/Remote Config.json", "names the entry 'airrifle', not its own 'sniper'"},
    {"remote default of no entry",
     AddRemoteDefault(
         "bazooka",
         R"({"assetName":"bazooka","canBuyWithRewarded":true,"needRewardCount":1,"minLevel":0,"coinPrice":10})"),
     "Store/Remote Config.json", "'bazooka' names no entry of Store/Catalogue"},
    {"remote default priced below nothing",
     Replace("Store/Remote Config.json", R"(\"coinPrice\":6000)", R"(\"coinPrice\":-6000)"),
     "Store/Remote Config.json", ".value: coinPrice: must not be negative"},
    {"two missions of one name",
     Replace("SampleScene.json", R"("missionName": "headshot",)", R"("missionName": "killrat",)"),
     "SampleScene.json",
     "MissionsBrain.missions[1].missionName: 'killrat' is also the missionName of missions/0"},
    {"bullet without a body", Replace("Weapons/Bullets/pistol.json", R"("isKinematic": true, )", ""),
     "Weapons/Guns/pistol.json", "has no kinematic body"},
    {"barrel with a solid volume",
     Replace("Levels/Templates/Level 02.json",
             R"({"$type": "BoxCollider", "isTrigger": true, "size": [0.6, 0.9, 0.6])",
             R"({"$type": "BoxCollider", "size": [0.6, 0.9, 0.6])"),
     "Levels/Templates/Level 02.json", "barrel Barrel has no trigger collider"},
    {"tutorial without its release hint",
     Replace("Levels/Templates/Level 01.json", R"(,
              {"$ref": "Tutorial/Tutorial Hints/Release"})",
             ""),
     "Levels/Templates/Level 01.json", "has 2 hints, not tap, drag and release"},
    {"night-vision switch bound to nothing",
     Replace("SampleScene.json", R"("method": "UserToggle")", R"("method": "")"), "SampleScene.json",
     "the toggle does not call UserToggle with its value"},
    {"screens without a pause panel",
     Replace("SampleScene.json", R"("pauseParent": {"$ref": "Canvas/Pause"},)", ""), "SampleScene.json",
     "UITemplate.pauseParent: must be set"},
    {"negative mission target", SetInScene("missionTarget", -1), "SampleScene.json", "missionTarget"},
    {"bonus level without its controller",
     Replace("Levels/Templates/Level 10.json",
             R"("bonusLevelContoller": {"$ref": "Cheese Vault/Scenario#BonusLevelContoller"})",
             R"("bonusLevelContoller": null)"),
     "Levels/Data/Level 10.json", "bonusLevelContoller"},
    {"bonus countdown of 0",
     Replace("Levels/Templates/Level 15.json", R"("bonusLevelTime": 22)", R"("bonusLevelTime": 0)"),
     "Levels/Templates/Level 15.json", "bonusLevelTime"},
    {"store preview named after no entry",
     Replace("SampleScene.json", R"({"name": "lazer", "active": false)",
             R"({"name": "lazr", "active": false)"),
     "SampleScene.json", "StoreUIBrain.previewsParent: the preview 'lazr' names no store entry"},
    {"two store previews of one name",
     Replace("SampleScene.json", R"({"name": "coins_big", "active": false)",
             R"({"name": "coins_small", "active": false)"),
     "SampleScene.json", "the preview 'coins_small' is named like an earlier one"},
    {"skin preview without its weapon model",
     EraseFromNamed("SampleScene.json", "sniper_night", "components"), "SampleScene.json",
     "StoreUIBrain.previewsParent: the preview 'sniper_night' has no Weapon"},
    {"weapon spawner beside the rig's start",
     MoveComponent("Levels/Templates/Level 02.json", "WeaponSpawner", "Main Camera", "PlayerRig"),
     "Levels/Templates/Level 02.json",
     "WeaponSpawner.transform: Cellar/PlayerRig (the weapon spawner, which builds the pose points beside it) "
     "is not under Cellar/PlayerRig/Body/Main Camera"},
    {"level without its aim camera",
     MoveComponent("Levels/Templates/Level 03.json", "CameraMove", "Main Camera"),
     "Levels/Templates/Level 03.json", "WeaponSpawner.transform: the level Pantry has no CameraMove"},
    {"arms left at the rig's start", MoveObject("Levels/Templates/Level 07.json", "Arms", "PlayerRig"),
     "Levels/Templates/Level 07.json",
     "WeaponSpawner.armskinChanger: Kitchen/PlayerRig/Arms (the arms) is not under"},
    {"weapon holder beside the camera", MoveObject("Levels/Templates/Level 12.json", "WeaponHolder", "Body"),
     "Levels/Templates/Level 12.json", "WeaponSpawner.gunSpawnPoint: Subway/PlayerRig/Body/WeaponHolder"},
    {"player profile aiming beyond its bounds", Set("Player Profiles.json", "/profiles/2/aimSpread", 45),
     "Player Profiles.json", "profiles/2/aimSpread"},
    {"player profile taking an offer more than always",
     Set("Player Profiles.json", "/profiles/1/storeViews", 1.5), "Player Profiles.json",
     "profiles/1/storeViews"},
    {"two player profiles of one name", Set("Player Profiles.json", "/profiles/3/name", "casual"),
     "Player Profiles.json", "profiles/3/name"},
    {"unknown shopping rule", Set("Player Profiles.json", "/profiles/0/shopping", "hoarder"),
     "Player Profiles.json", "unknown shopping rule 'hoarder'"},
    {"no day in a player's calendar", Set("Player Profiles.json", "/profiles/0/levelsPerDay", 0),
     "Player Profiles.json", "profiles/0/levelsPerDay"},
    {"clip track of an unknown property",
     Set("UI/Animations/Count Tick.json", "/tracks/1/property", "opacity"), "UI/Animations/Count Tick.json",
     "tracks/1/property"},
    {"clip track switching its own player off",
     Set("UI/Animations/Count Tick.json", "/tracks/1/property", "active"), "UI/Animations/Count Tick.json",
     "tracks/1/path"},
    {"clip track without keys",
     Set("UI/Animations/Loot Prize.json", "/tracks/0/keys", Platform::JsonValue::array()),
     "UI/Animations/Loot Prize.json", "tracks/0/keys"},
    {"clip keys out of order", Set("UI/Animations/Count Tick.json", "/tracks/1/keys/1/time", 0.12),
     "UI/Animations/Count Tick.json", "tracks/1/keys/2/time"},
    {"clip key of the wrong size",
     Set("UI/Animations/Button Pop.json", "/tracks/0/keys/1/value", {1.15, 1.15}),
     "UI/Animations/Button Pop.json", "tracks/0/keys/1/value"},
    {"clip track naming no bone", Set("Rats/Animations/rat idle.json", "/tracks/1/path", "Mesh/Hips/Tale"),
     "Rats/Animations/rat idle.json",
     "tracks[1].path: 'Mesh/Hips/Tale' names no object under any AnimationPlayer"},
    {"single-clip track naming no object", Set("UI/Animations/Headshot.json", "/tracks/0/path", "Glow"),
     "UI/Animations/Headshot.json", "tracks[0].path: 'Glow' names no object under Canvas/Headshot/Sprite"},
    {"clip track on an object without the component",
     Set("UI/Animations/Count Tick.json", "/tracks/1/property", "canvasGroupAlpha"),
     "UI/Animations/Count Tick.json",
     "tracks[1].path: 'the animated object' lacks what 'canvasGroupAlpha' needs, a CanvasGroup"},
    // Profiles are for the tools: a pack without them plays the perfect player.
    {"no player profiles", Remove("Player Profiles.json"), "", ""},
    // The layout templates are kept for authoring only: an empty list changes nothing at run time.
    {"empty layout templates", Set("UI Settings.json", "/templatePrefabs", Platform::JsonValue::array()), "",
     ""},
};

// Each pack is judged twice, by validate inside this process and by the game started on the same
// files, and the two verdicts must agree. The checks on the outcome are EXPECTs, so one bad row
// does not hide those after it.
TEST(BrokenPack, FailsValidateNamingFileAndFieldOrBootsCleanly) {
    // Validate runs in this process, so the game's types must be registered here before the first
    // pack is checked; once serves all the cases.
    ratshot::RegisterGameTypes();
    for (const Broken& c : kCases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so a break does not reach the next one and each boot gets a
        // save file of its own.
        TestSupport::TempDir dir;
        const fs::path pack = fs::path(dir.File("pack"));
        fs::copy(RATSHOT_DEFAULT_CONTENT, pack, fs::copy_options::recursive);
        // Acts on the copy; the default content itself is only read.
        c.breakIt(pack);

        // The report is kept whole, so that a failing check can print everything validate said.
        std::ostringstream report;
        const int validated = Platform::RunValidate(pack.string(), report);
        // The quotes keep the two paths whole if the temporary folder has spaces in its name. The
        // game is started even when validate has refused the pack, since the boot has to refuse it
        // too.
        const Outcome run = Autoplay("--fresh --seconds 4 --content \"" + pack.string() + "\" --save \"" +
                                     dir.File("save.db") + "\"");
        // An empty `file` marks a pack that must work. A status of 0 is not enough: the word
        // "error" may appear on neither stream, and the line about level 1 shows that the game got
        // as far as loading a level instead of ending early.
        if (c.file.empty()) {
            EXPECT_EQ(validated, 0) << report.str();
            EXPECT_EQ(run.status, 0) << run.out;
            EXPECT_EQ(run.out.find("error"), std::string::npos) << run.out;
            EXPECT_EQ(run.err.find("error"), std::string::npos) << run.err;
            EXPECT_NE(run.out.find("level loaded: number 1"), std::string::npos) << run.out;
            continue;
        }
        // Exactly 1 is expected, so ending with some other code does not pass for a refusal.
        EXPECT_EQ(validated, 1);
        // Both parts must stand in one line, and the line must begin with the file and ": ". A
        // file mentioned inside another file's complaint, as after "is also the name of", does not
        // count. Further lines are allowed, since one break can have several consequences.
        bool named = false;
        std::istringstream lines(report.str());
        for (std::string line; std::getline(lines, line);)
            named = named || (line.starts_with(c.file + ": ") && line.find(c.field) != std::string::npos);
        EXPECT_TRUE(named) << "no line names " << c.file << " and " << c.field << ":\n" << report.str();
        // Boot refuses the same pack with an error, never a crash.
        EXPECT_EQ(run.status, 1) << run.out;
        // The boot has to name the same file, but the field is not asked for here. The text is
        // looked for anywhere in the error stream, so other output may come before it.
        EXPECT_NE(run.err.find("ratshot: error: " + c.file), std::string::npos) << run.err;
    }
}

}  // namespace
