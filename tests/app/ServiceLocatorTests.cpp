/*
 * Checks how the service registry is found, bound and queried by type. The fixture puts a registry
 * with one settings asset into the scene; the first call to I() finds it, after which objects are
 * compared by address to show that references are handed out. Misuse is observed through captured
 * error logs, with exceptions where a lookup has nothing to return.
 */
#include "app/ServiceLocator.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "platform/headless/HeadlessApp.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

struct Settings
{
    int Value = 0;
};

class Panel
{
public:
    // A virtual member makes the class polymorphic, which is what lets a Panel reference reveal
    // its run-time type.
    virtual ~Panel() = default;
};
class GamePanel : public Panel
{
};

class ServiceLocatorTest : public ::testing::Test
{
protected:
    ServiceLocator& MakeRegistry()
    {
        Node& node = app.Root().CreateChild("Registry");
        auto& registry = node.AddComponent<ServiceLocator>();
        registry.AddAutoBindConfig(settings);
        return registry;
    }

    HeadlessApp app;
    Settings settings{7};
    LogCapture capture;
};

TEST_F(ServiceLocatorTest, FirstUseFindsTheRegistryBindsItsAssetsAndKeepsItAcrossUnloads)
{
    ServiceLocator& registry = MakeRegistry();
    EXPECT_EQ(&ServiceLocator::I(), &registry);
    EXPECT_EQ(&ServiceLocator::I().Resolve<Settings>(), &settings);
    EXPECT_EQ(&ServiceLocator::I().Resolve<Settings>(), &ServiceLocator::I().Resolve<Settings>());
    // The registry has moved to the persistent scene, so unloading the scene it was made in does
    // not take it along.
    EXPECT_EQ(registry.GetNode().GetScene(), &app.GetEngine().Scenes().Persistent());
}

TEST_F(ServiceLocatorTest, LookupsMatchTheExactBoundTypeOnly)
{
    ServiceLocator& registry = MakeRegistry();
    GamePanel panel;
    Panel& asBase = panel;
    registry.Bind(asBase); // bound under its run-time type, GamePanel
    EXPECT_EQ(&registry.Resolve<GamePanel>(), &panel);
    // A lookup does not search by base class: GamePanel is bound, but Panel is another key.
    EXPECT_THROW(registry.Resolve<Panel>(), std::out_of_range);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "You try to resolve non-binded type! Type is Panel"));

    registry.BindAs<Panel>(panel);
    EXPECT_EQ(&registry.Resolve<Panel>(), &panel);
}

TEST_F(ServiceLocatorTest, DuplicateBindKeepsTheNewerAndUnbindingTwiceLogs)
{
    ServiceLocator& registry = MakeRegistry();
    ServiceLocator::I();
    GamePanel first;
    GamePanel second;
    registry.BindAs<Panel>(first);
    registry.BindAs<Panel>(second);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "You try to bind multiple objects with the same type! Type is Panel"));
    EXPECT_EQ(&registry.Resolve<Panel>(), &second);

    registry.UnbindAs<Panel>(first); // the object passed is not compared with the bound one
    EXPECT_FALSE(registry.IsBound<Panel>());
    // The entry is already gone; this is logged and does not throw.
    registry.UnbindAs<Panel>(first);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "You try to unbind non-binded type! Type is Panel"));
}

// No registry is made here, so the search comes up empty.
TEST_F(ServiceLocatorTest, NoRegistryInTheScenesIsAnError)
{
    EXPECT_THROW(ServiceLocator::I(), std::logic_error);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "There is no ServiceLocator on scene!"));
}

} // namespace
} // namespace bw
