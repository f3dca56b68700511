#pragma once

#include "app/UIPanel.h"
#include "board/IGamePanel.h"
#include "board/RectType.h"
#include "engine/Math.h"
#include "engine/Observable.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "modes/GameFieldParts.h"
#include "modes/classic/BoosterType.h"
#include "modes/classic/EndlessModePanelData.h"

#include <functional>
#include <memory>
#include <vector>

namespace bw {

class CameraShake;
class EndlessModePanelHeader;
class FieldMatrix;
class FieldSlot;
class FiguresContainer;
class FlexibleGridLayout;
class GameConfig;
class IGenerationFlow;
class Image;
class ScoreDeltaEffect;
class TutorialController;
class UserData;
struct CameraShakeSettings;

// The classic game: one open-ended game on a square field, played for the best score, that ends only when no
// figure of the tray fits and no revive is taken. While shown it is the board's game panel. Every step of the
// game is written to the classic save record at once, so an interrupted game resumes where it was.
class EndlessModePanel : public UIPanelOf<EndlessModePanelData>, public IGamePanel
{
public:
    // The wave that lights the field ring by ring from the centre and reveals its items from the outside in.
    struct StartAnimationConfig
    {
        float delayBeforeAnimationStart = 0.5f;
        float delayBetweenWavesAppear = 0.05f;
        float cellAppearTime = 0.05f;
        float delayAfterFieldFilled = 0.5f;
        float delayBetweenWavesDisappear = 0.05f;
        float cellDisappearTime = 0.05f;
    };
    using ClearFieldAnimationConfig = StartAnimationConfig;

    // The field covering itself cell by cell when no move is left.
    struct FinishAnimationConfig
    {
        float delayBetweenCells = 0.05f;
        float delayAfterAnimation = 1.0f;
    };

    // What the template is made of.
    struct Parts
    {
        EndlessModePanelHeader* Header = nullptr;
        FlexibleGridLayout* Layout = nullptr;
        ::bw::FiguresContainer* FiguresContainer = nullptr;
        TutorialController* Tutorial = nullptr;
        CameraShake* Shake = nullptr;
        // Parent of the line-clear effects.
        Node* FxRoot = nullptr;
        // Parent of the score, combo and bonus pop-ups.
        Node* ScoreEffectsRoot = nullptr;
        // The game panel's effects root, handed to the board.
        Node* EffectsRoot = nullptr;
        // Blocks input once the game has ended.
        Node* EndGameRaycastBlock = nullptr;
        Node* NoMoreMovesRoot = nullptr;
    };

    static constexpr float DEFAULT_WAIT_COLLAPSE_PARTICLES_TIME = 0.5f;
    static constexpr const char* ENTER_INTERSTITIAL = "ad_interstitial_enter_classic";
    static constexpr const char* CONTINUE_INTERSTITIAL = "ad_interstitial_continue_classic";

    explicit EndlessModePanel(const Parts& parts);
    ~EndlessModePanel() override;

    // The template registered under "UI/Panels/EndlessModePanel": the whole classic screen over the canvas.
    static Node& Build(Node& parent);

    void Show(const std::shared_ptr<UIPanelData>& data) override;
    void Hide() override;

    // The board's side of the game.
    void AttachFigureToField(Figure& figure) override;
    Node& EffectsRoot() override;
    const DifficultyPreset* GetDifficultyPreset() const override;
    bw::SaveData& SaveData() override;

    // Credits points at once: the score, the best score when it is passed, the record, the header.
    void InternalAddScoreImmediate(int scoreDelta);
    // Points won by a booster; a lightning also shakes the screen.
    void AddScoreForBooster(int scoreDelta, BoosterType boosterType);
    // The magnet booster's clear: full rows go, the items above fall down; callback runs before the points.
    void CheckCollapsesAfterMagnet(std::function<void()> callback);

    // The steps of a game.
    void CheckCollapses(int attachedItemType, Vec2 center);
    void GenerateNewFigures();
    void CheckGameFinished();
    bool CanRevive() const;
    // Replaces the flow made at Show, for tools and tests that deal figures of their own choice.
    void SetGenerationFlow(std::unique_ptr<IGenerationFlow> generationFlow);

    // Raised with every credited gain.
    Event<int> EventScoreDeltaAdded;
    // Raised after every turn's clear check.
    Event<const bw::SaveData&> EventRefreshComboView;
    // Raised when a dropped figure's cells have been attached and scored.
    Event<> EventFigurePlaced;

    int CurrentTurn() const;
    int LastCollapseTurn() const;
    int CurrentComboNumber() const;
    // Valid between Show and Hide.
    ::bw::FieldMatrix& FieldMatrix() const { return *m_fieldMatrix; }
    EndlessModePanelHeader& Header() const { return *m_header; }
    ::bw::FiguresContainer& FiguresContainer() const { return *m_figuresContainer; }
    FlexibleGridLayout& Layout() const { return *m_layout; }
    // Score pop-up sequences still running.
    int PendingScoreEffectsCount() const { return m_pendingScoreEffectsCount; }
    bool IsSecondChancePanelOpen() const { return m_waitSecondChancePanel; }

private:
    UserData& User() const;
    float EffectsSpeed() const;

    void TrackNewGame();
    void CatchUpBestScore();
    void BuildField();
    void PrewarmCollapseEffects() const;
    // Stores the record with the points of the running pop-ups counted in.
    void SaveRecord();
    void CreditPendingPoints();
    void CreditPoppedPoints(int scoreDelta);

    Routine StartGameAnimation(bool saveDataWasClear);
    Routine RunWave(const StartAnimationConfig& config);
    Routine WaveCell(FieldSlot& slot, const StartAnimationConfig& config);
    Routine Turn(Figure& figure);
    Routine PlayScoreEffects(
        int scoreDelta, int comboNumber, int linesCount, int colorType, Vec2 center, bool needPerfect);
    Routine PlayComboEffect(int comboNumber, Vec2 position);
    Routine RunScoreDeltaEffect(ScoreDeltaEffect& effect, int scoreDelta, Node* picture);
    Routine CleanField(int scoreDelta);
    Routine Finish();
    static Routine Fade(Image& image, Color from, Color to, float duration);

    GameFieldParts::CollapseFxTarget CollapseFxTarget();
    void TryShakeCamera(const CameraShakeSettings* settings);
    void SetSlotsInteractable(bool interactable);
    void OpenSecondChancePanel();
    void OnReviveComplete(bool revived);

    EndlessModePanelHeader* m_header;
    FlexibleGridLayout* m_layout;
    ::bw::FiguresContainer* m_figuresContainer;
    TutorialController* m_tutorialController;
    CameraShake* m_shake;
    Node* m_fxRoot;
    Node* m_scoreEffectsRoot;
    Node* m_effectsRoot;
    Node* m_endGameRaycastBlock;
    Node* m_noMoreMovesRoot;

    float m_waitCollapseParticlesTime = DEFAULT_WAIT_COLLAPSE_PARTICLES_TIME;
    StartAnimationConfig m_startAnimationConfig;
    ClearFieldAnimationConfig m_clearFieldAnimationConfig;
    FinishAnimationConfig m_finishAnimationConfig;

    GameConfig* m_gameConfig = nullptr;
    std::unique_ptr<::bw::FieldMatrix> m_fieldMatrix;
    std::vector<FieldSlot*> m_slots;
    std::unique_ptr<IGenerationFlow> m_generationFlow;
    const DifficultyPreset* m_difficultyPreset = nullptr;
    int m_pendingScoreEffectsCount = 0;
    // The points of the pop-ups still running: stored with the score, so that a game interrupted during a
    // pop-up resumes with them.
    int m_pendingPoints = 0;
    int m_runningWaves = 0;
    bool m_waitSecondChancePanel = false;
};

} // namespace bw
