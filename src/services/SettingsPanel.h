#pragma once

#include "app/UIPanel.h"
#include "engine/Observable.h"

#include <functional>

namespace bw {

class AbstractLocalizedText;
class Button;
class Node;
class SettingsToggle;

class SettingsPanelData : public UIPanelData
{
public:
    // Set by the game header that opens the settings; either may be empty. Without a replay callback the
    // replay row stays hidden.
    std::function<void()> ReplayCallback;
    std::function<void()> HomeCallback;
};

// The settings popup: the player's four switches (vibration, sound, music, camera shake), replay and home of the
// running game, the advertising-consent revoke and the build version. The switches are read afresh at every
// show; opening the popup changes nothing.
class SettingsPanel : public UIPanelOf<SettingsPanelData>
{
public:
    // What the template is made of.
    struct Parts
    {
        Node* Card = nullptr;
        Node* VibroRoot = nullptr;
        SettingsToggle* VibroToggle = nullptr;
        SettingsToggle* SoundToggle = nullptr;
        SettingsToggle* MusicToggle = nullptr;
        SettingsToggle* ShakeToggle = nullptr;
        Button* BackButton = nullptr;
        Button* BackgroundBackButton = nullptr;
        Node* ReplayRoot = nullptr;
        Button* ReplayButton = nullptr;
        Button* HomeButton = nullptr;
        Node* RevokeConsentRoot = nullptr;
        Button* RevokeConsentButton = nullptr;
        AbstractLocalizedText* BuildVersionLabel = nullptr;
    };

    static constexpr const char* BUILD_VERSION_KEY = "settings_buildVersion";

    explicit SettingsPanel(const Parts& parts);

    void Show(const std::shared_ptr<UIPanelData>& data) override;
    void Hide() override;

    // The template registered under "UI/Panels/SettingsPanel".
    static Node& Build(Node& parent);

private:
    void ShowStoredSwitches();
    void AttachSwitchHandlers();
    void AttachButton(Button& button, std::function<void()> handler);
    void ArrangeGameButtons(bool hasReplay);

    static void OnVibroChanged(bool isOn);
    static void OnSoundChanged(bool isOn);
    static void OnMusicChanged(bool isOn);
    static void OnShakeChanged(bool isOn);
    void OnReplayButtonClick();
    void OnHomeButtonClick();
    static void OnBackClick();
    static void OnRevokeConsentButtonClick();

    Node* m_card;
    Node* m_vibroRoot;
    SettingsToggle* m_vibroToggle;
    SettingsToggle* m_soundToggle;
    SettingsToggle* m_musicToggle;
    SettingsToggle* m_shakeToggle;
    Button* m_backButton;
    Button* m_backgroundBackButton;
    Node* m_replayRoot;
    Button* m_replayButton;
    Button* m_homeButton;
    Node* m_revokeConsentRoot;
    Button* m_revokeConsentButton;
    AbstractLocalizedText* m_buildVersionLabel;
    DisposableCollection m_subscriptions;
};

} // namespace bw
