#pragma once

#include "app/UIPanel.h"
#include "engine/Observable.h"

#include <string>
#include <string_view>

namespace bw {

class Button;
class Node;

class AndroidRateUsPanelData : public UIPanelData
{
};

// The rating popup: rate opens the game's page in the store, later just closes. Neither stores anything: the
// publisher SDK remembers that the prompt was shown.
class AndroidRateUsPanel : public UIPanelOf<AndroidRateUsPanelData>
{
public:
    // The store's address for product pages; the page of an application is <address>/details?id=<identifier>.
    static constexpr const char* DEFAULT_STORE_ADDRESS = "https://store.example.com/apps";

    AndroidRateUsPanel(Button& rateButton, Button& laterButton, std::string storeAddress = DEFAULT_STORE_ADDRESS);

    void Show(const std::shared_ptr<UIPanelData>& data) override;
    void Hide() override;

    // The product page of an application; the identifier is escaped for the query.
    static std::string StorePageUrl(std::string_view storeAddress, std::string_view applicationIdentifier);

    // The template registered under "UI/Panels/AndroidRateUsPanel".
    static Node& Build(Node& parent);

private:
    void OnRateClick() const;
    static void OnLaterClick();

    Button* m_rateButton;
    Button* m_laterButton;
    std::string m_storeAddress;
    DisposableCollection m_subscriptions;
};

} // namespace bw
