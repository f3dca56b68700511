#pragma once

#include <memory>

namespace bw {

class EndlessModePanelData;

// The ways out of a classic game shared by its header and its result popup.
class ClassicNavigation
{
public:
    // Closes the classic panel and opens it again with the given data: a new game when the save record is clear.
    // Without data the panel opens on the usual 8 by 8 field.
    static void ReopenClassicPanel(std::shared_ptr<EndlessModePanelData> panelData);
    // From the classic panel to the main menu, with new menu data, behind the fade.
    static void ChangeToMainMenu();
};

} // namespace bw
