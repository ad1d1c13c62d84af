/*
 * Puts skins on a weapon model or on the arms by matching renderer names, and shows the laser and
 * suppressor models while those attachments are in use. Both SetSkin methods go through Dress,
 * which pairs each skin entry with a renderer from the model's own list. Attachment state is read
 * from WeaponsBrain on every call and not kept here, so SetAttachments has to run again after a
 * change.
 */
#include "shooting/model/weapon.hpp"

#include "framework/ui/ui_brain.hpp"
#include "platform/core/log.hpp"
#include "shooting/weapons/arm_skin_data.hpp"
#include "shooting/weapons/gun_skin_data.hpp"
#include "shooting/weapons/weapons_brain.hpp"

namespace {

Platform::Renderer* FindRenderer(const std::vector<SkinRendererMatcher>& renderers, const std::string& name) {
    for (const auto& r : renderers)
        if (r.rendererName == name) return r.renderer.get();
    return nullptr;
}

void Dress(const std::vector<SkinRendererMatcher>& renderers, const std::vector<SkinMaterialMatcher>& skin,
           bool logFound) {
    // An entry whose name is not listed, or whose renderer is unset, is skipped, so a skin may
    // name parts that this model lacks. If two entries share a name, the later one's materials
    // stay.
    for (const SkinMaterialMatcher& m : skin) {
        Platform::Renderer* renderer = FindRenderer(renderers, m.rendererName);
        if (!renderer) continue;
        if (logFound) Platform::Log::Debug("Finded Renderer : " + renderer->gameObject().name());
        renderer->SetMaterials(m.materials);
    }
}

bool AttachmentInUse(std::string_view name) {
    WeaponsBrain* weapons = WeaponsBrain::Instance().get();
    if (!weapons) return false;
    // The first attachment with this name decides. No match gives false, as does a missing
    // WeaponsBrain, and SetAttachments then hides the model.
    for (const auto& a : weapons->attachments)
        if (a && a->attachmentName == name) return a->IsUsing();
    return false;
}

}  // namespace

void Weapon::SetSkin(const GunSkinData* targetData, bool setAttachments) {
    if (setAttachments) SetAttachments();
    if (targetData) Dress(renderers, targetData->materials, true);
}

void Weapon::SetAttachments() {
    const bool laser = AttachmentInUse("lazer");
    if (laser) {
        auto* ui = Vantor::Core::UI::UIBrain::Instance().get();
        if (ui && ui->laserPoint) ui->laserPoint->SetPosition({100, 100, 100});
    }
    if (laserObject) laserObject->SetActive(laser);
    if (suppessorObject) suppessorObject->SetActive(AttachmentInUse("suppressor"));
}

void ArmSkinChanger::SetSkin(const ArmSkinData* targetData) {
    if (targetData) Dress(renderers, targetData->materials, false);
}

std::vector<std::string> CheckWeaponModel(const Weapon& weapon) {
    std::vector<std::string> problems;
    if (!weapon.shootPoint) problems.push_back("the weapon model has no shoot point");
    for (const auto& r : weapon.Renderers())
        if (!r.renderer)
            problems.push_back("renderer \"" + r.rendererName + "\" of the weapon model is not set");
    return problems;
}
