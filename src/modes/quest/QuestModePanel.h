#pragma once

#include "app/UIPanel.h"
#include "board/IGamePanel.h"
#include "board/RectType.h"
#include "board/WeightsGroup.h"
#include "engine/Math.h"
#include "engine/Observable.h"
#include "engine/Routine.h"
#include "modes/GameFieldParts.h"
#include "modes/classic/BoosterType.h"
#include "modes/quest/QuestModePanelData.h"

#include <functional>
#include <memory>
#include <vector>

namespace bw {

class FieldMatrix;
class FieldSlot;
class FiguresContainer;
class FindBestFigureGenerator;
class FitOnFieldFigureGenerator;
class FlexibleGridLayout;
class GameConfig;
class PuzzleSolverGenerator;
class QuestModeResultPanelData;
class QuestModePanelHeader;
class RandomFigureGenerator;
class UserData;
struct FigureConfig;
struct QuestLevelData;

// One quest level from its first figure to its result: the level's field and first figures, turns scored with the
// quest table, the goal decided by the header, a revive offer per progress threshold passed, and at the end the
// level reported, the quest progress updated and the result popup shown. While shown it is the board's game
// panel. Every step is written to the quest save record, so a level left or interrupted resumes where it was.
class QuestModePanel : public UIPanelOf<QuestModePanelData>, public IGamePanel
{
public:
    struct FinishAnimationConfig
    {
        float delayBetweenCells = 0.05f;
        float delayAfterAnimation = 1.0f;
    };

    // What the template is made of.
    struct Parts
    {
        QuestModePanelHeader* Header = nullptr;
        GameFieldParts::FieldBoard Board;
        ::bw::FiguresContainer* FiguresContainer = nullptr;
        Node* ScoreEffectsRoot = nullptr;
        Node* EffectsRoot = nullptr;
        Node* EndGameRaycastBlock = nullptr;
        Node* NoMoreMovesRoot = nullptr;
    };

    static constexpr float DEFAULT_WAIT_COLLAPSE_PARTICLES_TIME = 0.5f;
    static constexpr const char* RESULT_PANEL = "QuestModeResultPanel";

    explicit QuestModePanel(const Parts& parts);
    ~QuestModePanel() override;

    // The template registered under "UI/Panels/QuestModePanel": the whole level screen over the canvas.
    static Node& Build(Node& parent);

    void Show(const std::shared_ptr<UIPanelData>& data) override;
    void Hide() override;

    // The board's side of the game.
    void AttachFigureToField(Figure& figure) override;
    Node& EffectsRoot() override;
    const DifficultyPreset* GetDifficultyPreset() const override;
    bw::SaveData& SaveData() override;

    // Adds to the record's score and stores it; withEvent tells the header at once.
    void InternalAddScoreImmediate(int scoreDelta, bool withEvent);
    // Points won by a booster; after a lightning the goal may be met.
    void AddScoreForBooster(int scoreDelta, BoosterType boosterType);
    // The magnet booster's clear: full rows go, the items above fall down; callback runs before the points.
    void CheckCollapsesAfterMagnet(std::function<void()> callback);

    // The steps of a level.
    void CheckSaveData();
    void GenerateNewFigures();
    void CheckCollapses(int attachedItemType, Vec2 centerPosition);
    void CheckGameFinished(bool canLose);
    bool CanRevive() const;
    void TrackLevelCompletedEvent(bool isWin) const;

    // Raised with each score gain the header's score goal must show.
    Event<int> EventScoreDeltaAdded;

    int CurrentTurn() const;
    int LastCollapseTurn() const;
    int CurrentComboNumber() const;
    int SizeX() const;
    int SizeY() const;
    // Valid between Show and Hide.
    ::bw::FieldMatrix& FieldMatrix() const { return *m_fieldMatrix; }
    ::bw::FiguresContainer& FiguresContainer() const { return *m_figuresContainer; }
    QuestModePanelHeader& Header() const { return *m_header; }
    int PendingScoreEffectsCount() const { return m_pendingScoreEffectsCount; }
    bool IsSecondChancePanelOpen() const { return m_waitSecondChancePanel; }
    bool IsFinishing() const { return m_finishGameStarted; }

private:
    UserData& User() const;
    const QuestLevelData& Level() const;
    std::vector<WeightsGroup> FigureWeights() const;
    void MakeGenerators(const std::vector<WeightsGroup>& weights);
    void BuildField();
    void StartLevel(bool wasClear);
    void DealPredefinedFigures(std::vector<const FigureConfig*>& figures);
    void DealByRules(std::vector<const FigureConfig*>& figures);
    // Whether the level's gem goals list the kind.
    bool IsGoalGem(RectType gem) const;
    float Progress() const;

    Routine Turn(Figure& figure);
    Routine PlayScoreEffects(int scoreDelta, int linesCount, int colorType, Vec2 centerPosition);
    void OpenSecondChancePanel();
    void OnReviveComplete(bool revived);
    Routine Finish(bool isWin);
    void ShowResult(std::shared_ptr<QuestModeResultPanelData> result) const;
    // What the analytics report of the level's end carries: the score up to the target, or the goal gems
    // collected up to their counts.
    int LevelResultValue() const;
    GameFieldParts::CollapseFxTarget CollapseFxTarget(float speedMultiplier);

    QuestModePanelHeader* m_header;
    GameFieldParts::FieldBoard m_board;
    FlexibleGridLayout* m_layout;
    ::bw::FiguresContainer* m_figuresContainer;
    Node* m_fxRoot;
    Node* m_scoreEffectsRoot;
    Node* m_effectsRoot;
    Node* m_endGameRaycastBlock;
    Node* m_noMoreMovesRoot;

    float m_waitCollapseParticlesTime = DEFAULT_WAIT_COLLAPSE_PARTICLES_TIME;
    FinishAnimationConfig m_finishAnimationConfig;

    GameConfig* m_gameConfig = nullptr;
    std::unique_ptr<::bw::FieldMatrix> m_fieldMatrix;
    std::vector<FieldSlot*> m_slots;
    std::unique_ptr<RandomFigureGenerator> m_figureGenerator;
    std::unique_ptr<FitOnFieldFigureGenerator> m_fitOnFieldFigureGenerator;
    std::unique_ptr<FindBestFigureGenerator> m_findBestFigureGenerator;
    std::unique_ptr<PuzzleSolverGenerator> m_puzzleSolverGenerator;
    const DifficultyPreset* m_difficultyPreset = nullptr;
    int m_pendingScoreEffectsCount = 0;
    bool m_finishGameStarted = false;
    bool m_waitSecondChancePanel = false;
};

} // namespace bw
