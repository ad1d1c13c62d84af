/*
 * Checks which weapons, skins, arm skins and attachments a player owns and has equipped, and how a
 * bonus level lends its weapon. Catalogue builds the authored items, InitializeBrain turns stored
 * names into current items, and later calls are checked both on the objects and on the preference
 * keys they write. The fixture's engine hands out the preference store, so a test can put another
 * store in its place for a while. The last tests add a level manager and send its events by hand
 * or through a real level load, watching the current weapon change and return.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/level/level_brain.hpp"
#include "framework/pool/pool_brain.hpp"
#include "framework/settings/level_data.hpp"
#include "framework/sounds/sound_brain.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/preferences.hpp"
#include "shooting/weapons/weapons_brain.hpp"

using namespace Platform;
using Vantor::Core::Level::LevelBrain;
using Vantor::Core::Level::LevelData;
using Vantor::Core::Level::LevelType;

namespace {

// Authored-only fields (a weapon's magazine size) are set the way content sets them.
class IntFieldWriter : public FieldVisitor {
  public:
    IntFieldWriter(const char* name, int value) : name_(name), value_(value) {}
    // Writes the one int field whose name matches and passes over the others. The text is
    // compared, not the pointer, and a name that matches nothing leaves the object unchanged
    // without an error.
    void Visit(const char* name, void* field, const FieldType& type) override {
        if (type.kind == FieldKind::Int && std::strcmp(name, name_) == 0) *static_cast<int*>(field) = value_;
    }

  private:
    const char* name_;
    int value_;
};

// The member order matters: the log and the preferences are made before the engine that uses them,
// and the assets, declared last, are destroyed first, while the engine still exists.
struct WeaponsFixture : ::testing::Test {
    MemorySink log;
    ScopedLogSink sink{log};
    PreferenceStore prefs;
    Engine engine{{.prefs = &prefs}};
    std::vector<std::unique_ptr<Asset>> assets;

    template <class T>
    T* Make() {
        // The list owns the asset until the test ends. When it grows it moves the owning pointers
        // and not the assets, so plain pointers returned earlier stay valid.
        assets.push_back(std::make_unique<T>());
        return static_cast<T*>(assets.back().get());
    }
    GunSkinData* Skin(const std::string& gun, const std::string& name) {
        auto* s = Make<GunSkinData>();
        s->gunName = gun;
        s->skinName = name;
        return s;
    }
    GunData* Gun(const std::string& name, int magazineSize = 5) {
        auto* g = Make<GunData>();
        g->gunName = name;
        IntFieldWriter magazine("magazineSize", magazineSize);
        g->Reflect(magazine);
        return g;
    }
    ArmSkinData* Arm(const std::string& name) {
        auto* a = Make<ArmSkinData>();
        a->skinName = name;
        return a;
    }
    AttachmentData* Attachment(const std::string& name) {
        auto* a = Make<AttachmentData>();
        a->attachmentName = name;
        return a;
    }

    // A catalogue of three weapons (the pistol first, with skins), two arm skins, two attachments.
    WeaponsBrain* Catalogue(SceneObject* where = nullptr) {
        auto* brain = (where ? where : SceneObject::Create("Weapons"))->AddComponent<WeaponsBrain>();
        GunData* pistol = Gun("pistol");
        pistol->defaultSkin = Skin("pistol", "basic");
        pistol->skins = {Skin("pistol", "gold"), Skin("pistol", "camo")};
        // The order counts: the first weapon and the first arm skin are what start-up falls back
        // on. The magazines of 5, 3 and 40 are the base sizes the later checks add to.
        brain->allGuns = {pistol, Gun("sniper", 3), Gun("minigun", 40)};
        brain->armSkins = {Arm("bare"), Arm("tattoo")};
        brain->attachments = {Attachment("lazer"), Attachment("extrabullet")};
        return brain;
    }
};

}  // namespace

TEST_F(WeaponsFixture, FirstStartOwnsAndEquipsTheStarterWithoutSavingTheChoice) {
    WeaponsBrain* weapons = Catalogue();
    // Filling the catalogue equips nothing; the weapon is chosen in InitializeBrain.
    EXPECT_FALSE(weapons->currentGun);
    weapons->InitializeBrain();

    EXPECT_EQ(weapons->currentGun->gunName, "pistol");
    EXPECT_TRUE(weapons->currentGun->IsBuyed());
    EXPECT_EQ(prefs.GetInt("pistol_isBuyed"), 1);
    EXPECT_FALSE(weapons->allGuns[1]->IsBuyed());
    EXPECT_EQ(weapons->currentArmSkin->skinName, "bare");
    // The starter is equipped but not stored as a choice, so the key is absent and the name
    // getters answer with the text "null".
    EXPECT_FALSE(prefs.HasKey("currentGun"));
    EXPECT_FALSE(prefs.HasKey("currentArmSkin"));
    EXPECT_EQ(weapons->CurrentArmSkinName(), "null");
    // The look it starts with is its own: the starter's default skin and the first arms.
    EXPECT_EQ(prefs.GetInt("pistol_basic_isBuyed"), 1);
    EXPECT_EQ(prefs.GetInt("bare_isBuyed"), 1);
    EXPECT_FALSE(prefs.HasKey("pistol_gold_isBuyed"));
    EXPECT_FALSE(prefs.HasKey("tattoo_isBuyed"));
}

// However a weapon became the player's (bought, won, or owned by a save from before weapons came
// with their default skins), its default skin is owned with it, and nothing else is.
TEST_F(WeaponsFixture, AWeaponOwnedComesWithItsDefaultSkin) {
    WeaponsBrain* weapons = Catalogue();
    weapons->GetGunData("sniper")->defaultSkin = Skin("sniper", "plain");
    weapons->GetGunData("minigun")->defaultSkin = Skin("minigun", "plain");
    prefs.SetInt("minigun_isBuyed", 1);  // a save of before
    weapons->InitializeBrain();
    EXPECT_EQ(prefs.GetInt("minigun_plain_isBuyed"), 1);
    EXPECT_FALSE(prefs.HasKey("sniper_plain_isBuyed")) << "the sniper is not owned";

    weapons->UnlockWeapon("sniper");
    EXPECT_EQ(prefs.GetInt("sniper_plain_isBuyed"), 1);
    EXPECT_EQ(weapons->GetGunData("sniper")->CurrentSkinName(), "null") << "owning is not equipping";

    // A weapon authored without a default skin brings none.
    weapons->GetGunData("sniper")->defaultSkin = nullptr;
    PreferenceStore fresh;
    // An empty store is swapped in, because the unlock above has already written the sniper's skin
    // key to the first one. The fixture's store is put back at the end, since the local one is
    // destroyed before the engine.
    engine.services().prefs = &fresh;
    weapons->UnlockWeapon("sniper");
    EXPECT_EQ(fresh.GetInt("sniper_isBuyed"), 1);
    EXPECT_FALSE(fresh.HasKey("sniper_plain_isBuyed"));
    engine.services().prefs = &prefs;
}

TEST_F(WeaponsFixture, StartUpEquipsTheSavedItemsAndFallsBackOnStaleNames) {
    // The first two names are what the save holds, the last two what start-up must equip. An
    // unknown name gives the first entry of its list, so "rocket" becomes the pistol and "scales"
    // the bare arms.
    struct Case {
        const char* savedGun;
        const char* savedArm;
        const char* gun;
        const char* arm;
    };
    const Case cases[] = {
        {"sniper", "tattoo", "sniper", "tattoo"},
        {"rocket", "scales", "pistol", "bare"},  // removed from the catalogue
        {"Sniper", "", "pistol", "bare"},        // names match exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedGun);
        // A store for each row keeps the keys of one row out of the next; it ends with the row, so
        // the engine is pointed back at the fixture's store before that.
        PreferenceStore saved;
        engine.services().prefs = &saved;
        saved.SetString("currentGun", c.savedGun);
        saved.SetString("currentArmSkin", c.savedArm);
        WeaponsBrain* weapons = Catalogue();
        weapons->InitializeBrain();
        EXPECT_EQ(weapons->currentGun->gunName, c.gun);
        EXPECT_EQ(weapons->currentArmSkin->skinName, c.arm);
        // Nothing is written back: a stale name stays stored.
        EXPECT_EQ(saved.GetString("currentGun"), c.savedGun);
        EXPECT_EQ(saved.GetString("currentArmSkin"), c.savedArm);
        // Owning the saved weapon is not implied.
        EXPECT_FALSE(weapons->GetGunData("sniper")->IsBuyed());
        engine.services().prefs = &prefs;
    }
}

TEST_F(WeaponsFixture, WeaponsAndSkinsAreOwnedByKeyPresenceAttachmentsOnlyByTheValueOne) {
    WeaponsBrain* weapons = Catalogue();
    GunData* sniper = weapons->GetGunData("sniper");
    GunSkinData* gold = weapons->allGuns[0]->GetSkinData("gold");
    ArmSkinData* tattoo = weapons->armSkins[1].get();
    AttachmentData* lazer = weapons->attachments[0].get();

    EXPECT_EQ(sniper->buyedKey(), "sniper_isBuyed");
    EXPECT_EQ(gold->buyedKey(), "pistol_gold_isBuyed");
    EXPECT_EQ(tattoo->buyedKey(), "tattoo_isBuyed");
    EXPECT_EQ(lazer->buyedKey(), "lazer_isBuyed");

    // The stored 0 is the telling case: weapons and both kinds of skin count as owned because the
    // key exists, while an attachment needs the value to be exactly 1, so 0 and 2 both leave it
    // unowned.
    for (int stored : {0, 1, 2}) {
        SCOPED_TRACE(stored);
        prefs.SetInt("sniper_isBuyed", stored);
        prefs.SetInt("pistol_gold_isBuyed", stored);
        prefs.SetInt("tattoo_isBuyed", stored);
        prefs.SetInt("lazer_isBuyed", stored);
        EXPECT_TRUE(sniper->IsBuyed());
        EXPECT_TRUE(gold->IsBuyed());
        EXPECT_TRUE(tattoo->IsBuyed());
        EXPECT_EQ(lazer->IsBuyed(), stored == 1);
    }

    EXPECT_FALSE(lazer->IsUsing());
    lazer->SetIsUsing(true);
    // The default of -1 tells a missing key from a stored 0, which matters for the switch-off
    // below: it writes 0 and does not delete the key.
    EXPECT_EQ(prefs.GetInt("lazer_isUsing", -1), 1);
    EXPECT_TRUE(lazer->IsUsing());
    lazer->SetIsUsing(false);
    EXPECT_EQ(prefs.GetInt("lazer_isUsing", -1), 0);
    prefs.SetInt("lazer_isUsing", 2);
    EXPECT_FALSE(lazer->IsUsing());
}

TEST_F(WeaponsFixture, UnlockingStoresOneUnderTheJoinedKeyWithoutEquipping) {
    WeaponsBrain* weapons = Catalogue();
    weapons->InitializeBrain();
    GunSkinData* gold = weapons->allGuns[0]->GetSkinData("gold");

    // The key joins weapon and skin names, so this writes sniper_gold_isBuyed and leaves the
    // pistol's gold alone. It is written even though the sniper has no such skin in the catalogue.
    weapons->UnlockSkin("sniper", "gold");  // another weapon's skin of the same name
    EXPECT_FALSE(gold->IsBuyed());
    EXPECT_EQ(prefs.GetInt("sniper_gold_isBuyed"), 1);
    weapons->UnlockSkin("pistol", "gold");
    EXPECT_TRUE(gold->IsBuyed());
    EXPECT_EQ(weapons->allGuns[0]->CurrentSkinName(), "null");

    weapons->UnlockWeapon("sniper");
    weapons->UnlockArmSkin("tattoo");
    weapons->UnlockAttachment("lazer");
    EXPECT_EQ(prefs.GetInt("sniper_isBuyed"), 1);
    EXPECT_EQ(prefs.GetInt("tattoo_isBuyed"), 1);
    EXPECT_TRUE(weapons->attachments[0]->IsBuyed());
    EXPECT_FALSE(weapons->attachments[0]->IsUsing());
    EXPECT_EQ(weapons->currentGun->gunName, "pistol");
    EXPECT_EQ(weapons->currentArmSkin->skinName, "bare");
}

TEST_F(WeaponsFixture, UnlockingAWeaponOutsideTheCatalogueFailsAndStoresNothing) {
    WeaponsBrain* weapons = Catalogue();
    try {
        // The weapon is looked up before anything is stored, so the failed call leaves no key
        // behind. The message is compared in full, so a change of its wording breaks this test.
        weapons->UnlockWeapon("rocket");
        FAIL() << "expected an error";
    } catch (const MissingMemberError& e) {
        EXPECT_STREQ(e.what(), "[StoreBrain] Target Weapon Doesn't Exist : rocket");
    }
    EXPECT_FALSE(prefs.HasKey("rocket_isBuyed"));
}

TEST_F(WeaponsFixture, TheExtraBulletAddsOneToEveryMagazine) {
    WeaponsBrain* weapons = Catalogue();
    EXPECT_EQ(weapons->GetGunData("pistol")->MagazineSize(), 5);
    EXPECT_EQ(weapons->GetGunData("minigun")->MagazineSize(), 40);
    // Owning the attachment is enough, as it is never switched on here. The bonus is worked out
    // when the size is asked for: 5 becomes 6, 3 becomes 4 and 40 becomes 41, with the authored
    // sizes unchanged.
    weapons->UnlockAttachment("extrabullet");
    EXPECT_EQ(weapons->GetGunData("pistol")->MagazineSize(), 6);
    EXPECT_EQ(weapons->GetGunData("sniper")->MagazineSize(), 4);
    EXPECT_EQ(weapons->GetGunData("minigun")->MagazineSize(), 41);
}

TEST_F(WeaponsFixture, EquippingIgnoresOwnershipAndUnknownWeaponsKeepsUnknownArmSkinNames) {
    WeaponsBrain* weapons = Catalogue();
    weapons->InitializeBrain();

    weapons->SetCurrentWeapon("minigun");  // not owned
    EXPECT_EQ(weapons->currentGun->gunName, "minigun");
    EXPECT_EQ(prefs.GetString("currentGun"), "minigun");
    EXPECT_FALSE(weapons->currentGun->IsBuyed());

    // An unknown weapon is ignored whole: neither the current weapon nor the stored name moves.
    weapons->SetCurrentWeapon("rocket");
    EXPECT_EQ(weapons->currentGun->gunName, "minigun");
    EXPECT_EQ(prefs.GetString("currentGun"), "minigun");

    weapons->SetCurrentArmSkin("tattoo");
    EXPECT_EQ(weapons->currentArmSkin->skinName, "tattoo");
    EXPECT_EQ(weapons->CurrentArmSkinName(), "tattoo");
    // Arm skins differ from weapons here: the unknown name is stored and the current skin becomes
    // empty, so code that reads currentArmSkin has to expect that.
    weapons->SetCurrentArmSkin("scales");
    EXPECT_FALSE(weapons->currentArmSkin);
    EXPECT_EQ(prefs.GetString("currentArmSkin"), "scales");
}

TEST_F(WeaponsFixture, TheCurrentSkinFallsBackOnTheDefaultSkin) {
    WeaponsBrain* weapons = Catalogue();
    GunData* pistol = weapons->GetGunData("pistol");
    EXPECT_EQ(pistol->CurrentSkinName(), "null");
    EXPECT_EQ(pistol->GetCurrentSkin(), pistol->defaultSkin.get());

    weapons->SetCurrentWeaponSkin("pistol", "camo");
    EXPECT_EQ(prefs.GetString("pistol_skin"), "camo");
    EXPECT_EQ(pistol->GetCurrentSkin()->skinName, "camo");

    // The name is stored unchecked and looked up when the skin is asked for; the failed lookup
    // then gives the default skin.
    weapons->SetCurrentWeaponSkin("pistol", "chrome");  // the skin need not exist
    EXPECT_EQ(pistol->CurrentSkinName(), "chrome");
    EXPECT_EQ(pistol->GetCurrentSkin(), pistol->defaultSkin.get());

    // The weapon, unlike the skin, has to exist, or nothing is stored.
    weapons->SetCurrentWeaponSkin("rocket", "camo");
    EXPECT_FALSE(prefs.HasKey("rocket_skin"));
    EXPECT_EQ(weapons->GetGunData("sniper")->GetSkinData("camo"), nullptr);
}

// ---- the bonus-weapon swap

namespace {

// Reads the equipped weapon while the level's content is being created, as the weapon spawner does.
std::vector<std::string>* g_builtWith = nullptr;
class BuildProbe : public Component {
  public:
    void Awake() override {
        // The pointer is set for the lifetime of a BonusFixture; outside it the probe records
        // nothing.
        if (!g_builtWith) return;
        GunData* gun = WeaponsBrain::Instance()->currentGun.get();
        g_builtWith->push_back(gun ? gun->gunName : "none");
    }
};

struct BonusFixture : WeaponsFixture {
    std::vector<std::string> builtWith;
    // Owns the level templates, which the level data refers to by pointer and which must last
    // until the final load.
    std::vector<std::unique_ptr<SceneObject>> prefabs;
    BonusFixture() {
        g_builtWith = &builtWith;
        // Level set-up reaches the pool and sound managers too.
        SceneObject::Create("Pools")->AddComponent<Vantor::Core::Pool::PoolBrain>();
        SceneObject::Create("Sounds")->AddComponent<Vantor::Core::Sounds::SoundBrain>();
    }
    // The list dies with the fixture, so the global pointer to it is cleared first.
    ~BonusFixture() override { g_builtWith = nullptr; }

    // The probe sits in the level's template, so each level built from it adds one name to
    // builtWith.
    LevelData* Level(LevelType type, const std::string& bonusWeapon = "") {
        auto* level = Make<LevelData>();
        level->levelType = type;
        level->bonusWeaponName = bonusWeapon;
        auto prefab = SceneObject::CreateTemplate("level");
        prefab->AddComponent<BuildProbe>();
        level->prefab = prefab.get();
        prefabs.push_back(std::move(prefab));
        return level;
    }
    // The two managers as a scene brings them: the whole tree exists before either is created.
    struct Managers {
        SceneObject* root;
        LevelBrain* level;
        WeaponsBrain* weapons;
    };
    // Both managers are put under a template and come to life together in Instantiate; the flag
    // sets which is the earlier sibling, an order the weapon loan must not depend on. The pair is
    // looked up in the copy, since the template is destroyed on return.
    Managers CreateManagers(bool levelManagerFirst) {
        auto scene = SceneObject::CreateTemplate("managers");
        if (levelManagerFirst) SceneObject::Create("LevelBrain", scene.get())->AddComponent<LevelBrain>();
        Catalogue(SceneObject::Create("WeaponsBrain", scene.get()));
        if (!levelManagerFirst) SceneObject::Create("LevelBrain", scene.get())->AddComponent<LevelBrain>();
        SceneObject* root = Instantiate(*scene);
        return {root, root->GetComponentInChildren<LevelBrain>(),
                root->GetComponentInChildren<WeaponsBrain>()};
    }
    // The level manager's own order of events around a level change.
    static void Enter(LevelBrain* brain, LevelData* next) {
        brain->OnLevelBeforeDestroy.Invoke();
        brain->currentLevel = next;
        brain->OnLevelBeforeInitialize.Invoke();
    }
};

}  // namespace

TEST_F(BonusFixture, ABonusLevelLendsItsWeaponUntilItIsDestroyedWhicheverManagerCameFirst) {
    for (bool levelManagerFirst : {true, false}) {
        SCOPED_TRACE(levelManagerFirst ? "level manager first" : "weapons manager first");
        auto [root, level, weapons] = CreateManagers(levelManagerFirst);
        weapons->InitializeBrain();
        weapons->SetCurrentWeapon("sniper");

        // A normal level may name a bonus weapon too; the level's type decides, so the name is not
        // used.
        Enter(level, Level(LevelType::Normal, "minigun"));
        EXPECT_EQ(weapons->currentGun->gunName, "sniper");
        Enter(level, Level(LevelType::Bonus, "minigun"));
        EXPECT_EQ(weapons->currentGun->gunName, "minigun");
        // The loan stays out of the preferences: quitting during a bonus level still leaves the
        // sniper as the stored choice.
        EXPECT_EQ(prefs.GetString("currentGun"), "sniper");
        Enter(level, Level(LevelType::Bonus, "rocket"));  // names no weapon
        EXPECT_FALSE(weapons->currentGun);
        Enter(level, Level(LevelType::Normal));
        EXPECT_EQ(weapons->currentGun->gunName, "sniper");
        EXPECT_EQ(prefs.GetString("currentGun"), "sniper");
        // After a bonus level has ended, a new choice has to stand. A loan not cleared at its end
        // would put the sniper back on the next level change.
        weapons->SetCurrentWeapon("minigun");  // bought and equipped in the store during this level
        Enter(level, Level(LevelType::Normal));
        EXPECT_EQ(weapons->currentGun->gunName, "minigun") << "the loan ended with the bonus level";

        // Both managers go before the next pass creates its own pair in the other order.
        DestroyImmediate(root);
    }
}

TEST_F(BonusFixture, LevelContentIsBuiltWithTheBonusWeaponAndTheNextLevelWithTheOwnOne) {
    auto [root, level, weapons] = CreateManagers(false);
    weapons->InitializeBrain();

    // Five loads through the real level manager. The last two are bonus levels in a row: the first
    // loan must end before the second begins, so the probe sees the sniper and then the minigun,
    // with the pistol due back after them.
    for (LevelData* next :
         {Level(LevelType::Normal), Level(LevelType::Bonus, "minigun"), Level(LevelType::Normal),
          Level(LevelType::Bonus, "sniper"), Level(LevelType::Bonus, "minigun")}) {
        level->currentLevel = next;
        level->LoadSameLevel(true, false);
    }
    EXPECT_EQ(builtWith, (std::vector<std::string>{"pistol", "minigun", "pistol", "sniper", "minigun"}));
    // The starter was never stored as a choice, and five level changes with three loans must not
    // store one either.
    EXPECT_EQ(prefs.GetString("currentGun", "absent"), "absent");
}

TEST_F(BonusFixture, ADestroyedWeaponsManagerLeavesTheLevelEvents) {
    SceneObject* root = SceneObject::Create("managers");
    LevelBrain* level = root->AddComponent<LevelBrain>();
    // A separate object lets the weapons manager be destroyed while the level manager and its
    // events live on.
    SceneObject* weaponsObject = SceneObject::Create("weapons");
    Catalogue(weaponsObject)->InitializeBrain();
    // One listener on each event: creating and initializing the manager must not subscribe it
    // twice, or a level change would be handled twice.
    EXPECT_EQ(level->OnLevelBeforeInitialize.Count(), 1);
    EXPECT_EQ(level->OnLevelBeforeDestroy.Count(), 1);
    DestroyImmediate(weaponsObject);
    // A listener left behind would be called on a destroyed manager at the next level change.
    EXPECT_TRUE(level->OnLevelBeforeInitialize.Empty());
    EXPECT_TRUE(level->OnLevelBeforeDestroy.Empty());
}
