#pragma once

#include "board/RectType.h"
#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/NodeRef.h"
#include "engine/Resources.h"
#include "engine/Routine.h"

#include <string>
#include <vector>

namespace bw {

class FieldItemsProvider;
class FieldMatrix;
class Figure;
class FlexibleGridLayout;
class GameConfig;
class IGamePanel;
class Node;
class QuestLevelConfig;
class SaveData;
struct FigureConfig;
struct RectSettings;

// The tray under the field: one position per tray point, each holding a figure waiting to be dragged or nothing.
// It makes the figures for the chosen shapes, mirrors every change of the tray into the save record's
// FiguresInContainer, restores the tray and the field from the record and tells which figures still fit.
class FiguresContainer : public Component
{
public:
    struct Parts
    {
        // Figure i is made as a child of point i.
        std::vector<Node*> TrayPoints;
        // Makes a node carrying a Figure under the given parent.
        TemplateFactory FigureTemplate;
        // Item templates for the restored field items.
        const FieldItemsProvider* ItemsProvider = nullptr;
    };

    static constexpr int TRAY_SIZE = 3;
    static constexpr float UNDER_FIGURE_EFFECT_LIFETIME = 2.0f;
    static constexpr float FIELD_ITEM_APPEAR_TIME = 0.2f;

    explicit FiguresContainer(Parts parts);

    // The tray band under the field with its three points, as the classic screen lays it out, under parent.
    // Figures are dragged under dragRoot.
    static FiguresContainer& Build(Node& parent, Node& dragRoot, const FieldItemsProvider& itemsProvider);

    // The scale of a figure resting in the tray.
    float ScaleInContainer = 0.7f;
    // Seconds and easing of a new figure growing into the tray.
    float AppearTime = 0.3f;
    Ease AppearCurve = Ease::OutBack;
    // Template path of the effect played under a new figure; empty for none.
    std::string UnderFigureEffect;

    // The game panel also receives the spawned effects when it is an effect parent. With forceLayout the grid lays
    // itself out at once, so that its cell size is known before its first frame.
    void Initialize(IGamePanel* gamePanel, const bw::GameConfig& gameConfig, bw::SaveData& saveData,
        bw::FieldMatrix& fieldMatrix, FlexibleGridLayout& layout, bool forceLayout = false);

    // One shape per tray position, none for an empty position. The figures of one call get different colours.
    void AddFigures(const std::vector<const FigureConfig*>& figures);
    // Takes a dropped figure out of the tray without destroying it; false, with an error line, when it is not there.
    bool RemoveFigure(Figure* figure);
    void ClearFigures();
    // Enables the figures that fit somewhere and greys out the others; true when the tray holds figures and none fits.
    bool RefreshFiguresStates();
    void RestoreFiguresFromSave();
    // Rebuilds the field's items from the record, and the tray first with restoreFigures. The figures' states are
    // refreshed on the next frame.
    void RestoreFieldFromSave(bool animated, bool restoreFigures);
    // In gem levels, may turn one item of each figure into a gem that the level still needs.
    void TryToAddGems(const QuestLevelConfig& levelConfig);
    // The item keeps the figure's colour for the line preview.
    void InsertGem(Figure& figure, int itemIndex, RectType gemType);

    // None for an empty or unknown position.
    Figure* GetFigure(int index) const;
    bool IsEmpty() const;
    // Makes every figure in the tray non-interactable, when the game ends.
    void DeInitialize();

    // Set by Initialize; reading them before is a broken precondition (std::logic_error).
    bool IsInitialized() const { return m_fieldMatrix != nullptr; }
    bw::FieldMatrix& FieldMatrix() const;
    bw::SaveData& SaveData() const;
    const bw::GameConfig& GameConfig() const;

private:
    Node* TrayPoint(int index) const;
    const RectSettings* DrawUnusedColor(std::vector<const RectSettings*>& usedColors) const;
    Figure* CreateFigure(int index, const FigureConfig& shape, const RectSettings& color);
    void SpawnUnderFigureEffect(Node& trayPoint) const;
    void RestoreFigure(int index);
    void RestoreChangedItem(Figure& figure, int itemIndex, RectType itemType);
    void RestoreFieldItem(int x, int y, bool animated);
    Routine RefreshFiguresStatesNextFrame();

    std::vector<NodeRef> m_trayPoints;
    TemplateFactory m_figureTemplate;
    const FieldItemsProvider* m_itemsProvider;

    std::vector<Figure*> m_figures;
    IGamePanel* m_gamePanel = nullptr;
    const bw::GameConfig* m_gameConfig = nullptr;
    bw::SaveData* m_saveData = nullptr;
    bw::FieldMatrix* m_fieldMatrix = nullptr;
    FlexibleGridLayout* m_layout = nullptr;
};

} // namespace bw
