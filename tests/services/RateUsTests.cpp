#include "services/ServicesTestSupport.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/SecureStore.h"
#include "publisher/RatePrompt.h"
#include "publisher/StandInTestSupport.h"
#include "services/AndroidRateUsPanel.h"
#include "services/RateUsHelper.h"
#include "services/ServiceTemplates.h"
#include "services/SettingsPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw {
namespace {

class RecordingHost final : public ApplicationHost
{
public:
    void OpenUrl(const std::string& url) override { Opened.push_back(url); }
    std::vector<std::string> Opened;
};

class RateUsTest : public testing::StandInTest
{
protected:
    RateUsTest()
    {
        // The stores and the host are members, so they are already constructed when this body
        // hands out their addresses.
        m_app.GetEngine().SetStores(&preferences, &secure);
        Application::SetHost(&host);
        ServiceTemplates::Register(m_app.GetEngine());
    }
    // The host is a member and is gone after this destructor, so the application must let go of it
    // first.
    ~RateUsTest() override { Application::SetHost(nullptr); }

    // The menu asks at every show; the stand-in's prompt is due at its third request.
    void AskUntilDue()
    {
        // Starts at 1, so with a prompt due at the third request exactly two are refused here. A
        // failed ASSERT leaves only this helper, not the test that called it.
        for (int request = 1; request < RatePrompt::DUE_AT_REQUEST; ++request)
            ASSERT_FALSE(RateUsHelper::ShowRateUs());
        ASSERT_TRUE(RateUsHelper::ShowRateUs());
        m_app.Step(30);
        ASSERT_NE(RatePopup(), nullptr);
    }

    // Searches afresh at each call and gives null once the popup has closed. Tap dereferences the
    // result, so it needs an open popup.
    Node* RatePopup() const { return layers.Popups->Find("AndroidRateUsPanel"); }
    void Tap(const char* button)
    {
        m_app.Click(RatePopup()->Find(std::string("Card/") + button)->Transform().WorldPosition());
        m_app.Step(30);
    }

    // Files of their own, so that anything the popup stored would show up on disk.
    PreferenceStore preferences{m_folder.Path() / "preferences.json"};
    SecureStore secure{m_folder.Path() / "secure.json", m_folder.Path() / "secure.key"};
    RecordingHost host;
    LogCapture capture;
    // The shipped texts, so that a key the popup uses but the table lacks shows up as an error in
    // the log.
    testing::LocalizedRegistry services{m_app.Root(), testing::ShippedTexts()};
    testing::PopupLayers layers{m_app.Root()};
};

TEST_F(RateUsTest, NoPopupUntilTheSdkSaysThePromptIsDueAndThenItCountsAsShown)
{
    for (int request = 1; request < RatePrompt::DUE_AT_REQUEST; ++request)
    {
        EXPECT_FALSE(RateUsHelper::ShowRateUs());
        m_app.Step(30);
        EXPECT_EQ(UIManager::I().PanelCount(), 0u);
        EXPECT_FALSE(RateUsHelper::IsRateUsShown()) << "interstitials still wait";
    }
    EXPECT_TRUE(RateUsHelper::ShowRateUs());
    m_app.Step(30);
    EXPECT_NE(RatePopup(), nullptr);
    EXPECT_TRUE(RateUsHelper::IsRateUsShown());
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "is missed")) << "every text of the popup is in the table";
}

TEST_F(RateUsTest, RateOpensTheStorePageOfTheGameClosesAndStoresNothing)
{
    AskUntilDue();
    Tap("RateButton");
    EXPECT_EQ(host.Opened,
        std::vector<std::string>{"https://store.example.com/apps/details?id=" + Application::Identifier()});
    EXPECT_EQ(RatePopup(), nullptr);
    // Looks for the files themselves: a value that either store had written out would have created
    // one.
    EXPECT_FALSE(std::filesystem::exists(preferences.FilePath()));
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "secure.json"));
}

TEST_F(RateUsTest, LaterOnlyCloses)
{
    AskUntilDue();
    Tap("LaterButton");
    EXPECT_TRUE(host.Opened.empty());
    EXPECT_EQ(RatePopup(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(preferences.FilePath()));
}

TEST_F(RateUsTest, ADuePromptWaitsBehindAnOpenPopup)
{
    UIManager::I().ShowPopup<SettingsPanel>(std::make_shared<SettingsPanelData>());
    m_app.Step(30);
    for (int request = 1; request < RatePrompt::DUE_AT_REQUEST; ++request)
        RateUsHelper::ShowRateUs();
    // True although another popup is in front: the result says that the prompt was due, not that
    // it is already visible. The popup waits in the queue until the settings close.
    EXPECT_TRUE(RateUsHelper::ShowRateUs());
    m_app.Step(30);
    EXPECT_EQ(RatePopup(), nullptr);
    EXPECT_EQ(UIManager::I().QueueSize(), 1u);

    UIManager::I().HidePopup<SettingsPanel>();
    m_app.Step(30);
    EXPECT_NE(RatePopup(), nullptr);
}

struct StorePageCase
{
    const char* Address;
    const char* Identifier;
    const char* Expected;
};

class StorePageUrlTest : public ::testing::TestWithParam<StorePageCase>
{
};

TEST_P(StorePageUrlTest, PutsTheEscapedIdentifierUnderDetails)
{
    EXPECT_EQ(AndroidRateUsPanel::StorePageUrl(GetParam().Address, GetParam().Identifier), GetParam().Expected);
}

// Trailing slashes are trimmed, so "apps//" still gives one slash before "details". In the
// identifier the space, &, = and # become %20, %26, %3D and %23, which keeps them from ending or
// splitting the query value, while dots stay as they are.
INSTANTIATE_TEST_SUITE_P(Addresses, StorePageUrlTest,
    ::testing::Values(StorePageCase{"https://shop.test/apps", "com.blockwise.game",
                          "https://shop.test/apps/details?id=com.blockwise.game"},
        StorePageCase{"https://shop.test/apps//", "com.blockwise.game",
            "https://shop.test/apps/details?id=com.blockwise.game"},
        StorePageCase{"https://shop.test", "a b&c=d#e", "https://shop.test/details?id=a%20b%26c%3Dd%23e"}));

} // namespace
} // namespace bw
