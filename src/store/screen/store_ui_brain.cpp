/*
 * Drives the store screen from opening to closing. Awake takes a private copy of the catalogue,
 * applies remote pricing and ties entries to their cards and preview models. While the store is
 * open, lastPanel, lastAsset and weaponSkinAsset hold the current tab, card and previewed skin;
 * the last two point into the entry lists, so those lists must not be resized. Selecting a card
 * fills the buttons, a click buys or equips through the entry and the item-kind table, and Refresh
 * then makes the selection be drawn again. Opening puts the game in the cut-scene state, and
 * closing restores the earlier state where that still fits.
 */
#include "store/screen/store_ui_brain.hpp"

#include "framework/level/level_brain.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/startup/game_brain.hpp"
#include "framework/states/states.hpp"
#include "framework/ui/coin_burst.hpp"
#include "framework/utilities/utilities.hpp"
#include "platform/core/log.hpp"
#include "platform/core/transform.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/remote_config.hpp"
#include "progression/coins/money_brain.hpp"
#include "progression/map/map_brain.hpp"
#include "shooting/crosshair/crosshair_reticle.hpp"
#include "shooting/firing/hand_animation.hpp"
#include "shooting/firing/shoot_controller.hpp"
#include "shooting/look/fp_camera_look.hpp"
#include "shooting/model/weapon.hpp"
#include "shooting/model/weapon_spawner.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "store/analytics_events.hpp"
#include "store/catalogue/store_item_kinds.hpp"
#include "targets/scenario/level_scenario.hpp"

using Vantor::Core::GameBrain;
using Vantor::Core::PrefsBrain;
using Vantor::Core::Level::LevelBrain;

namespace {

// This attachment has no on/off switch: ChangeAsset hides its choice button and
// ChoiceButtonClicked ignores it.
constexpr std::string_view kNoToggleAttachment = "extrabullet";

// These small helpers accept null, so a screen may leave out optional buttons, texts and models.
void Show(Platform::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
// Switches the whole scene object that carries the component, not just the component.
void Show(Platform::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}
void SetText(Platform::Text* t, std::string_view text) {
    if (t) t->SetText(text);
}
void SetColor(Platform::Button* b, Platform::Color c) {
    if (!b) return;
    if (Platform::Graphic* g = b->targetGraphic()) g->SetColor(c);
}
void SetInteractable(Platform::Button* b, bool on) {
    if (b) b->SetInteractable(on);
}
void ShowModel(const StoreAssets* entry, bool on) {
    if (entry && entry->assetRenderer) entry->assetRenderer->SetActive(on);
}
// The card's in-use marker: its last child, when that child is named "Image".
Platform::SceneObject* InUseMarker(const StoreAssets* entry) {
    // The card is reached through its lock image, so an entry that was never bound to a card has
    // no marker.
    if (!entry || !entry->blackFillImage) return nullptr;
    Platform::Transform* card = entry->blackFillImage->transform().parent();
    if (!card || card->childCount() == 0) return nullptr;
    // Only the last child is examined; a child added after the marker in the card would hide it
    // from this search.
    Platform::SceneObject& last = card->GetChild(card->childCount() - 1)->gameObject();
    return last.name() == "Image" ? &last : nullptr;
}
int Balance() {
    auto money = MoneyBrain::Instance();
    // Without a money brain the balance reads as 0, so whatever has a price is shown as not
    // affordable.
    return money ? money->CurrentMoney() : 0;
}
void Design(std::string_view name) {
    Platform::Analytics::Current().DesignEvent(name, 0.0f);
}
AttachmentData* FindAttachment(WeaponsBrain& weapons, std::string_view name) {
    for (const auto& a : weapons.attachments)
        if (a && a->attachmentName == name) return a.get();
    return nullptr;
}
// What the weapon wears: the chosen skin, or its default one while none is chosen.
bool Wears(const GunData* gun, std::string_view skinName) {
    const GunSkinData* worn = gun ? gun->GetCurrentSkin() : nullptr;
    return worn && worn->skinName == skinName;
}
// The badge test: not owned, not excluded from badges, and payable with the present balance.
// Entries obtainable only by views never pass, because CanBuyable needs a coin price. The level
// requirement is not part of it.
bool IsBuyableNow(const StoreAssets& e) {
    return !e.IsBuyed() && !e.IsShowed() && e.CanBuyable();
}
}  // namespace

std::string StoreUIBrain::PriceLabel(int coinPrice) {
    return "<sprite name=\"BTC\"> " + Vantor::Scripts::Utilities::Utilities::FormatScore(coinPrice);
}

std::string StoreUIBrain::RewardedLabel(const ::StoreAssets& e) {
    // A single view needs no counter. With three needed and one watched, the label ends in 1/3.
    if (e.needRewardCount == 1) return "FREE <sprite name=\"Ads\">";
    return "FREE <sprite name=\"Ads\"> " + std::to_string(e.WatchedRewardedCount()) + "/" +
           std::to_string(e.needRewardCount);
}

std::string StoreUIBrain::AfterViewLabel(const ::StoreAssets& e) {
    if (e.needRewardCount == 1) return "Buy With AD <sprite name='BTC'>";
    return "Buy With AD <sprite name='BTC'>" + std::to_string(e.WatchedRewardedCount()) + "/" +
           std::to_string(e.needRewardCount);
}

std::string StoreUIBrain::LockedLabel(int minLevel) {
    return "Required Level " + std::to_string(minLevel);
}

void StoreUIBrain::Awake() {
    // Entries authored on the screen itself win. Both lists are copied together, and only when the
    // main one is empty, so the pricing rewritten below never reaches the shared catalogue asset.
    if (StoreAssets.empty() && catalogue) {
        StoreAssets = catalogue->storeAssets;
        WeaponSkinAssets = catalogue->weaponSkinAssets;
        // Settings assigned on the screen take precedence over the catalogue's.
        if (!remoteConfigs) remoteConfigs = catalogue->remoteConfigs;
    }
    // The authored defaults serve every entry that has no fetched value.
    if (remoteConfigs) remoteConfigs->Install(Platform::RemoteConfig::Current());
    // Has to follow the install above, so that entries without a fetched value find the authored
    // default.
    GetFromRemoteConfig(StoreAssets, WeaponSkinAssets);
    BindCards();
    FindPreviews();
    // Runs after the previews are found, so models left active in the scene are switched off too.
    HidePreviews();
    ::StoreAssets::coinBurst = &Vantor::Core::UI::PlayCoinBurst;
}

// Entries copied from the catalogue asset cannot name scene objects: each card found on a panel
// lends its entry the card's "Lock" image and "Name" text unless the entry names its own.
void StoreUIBrain::BindCards() {
    for (const StoreUIPanel& panel : storePanels) {
        // A panel without a swipe menu has no cards to bind. The cards are the direct children of
        // the menu's transform.
        if (!panel.panelSwipe) continue;
        Platform::Transform& content = panel.panelSwipe->transform();
        for (int i = 0; i < content.childCount(); ++i) {
            Platform::Transform* card = content.GetChild(i);
            auto* setter = card->gameObject().GetComponent<StoreAssetSetter>();
            ::StoreAssets* entry = setter ? FindEntry(StoreAssets, setter->assetName) : nullptr;
            // Cards without a setter, or naming an entry the main list lacks, are left alone. Skin
            // entries are not searched, as they are shown through a card of the main list.
            if (!entry) continue;
            for (int c = 0; c < card->childCount(); ++c) {
                Platform::SceneObject& part = card->GetChild(c)->gameObject();
                // The check for an empty field keeps an image the entry already names, and makes
                // the first matching child win.
                if (part.name() == "Lock" && !entry->blackFillImage)
                    entry->blackFillImage = part.GetComponent<Platform::Image>();
                if (part.name() == "Name" && !entry->assetNameText)
                    entry->assetNameText = part.GetComponent<Platform::Text>();
            }
        }
    }
}

// Entries copied from the catalogue asset cannot name their preview either: the child of
// previewsParent named like the entry stands in.
void StoreUIBrain::FindPreviews() {
    if (!previewsParent) return;
    Platform::SceneObject& holder = *previewsParent;
    auto find = [&](std::vector<::StoreAssets>& list) {
        for (::StoreAssets& e : list) {
            // A model the entry already names is kept. Otherwise only direct children of the
            // holder are compared, and the first with the entry's name is taken.
            if (e.assetRenderer) continue;
            for (int i = 0; i < holder.childCount(); ++i)
                if (holder.child(i)->name() == e.assetName) {
                    e.assetRenderer = holder.child(i);
                    break;
                }
        }
    };
    find(StoreAssets);
    find(WeaponSkinAssets);
}

// Every preview, not only the selected one's: a refresh forgets the selection while its model is
// still shown.
void StoreUIBrain::HidePreviews() {
    for (const auto& e : StoreAssets) ShowModel(&e, false);
    for (const auto& e : WeaponSkinAssets) ShowModel(&e, false);
}

// The burst hook is a static shared by all entries and would outlive this screen, so it is removed
// with it.
void StoreUIBrain::OnDestroy() {
    ::StoreAssets::coinBurst = nullptr;
}

::StoreAssets* StoreUIBrain::FindEntry(std::vector<::StoreAssets>& list, std::string_view name) {
    // Returns a pointer into the given list, null for an unknown name. It stays valid only as long
    // as that list is not resized.
    for (auto& e : list)
        if (e.assetName == name) return &e;
    return nullptr;
}

StoreUIPanel* StoreUIBrain::FindPanel(std::string_view name) {
    for (auto& p : storePanels)
        if (p.panelName == name) return &p;
    return nullptr;
}

void StoreUIBrain::SetTabSprite(StoreUIPanel* panel, bool active) {
    if (panel && panel->panelNameImage)
        panel->panelNameImage->SetSprite(active ? activeNameBackgroundSprite : passiveNameBackgroundSprite);
}

void StoreUIBrain::OpenStore(bool isGamePlaye) {
    // A second open is ignored; otherwise the cut-scene state set below would be saved as the
    // state to return to.
    if (IsOpen() || storePanels.empty()) return;
    // Kept for CloseStore, which resumes the level's animations and informs the weapon spawner
    // only after a visit from gameplay.
    _isGamePlay = isGamePlaye;
    if (isGamePlaye) {
        Design(StoreEvents::openStoreInGameplay);
    } else {
        if (auto map = MapBrain::Instance()) map->isStore = true;
        Design(StoreEvents::openStore);
    }
    // The store starts on the first authored tab. Later code uses lastPanel without a null check
    // while the store is open, so it must be set here.
    lastPanel = &storePanels.front();
    auto level = LevelBrain::Instance();
    if (level) Show(level->currentLevelObject.get(), false);
    if (auto game = GameBrain::Instance()) {
        // The state has to be read before it is replaced, since CloseStore returns to it.
        lastState = game->CurrentState();
        game->SetState(Vantor::Core::States::CutSceneState::Instance());
    }
    SetTabSprite(lastPanel, true);
    lastPanel->Toggle(true);
    Show(storeBadge.get(), false);
    Show(vantorCanvas.get(), false);
    Show(parent.get(), true);
    const int levelNumber = PrefsBrain::LevelNumber();
    for (auto& e : StoreAssets) {
        // Locks are worked out anew at each opening, so they follow the player's level. An entry
        // with minLevel 5 is covered and labelled "Required Level 5" at level 4; at level 5 the
        // cover is empty and its own name is back.
        const bool locked = levelNumber < e.minLevel;
        if (e.blackFillImage) e.blackFillImage->SetFillAmount(locked ? 1.0f : 0.0f);
        if (e.assetNameText) e.assetNameText->SetText(locked ? LockedLabel(e.minLevel) : e.assetViewName);
    }
}

// If the store is already open, the first call does nothing and only the tab changes. If it cannot
// open, ChangePanel returns at once.
void StoreUIBrain::OpenAndGoCoins() {
    OpenStore(true);
    ChangePanel("coins");
}

void StoreUIBrain::CloseStore() {
    if (!IsOpen()) return;
    const bool levelEnded = Vantor::Core::Level::LevelHasEnded();
    if (auto level = LevelBrain::Instance()) Show(level->currentLevelObject.get(), true);
    auto* gameplay = Vantor::Core::States::GamePlayState::Instance();
    if (auto game = GameBrain::Instance()) {
        // Only the store's own cut-scene is undone: a state entered while the store was open
        // (a level's end) stands, and an ended level never goes back to gameplay.
        const bool ours = game->CurrentState() == Vantor::Core::States::CutSceneState::Instance();
        // If the level ended while the store was open over gameplay, the saved state is gameplay
        // and is not restored. If the store was opened from another state, that state comes back
        // even after the level's end.
        if (ours && lastState && !(levelEnded && lastState == gameplay)) game->SetState(lastState);
    }
    if (_isGamePlay) {
        // The targets resume their animation only in a level that is still running; the spawner is
        // told in either case.
        if (!levelEnded)
            if (auto scenario = LevelScenario::Instance()) scenario->RandomAllMoussePlayAnim();
        _isGamePlay = false;
        if (auto spawner = WeaponSpawner::Instance()) spawner->OnStoreClosed();
    }
    Design(StoreEvents::closeStore);
    // The tab is switched off while lastPanel still points to it; the pointer is cleared just
    // below.
    SetTabSprite(lastPanel, false);
    lastPanel->Toggle(false);
    HidePreviews();
    lastPanel = nullptr;
    lastAsset = nullptr;
    targetBuyAsset = nullptr;
    // The skin selection is dropped with its indices. An old index of -1 means there is no earlier
    // skin model to hide, so the next visit starts at the first skin.
    weaponSkinAsset = nullptr;
    currentWeaponSkinIndex = 0;
    oldWeaponSkinIndex = -1;
    lastState = nullptr;
    Show(vantorCanvas.get(), true);
    Show(parent.get(), false);
    if (auto map = MapBrain::Instance()) map->isStore = false;
}

void StoreUIBrain::ChangePanel(std::string_view targetPanelName) {
    if (!IsOpen()) return;
    StoreUIPanel* found = FindPanel(targetPanelName);
    // An unknown tab name leaves the current tab open.
    if (!found) return;
    // The old tab goes off before the new one comes on. When the open tab is asked for again, both
    // are the same panel, and the reverse order would leave it hidden.
    SetTabSprite(lastPanel, false);
    lastPanel->Toggle(false);
    lastPanel = found;
    lastPanel->Toggle(true);
    SetTabSprite(lastPanel, true);
}

// Fills whichever set of buttons the caller passes, the card's or the skin preview's; which of
// them are visible is decided by the caller.
void StoreUIBrain::FillBuyButtons(const ::StoreAssets& e, Platform::Button* coin, Platform::Text* coinText,
                                  Platform::Button* rewarded, Platform::Text* rewardedText,
                                  Platform::Button* solo, Platform::Text* soloText) {
    // Limits only the buttons paid with coins. With a price of 500 and a balance of 499, the coin
    // and solo buttons are disabled while the rewarded one stays usable.
    const bool affordable = Balance() >= e.coinPrice;
    SetColor(coin, kBuyColor);
    SetText(coinText, PriceLabel(e.coinPrice));
    SetColor(rewarded, kBuyColor);
    SetText(rewardedText, RewardedLabel(e));
    SetText(soloText, e.IsCanBuyOnlyRewarded() ? RewardedLabel(e) : PriceLabel(e.coinPrice));
    SetColor(solo, kBuyColor);
    SetInteractable(solo, affordable);
    SetInteractable(coin, affordable);
}

void StoreUIBrain::ChangeAsset(std::string_view targetAsset) {
    if (!IsOpen()) return;
    // Selecting the shown card again does nothing. Refresh clears lastAsset to get past this line
    // when the card must be redrawn.
    if (lastAsset && lastAsset->assetName == targetAsset) return;
    ::StoreAssets* found = FindEntry(StoreAssets, targetAsset);
    if (!found) return;

    // The previous card's marker has to go off while lastAsset still names that card.
    if (lastAsset) Show(InUseMarker(lastAsset), false);
    HidePreviews();
    // Without this reset, a new skin card that starts with the skin already previewed would return
    // early in ChangeWeaponSkinAsset, and its model, hidden just above, would stay hidden.
    weaponSkinAsset = nullptr;
    currentWeaponSkinIndex = 0;
    oldWeaponSkinIndex = -1;

    lastAsset = found;
    const bool skinCard = found->assetType == StoreAssetTypes::WeaponSkin;
    // A skin card shows no model of its own; the skin previewed on it brings one.
    if (!skinCard) ShowModel(found, true);
    Show(downPanelArrows.get(), !skinCard);
    Show(scenePanelArrows.get(), skinCard);

    const bool owned = found->IsBuyed();
    const bool unlocked = PrefsBrain::LevelNumber() >= found->minLevel;
    // At most one of the next three is shown, and none below the required level. An entry that
    // accepts views gets the coin and rewarded pair, one that does not gets the solo button, and
    // an owned one gets the choice button.
    Show(buyButtonsParent.get(), !skinCard && unlocked && !owned && found->canBuyWithRewarded);
    Show(soloBuyButton.get(), !skinCard && unlocked && !owned && !found->canBuyWithRewarded);
    Show(choiceButton.get(), !skinCard && unlocked && owned);
    // Shown for now; ChangeWeaponSkinAsset below narrows them to what the previewed skin allows,
    // so it must run after these lines.
    Show(skinsBuyButtonsParent.get(), skinCard);
    Show(skinsSoloBuyButton.get(), skinCard);
    Show(skinsChoiceButton.get(), skinCard);

    if (skinCard) {
        // A card without skins passes an empty name. No valid entry has one, so the call ends by
        // hiding the skin buttons.
        if (found->weaponSkinAssets.empty())
            ChangeWeaponSkinAsset({});
        else
            ChangeWeaponSkinAsset(found->weaponSkinAssets.front());
    }

    if (owned) {
        WeaponsBrain* weapons = WeaponsBrain::Instance().get();
        bool inUse = false;
        bool toggleable = true;
        // This attachment never gets the in-use mark, and its choice button is hidden below.
        if (found->assetType == StoreAssetTypes::Attachment && found->attachmentName == kNoToggleAttachment)
            toggleable = false;
        else if (weapons)
            inUse = StoreItemKindOf(found->assetType)
                        .inUse(*weapons, {found->gunName, found->gunSkinName, found->armSkinName,
                                          found->attachmentName});
        Show(InUseMarker(found), inUse);
        if (found->assetType == StoreAssetTypes::Attachment) {
            if (!toggleable) {
                Show(choiceButton.get(), false);
            } else {
                // The text names what a press will do, and the button stays usable in both states
                // because an attachment can be switched off again.
                SetText(choiceButtonText.get(), inUse ? "Set Off" : "Set On");
                SetColor(choiceButton.get(), inUse ? kInUseColor : kNotInUseColor);
                SetInteractable(choiceButton.get(), true);
            }
        } else if (!skinCard) {
            SetText(choiceButtonText.get(), inUse ? "SELECTED" : "SELECT");
            SetColor(choiceButton.get(), inUse ? kInUseColor : kNotInUseColor);
            // The item in use cannot be selected a second time; choosing another one replaces it.
            SetInteractable(choiceButton.get(), !inUse);
        }
    } else {
        FillBuyButtons(*found, buyWithCoinButton.get(), buyWithCoinButtonText.get(),
                       buyWithRewardedButton.get(), buyWithRewardedButtonText.get(), soloBuyButton.get(),
                       soloBuyButtonText.get());
    }
}

::StoreAssets* StoreUIBrain::SkinEntryAt(int index) {
    // Turns a position on the current card into its skin entry. Positions out of range, including
    // the -1 that stands for no earlier skin, give null, which ShowModel accepts.
    if (!lastAsset || index < 0 || index >= static_cast<int>(lastAsset->weaponSkinAssets.size()))
        return nullptr;
    return FindEntry(WeaponSkinAssets, lastAsset->weaponSkinAssets[static_cast<std::size_t>(index)]);
}

void StoreUIBrain::ChangeWeaponSkinAsset(std::string_view targetAsset) {
    // Refresh clears weaponSkinAsset first so that the same skin can pass this line and be drawn
    // again.
    if (weaponSkinAsset && weaponSkinAsset->assetName == targetAsset) return;
    weaponSkinAsset = FindEntry(WeaponSkinAssets, targetAsset);
    Platform::Log::Debug("Index : " + std::to_string(currentWeaponSkinIndex));
    // Hides the model that SwipeSceneSlice moved away from. After a card change the index is -1
    // and the models are already hidden.
    if (oldWeaponSkinIndex != -1) ShowModel(SkinEntryAt(oldWeaponSkinIndex), false);

    const bool skinCard = lastAsset && lastAsset->assetType == StoreAssetTypes::WeaponSkin;
    ::StoreAssets* previewed = weaponSkinAsset;
    WeaponsBrain* weapons = WeaponsBrain::Instance().get();
    GunData* gun = previewed && weapons ? weapons->GetGunData(previewed->gunName) : nullptr;
    // An unknown skin entry or a weapon the catalogue lacks offers nothing to buy or select.
    if (!skinCard || !previewed || !gun) {
        Show(skinsBuyButtonsParent.get(), false);
        Show(skinsSoloBuyButton.get(), false);
        Show(skinsChoiceButton.get(), false);
        return;
    }

    // The previewed entry's own skin: a card may gather different skins of its weapons.
    const std::string& skinName =
        previewed->gunSkinName.empty() ? lastAsset->gunSkinName : previewed->gunSkinName;
    ShowModel(previewed, true);
    if (previewed->assetRenderer) {
        // The Weapon may sit on the preview object itself or below it, so the object is tried
        // first and then its children.
        Weapon* model = previewed->assetRenderer->GetComponent<Weapon>();
        if (!model) model = previewed->assetRenderer->GetComponentInChildren<Weapon>(true);
        if (model) {
            // Falls back to the default skin when no listed skin has the wanted name. If there is
            // no default either, the model keeps its look.
            const GunSkinData* skin = gun->defaultSkin.get();
            for (const auto& s : gun->skins)
                if (s && s->skinName == skinName) {
                    skin = s.get();
                    break;
                }
            if (skin) model->SetSkin(skin, false);
        }
    }

    const bool owned = previewed->IsBuyed();
    const bool unlocked = PrefsBrain::LevelNumber() >= previewed->minLevel;
    // Skins are offered only once the weapon itself is owned, which is read from the presence of
    // its key.
    const bool weaponOwned = Platform::PreferenceStore::Current().HasKey(gun->buyedKey());
    const bool offered = unlocked && weaponOwned;
    // The same three-way choice as on a card, with the weapon as a further condition. With the
    // level reached but the weapon not owned, all three stay hidden.
    Show(skinsBuyButtonsParent.get(), offered && !owned && previewed->canBuyWithRewarded);
    Show(skinsSoloBuyButton.get(), offered && !owned && !previewed->canBuyWithRewarded);
    Show(skinsChoiceButton.get(), offered && owned);
    if (owned) {
        const bool inUse = Wears(gun, skinName);
        SetText(skinsChoiceButtonText.get(), inUse ? "SELECTED" : "SELECT");
        SetColor(skinsChoiceButton.get(), inUse ? kInUseColor : kNotInUseColor);
        SetInteractable(skinsChoiceButton.get(), !inUse);
    } else {
        FillBuyButtons(*previewed, skinsBuyWithCoinButton.get(), skinsBuyWithCoinButtonText.get(),
                       skinsBuyWithRewardedButton.get(), skinsBuyWithRewardedButtonText.get(),
                       skinsSoloBuyButton.get(), skinsSoloBuyButtonText.get());
    }
}

void StoreUIBrain::SwipeSlide(bool isLeft) {
    if (lastPanel && lastPanel->panelSwipe) lastPanel->panelSwipe->Swipe(isLeft);
}

void StoreUIBrain::SwipeSceneSlice(bool isLeft) {
    if (!lastAsset) return;
    // Swiping stops at both ends instead of wrapping. With three skins and index 2, a step to the
    // right gives 3 and is ignored; with no skins listed, either direction is out of range.
    const int target = currentWeaponSkinIndex + (isLeft ? -1 : 1);
    if (target < 0 || target >= static_cast<int>(lastAsset->weaponSkinAssets.size())) return;
    Platform::Log::Debug("targetIndex : " + std::to_string(target));
    // Both indices must be set before the call, which hides the model at the old index.
    oldWeaponSkinIndex = currentWeaponSkinIndex;
    currentWeaponSkinIndex = target;
    ChangeWeaponSkinAsset(lastAsset->weaponSkinAssets[static_cast<std::size_t>(target)]);
}

void StoreUIBrain::BuyButtonClicked(bool withRewarded) {
    ::StoreAssets* target = weaponSkinAsset ? weaponSkinAsset : lastAsset;
    // After Refresh has dropped the selection, a click does nothing until a card is selected
    // again.
    if (!target) return;
    targetBuyAsset = target;
    Platform::Log::Debug("Buy Button : " + target->assetName);
    // An entry sold only for views is bought with views even if the pressed button asked for
    // coins. The callbacks capture this screen, which is also passed as the requester, so a view
    // that completes late is tied to its lifetime.
    target->Buy(
        withRewarded || target->IsCanBuyOnlyRewarded(), [this] { OnBuyComplete(); },
        [this] { OnVideoCompleted(); }, this);
}

void StoreUIBrain::Refresh() {
    if (weaponSkinAsset) {
        // A previewed skin is redrawn at once: the name is kept, the pointer cleared to defeat the
        // early return, and the same skin chosen again. The card and the swipe position do not
        // change.
        const std::string name = weaponSkinAsset->assetName;
        weaponSkinAsset = nullptr;
        ChangeWeaponSkinAsset(name);
    } else {
        // The card is drawn anew when selected again; until then it shows no in-use mark.
        Show(InUseMarker(lastAsset), false);
        lastAsset = nullptr;
        targetBuyAsset = nullptr;
    }
}

void StoreUIBrain::OnVideoCompleted() {
    Platform::Log::Debug("Video Complete");
    // Must come before Refresh, which clears lastAsset when no skin is previewed.
    if (lastAsset) SetText(buyWithRewardedButtonText.get(), AfterViewLabel(*lastAsset));
    Refresh();
}

void StoreUIBrain::OnBuyComplete() {
    Platform::Log::Debug("Buy Complete");
    Refresh();
}

void StoreUIBrain::ChoiceButtonClicked() {
    if (!lastAsset) return;
    WeaponsBrain* weapons = WeaponsBrain::Instance().get();
    if (!weapons) return;
    // An attachment's button switches it on and off; every other kind's puts the item in use, and a
    // skin card's the skin previewed on it.
    if (lastAsset->assetType == StoreAssetTypes::Attachment) {
        AttachmentData* a = lastAsset->attachmentName == kNoToggleAttachment
                                ? nullptr
                                : FindAttachment(*weapons, lastAsset->attachmentName);
        // Flips the present state, so the same button serves "Set On" and "Set Off".
        if (a) a->SetIsUsing(!a->IsUsing());
    } else {
        // On a skin card the names come from the previewed skin, not from the card, so the skin on
        // display is the one equipped.
        const ::StoreAssets& item = lastAsset->assetType == StoreAssetTypes::WeaponSkin && weaponSkinAsset
                                        ? *weaponSkinAsset
                                        : *lastAsset;
        StoreItemKindOf(lastAsset->assetType)
            .putInUse(*weapons, {item.gunName, item.gunSkinName, item.armSkinName, item.attachmentName});
    }
    // Redraws a previewed skin at once; another card loses its selection, and its button is
    // updated when it is selected again.
    Refresh();
}

void StoreUIBrain::CanBuyAnything() {
    bool found = false;
    for (const auto& e : StoreAssets) {
        if (!IsBuyableNow(e)) continue;
        // Set before the tab is looked up, so an affordable entry that belongs to no tab still
        // lights the store's badge.
        found = true;
        const std::string_view tab = StoreItemKindOf(e.assetType).tab;
        if (tab.empty()) continue;
        // Tab badges are only switched on here, whereas the store badge below is set either way.
        if (StoreUIPanel* panel = FindPanel(tab)) Show(panel->panelBadgeObject.get(), true);
    }
    Show(storeBadge.get(), found);
}

// The same test as CanBuyAnything, but it stops at the first match and touches no badge.
bool StoreUIBrain::CheckBuyAnything() const {
    for (const auto& e : StoreAssets)
        if (IsBuyableNow(e)) return true;
    return false;
}

// Presents the authored references and lists to the visitor after the base class's own fields.
// Selection state such as lastAsset and the skin indices is left out, since it belongs to a single
// visit.
void StoreUIBrain::Reflect(Platform::FieldVisitor& v) {
    Singleton::Reflect(v);
    v("parent", parent);
    v("vantorCanvas", vantorCanvas);
    v("storeBadge", storeBadge);
    v("activeNameBackgroundSprite", activeNameBackgroundSprite);
    v("passiveNameBackgroundSprite", passiveNameBackgroundSprite);
    v("storePanels", storePanels);
    v("StoreAssets", StoreAssets);
    v("WeaponSkinAssets", WeaponSkinAssets);
    v("catalogue", catalogue);
    v("previewsParent", previewsParent);
    v("buyButtonsParent", buyButtonsParent);
    v("buyWithCoinButton", buyWithCoinButton);
    v("buyWithCoinButtonText", buyWithCoinButtonText);
    v("buyWithRewardedButtonText", buyWithRewardedButtonText);
    v("buyWithRewardedButton", buyWithRewardedButton);
    v("choiceButtonText", choiceButtonText);
    v("choiceButton", choiceButton);
    v("soloBuyButtonText", soloBuyButtonText);
    v("soloBuyButton", soloBuyButton);
    v("downPanelArrows", downPanelArrows);
    v("scenePanelArrows", scenePanelArrows);
    v("skinsBuyButtonsParent", skinsBuyButtonsParent);
    v("skinsBuyWithCoinButton", skinsBuyWithCoinButton);
    v("skinsBuyWithCoinButtonText", skinsBuyWithCoinButtonText);
    v("skinsBuyWithRewardedButtonText", skinsBuyWithRewardedButtonText);
    v("skinsBuyWithRewardedButton", skinsBuyWithRewardedButton);
    v("skinsChoiceButtonText", skinsChoiceButtonText);
    v("skinsChoiceButton", skinsChoiceButton);
    v("skinsSoloBuyButtonText", skinsSoloBuyButtonText);
    v("skinsSoloBuyButton", skinsSoloBuyButton);
    v("remoteConfigs", remoteConfigs);
}
