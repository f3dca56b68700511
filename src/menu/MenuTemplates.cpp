#include "menu/MenuTemplates.h"

#include "engine/Engine.h"

namespace bw {

void MenuTemplates::Register(Engine& engine)
{
    static_cast<void>(engine);
}

} // namespace bw
