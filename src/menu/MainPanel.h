#pragma once

#include "app/UIPanel.h"
#include "menu/MainPanelData.h"

#include <memory>

namespace bw {

class MainPanelTabGroup;

// The main menu between games: its tabs (progress, home with the classic game and the current quest, and the
// quest map). Showing it records the build version and unlocks the menu for good.
class MainPanel : public UIPanelOf<MainPanelData>
{
public:
    explicit MainPanel(MainPanelTabGroup& tabGroup);

    // The template registered under "UI/Panels/MainPanel".
    static Node& Build(Node& parent);

    void Show(const std::shared_ptr<UIPanelData>& data) override;
    void Hide() override;
    // Stores the SDK's build version in the user record when it has changed.
    void CheckBuildVersion();

    MainPanelTabGroup& TabGroup() const { return *m_tabGroup; }

private:
    MainPanelTabGroup* m_tabGroup;
};

} // namespace bw
