/*
 * Ties template paths to their Build functions, which has to happen before those paths are
 * instantiated.
 */
#include "modes/classic/ClassicPopups.h"

#include "app/UIManager.h"
#include "engine/Engine.h"
#include "modes/classic/EndlessModeResultPanel.h"
#include "modes/classic/NewRecordEffect.h"
#include "modes/classic/SecondChancePanel.h"

#include <string>

namespace bw {

void ClassicPopups::Register(Engine& engine)
{
    // Only the two panels share this prefix; the record effect brings its whole path.
    const std::string panels = UIManager::PANELS_PATH;
    engine.Templates().Register(panels + "EndlessModeResultPanel", EndlessModeResultPanel::Build);
    engine.Templates().Register(panels + "SecondChancePanel", SecondChancePanel::Build);
    engine.Templates().Register(NewRecordEffect::TEMPLATE_PATH, NewRecordEffect::Build);
}

} // namespace bw
