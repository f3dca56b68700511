#include "modes/quest/QuestTemplates.h"

#include "engine/Engine.h"

namespace bw {

void QuestTemplates::Register(Engine& engine)
{
    static_cast<void>(engine);
}

} // namespace bw
