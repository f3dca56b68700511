#pragma once

#include "engine/Component.h"
#include "engine/Observable.h"

namespace bw {

class Button;
class MainPanelTabGroup;
class Node;

// A button of the menu's tab bar: opens its tab and shows whether that tab is the current one.
class MainPanelTabButton : public Component
{
public:
    MainPanelTabButton(int index, Button& button, Node& selectedLook, Node& notSelectedLook);

    const int Index;
    ObservableProperty<bool> IsActive{false};

    void Initialize(MainPanelTabGroup& tabGroup);
    void DeInitialize();
    // Shows exactly one of the two looks.
    void SetSelected(bool isSelected);
    void OnClick();
    Button& TabButton() const { return *m_button; }

private:
    Button* m_button;
    Node* m_selectedLook;
    Node* m_notSelectedLook;
    MainPanelTabGroup* m_tabGroup = nullptr;
    Disposable m_click;
};

} // namespace bw
