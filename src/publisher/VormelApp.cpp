/*
 * Fills a VormelConfig with the game's key and switches, then starts the SDK through Vormel::init.
 */
#include "publisher/VormelApp.h"

#include "publisher/Vormel.h"
#include "publisher/VormelConfig.h"

namespace bw {

void VormelApp::init()
{
    VormelConfig config;
    config.appKey = BLOCKWISE_APP_KEY;
    config.attributionConfigUpdate = true;
    config.disableAutoBanner = true;
    Vormel::init(config);
}

} // namespace bw
