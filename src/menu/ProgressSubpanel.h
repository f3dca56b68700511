#pragma once

#include "menu/Subpanel.h"

namespace bw {

class Text;

// The progress tab: what the player has achieved so far, shown as it stands when the menu opens.
class ProgressSubpanel : public Subpanel
{
public:
    static constexpr int INDEX = 1;

    struct Labels
    {
        Text* BestScore = nullptr;
        Text* QuestsPassed = nullptr;
        Text* QuestLevelsWon = nullptr;
        Text* GamesPlayed = nullptr;
    };

    explicit ProgressSubpanel(Labels labels);

    void Initialize(bw::MainPanel& mainPanel) override;

private:
    Labels m_labels;
};

} // namespace bw
