#include "store/screen/store_screen_checks.hpp"

#include <string>
#include <vector>

#include "platform/content/content_checks.hpp"
#include "store/screen/store_ui_brain.hpp"

void CheckStoreScreen(const StoreUIBrain& store, Platform::FieldProblems& p) {
    using Platform::FieldProblems;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < store.storePanels.size(); ++i) {
        const StoreUIPanel& panel = store.storePanels[i];
        const std::string at = FieldProblems::Entry("storePanels", i);
        names.push_back(panel.panelName);
        p.RequireSet(at + "/panelScrollParent", panel.panelScrollParent);
        p.RequireSet(at + "/panelSwipe", panel.panelSwipe);
    }
    p.RequireUnique("storePanels", "panelName", names);
    for (const char* wanted : {"weapons", "skins", "attachments", "coins"}) {
        bool found = false;
        for (const std::string& n : names) found = found || n == wanted;
        if (!found)
            p.Fail("storePanels", std::string("needs a panel named \"") + wanted + "\"; the game opens it");
    }
    if (store.StoreAssets.empty() && !store.catalogue)
        p.Fail("catalogue", "must be set when StoreAssets is empty; the store sells from it");
    p.RequireSet("parent", store.parent);
}

void RegisterStoreScreenChecks() {
    Platform::ContentChecks::ForType<StoreUIBrain>(&CheckStoreScreen);
}
