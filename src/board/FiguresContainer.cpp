/*
 * Keeps the tray's live figures and their save records in step, position by position, and rebuilds
 * both tray and field from the record. Build or the constructor supplies the tray points and
 * templates, and Initialize must follow before figures are made or restored. New and restored
 * figures both pass through CreateFigure, which places them under their tray point and starts
 * their growth. Index i means the same position in m_trayPoints, m_figures and FiguresInContainer,
 * so a change to one has to keep the others aligned. RefreshFiguresStates then compares the tray
 * with the field to decide which figures can be dragged.
 */
#include "board/FiguresContainer.h"

#include "app/FlexibleGridLayout.h"
#include "app/GameLauncher.h"
#include "board/FieldExtensions.h"
#include "board/FieldItem.h"
#include "board/FieldItemsProvider.h"
#include "board/FieldMatrix.h"
#include "board/FieldSlot.h"
#include "board/Figure.h"
#include "board/FigureConfig.h"
#include "board/IGamePanel.h"
#include "board/RectTypeExt.h"
#include "board/SettingConfig.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "generation/DifficultyPreset.h"
#include "modes/quest/QuestLevelConfig.h"
#include "persistence/SaveData.h"
#include "services/EffectPoolItem.h"
#include "services/EffectTemplates.h"
#include "services/EffectsManager.h"
#include "services/GameConfig.h"
#include "services/IEffectParent.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace bw {

namespace {

constexpr float TRAY_HEIGHT = 420.0f;
constexpr float TRAY_POINT_SIZE = 280.0f;
constexpr float TRAY_POINT_SPACING = 290.0f;

// Turns a pointer that Initialize has not set yet into an exception instead of a null dereference
// in the accessors below.
template <class T>
T& Require(T* reference)
{
    if (reference == nullptr)
        throw std::logic_error("The figures container is used before Initialize");
    return *reference;
}

} // namespace

FiguresContainer::FiguresContainer(Parts parts)
    : m_figureTemplate(std::move(parts.FigureTemplate)), m_itemsProvider(parts.ItemsProvider)
{
    if (m_itemsProvider == nullptr)
        throw std::invalid_argument("A figures container needs an items provider");
    // A null point still takes a slot as an empty reference; skipping it would shift later figures
    // to the wrong points.
    for (Node* point : parts.TrayPoints)
        m_trayPoints.push_back(point != nullptr ? point->Ref() : NodeRef());
}

FiguresContainer& FiguresContainer::Build(Node& parent, Node& dragRoot, const FieldItemsProvider& itemsProvider)
{
    Node& tray = parent.CreateChild("Tray");
    tray.Transform().SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f}).SetPivot({0.5f, 0.0f}).SetSizeDelta({0.0f, TRAY_HEIGHT});
    Parts parts;
    for (int i = 0; i < TRAY_SIZE; ++i)
    {
        Node& point = tray.CreateChild("Point" + std::to_string(i));
        // With TRAY_SIZE 3, TRAY_SIZE / 2 is 1 and the offsets are -290, 0 and 290, leaving a gap
        // of 10 between points 280 wide.
        const float offset = TRAY_POINT_SPACING * static_cast<float>(i - TRAY_SIZE / 2);
        point.Transform().Place(Vec2::Half(), {TRAY_POINT_SIZE, TRAY_POINT_SIZE}, {offset, 0.0f});
        parts.TrayPoints.push_back(&point);
    }
    // The drag root is held by NodeRef so that its loss is noticed when a figure is made. The
    // provider is held by plain pointer and must outlive the container's use of it.
    parts.FigureTemplate = [dragRoot = dragRoot.Ref(), provider = &itemsProvider](Node& figureParent) -> Node& {
        Node* root = dragRoot.Get();
        if (root == nullptr)
            throw std::logic_error("The drag root of the figures is gone");
        return Figure::Create(figureParent, *root, *provider).GetNode();
    };
    parts.ItemsProvider = &itemsProvider;
    auto& container = tray.AddComponent<FiguresContainer>(std::move(parts));
    container.UnderFigureEffect = EffectTemplates::SPARKLE;
    return container;
}

// Stores addresses without taking ownership, so everything passed here must outlive the
// container's use of it. The layout matters beyond the grid itself: CreateFigure sizes figures by
// its CellSize.
void FiguresContainer::Initialize(IGamePanel* gamePanel, const bw::GameConfig& gameConfig, bw::SaveData& saveData,
    bw::FieldMatrix& fieldMatrix, FlexibleGridLayout& layout, bool forceLayout)
{
    m_gamePanel = gamePanel;
    m_gameConfig = &gameConfig;
    m_saveData = &saveData;
    m_fieldMatrix = &fieldMatrix;
    m_layout = &layout;
    if (forceLayout)
        layout.Recalculate();
}

bw::FieldMatrix& FiguresContainer::FieldMatrix() const
{
    return Require(m_fieldMatrix);
}

bw::SaveData& FiguresContainer::SaveData() const
{
    return Require(m_saveData);
}

const bw::GameConfig& FiguresContainer::GameConfig() const
{
    return Require(m_gameConfig);
}

// Both vectors grow when needed but never shrink here, and positions beyond figures.size() keep
// their contents. For {A, none, B}, positions 0 and 2 get figures while position 1 ends empty in
// the tray and in the record.
void FiguresContainer::AddFigures(const std::vector<const FigureConfig*>& figures)
{
    std::vector<FigureSave>& saved = SaveData().FiguresInContainer;
    if (saved.size() < figures.size())
        saved.resize(figures.size());
    if (m_figures.size() < figures.size())
        m_figures.resize(figures.size(), nullptr);

    std::vector<const RectSettings*> usedColors;
    for (std::size_t i = 0; i < figures.size(); ++i)
    {
        if (m_figures[i] != nullptr)
        {
            Log::Error("You try to add new figures, but still has in container figure at index {0}!", i);
            // A figure left out of the tray would stay on screen and could be dropped without being in the tray.
            m_figures[i]->GetNode().Destroy();
            m_figures[i] = nullptr;
        }
        // Reset before anything can fail, so a null shape, a missing colour or a missing tray
        // point leaves an empty record beside the empty position. This also drops the changed item
        // of the previous figure.
        saved[i] = FigureSave{};
        if (figures[i] == nullptr)
            continue;
        const RectSettings* color = DrawUnusedColor(usedColors);
        Figure* figure = color != nullptr ? CreateFigure(static_cast<int>(i), *figures[i], *color) : nullptr;
        if (figure == nullptr)
            continue;
        m_figures[i] = figure;
        saved[i].id = figures[i]->ID;
        saved[i].color = static_cast<int>(color->rectType);
    }
}

// Draws at random until it meets a colour not in usedColors, then adds it there; the caller passes
// the same list for the whole batch. With two ordinary colours, the first two figures differ and
// the third accepts whatever is drawn, because no unused colour is left to end the loop.
const RectSettings* FiguresContainer::DrawUnusedColor(std::vector<const RectSettings*>& usedColors) const
{
    const SettingConfig& theme = GameConfig().GetCurrentSetting();
    const auto ordinaryCount = static_cast<std::size_t>(std::count_if(theme.rectSettingsList.begin(),
        theme.rectSettingsList.end(), [](const RectSettings& settings) { return RectTypeExt::IsOrdinary(settings.rectType); }));
    if (ordinaryCount == 0)
    {
        Log::Error("There is no ordinary rect settings in the current theme!");
        return nullptr;
    }
    // A theme with fewer ordinary colours than figures repeats a colour rather than drawing for ever.
    const bool mayRepeat = usedColors.size() >= ordinaryCount;
    const RectSettings* color = theme.GetRandomOrdinaryRect();
    while (!mayRepeat && std::find(usedColors.begin(), usedColors.end(), color) != usedColors.end())
        color = theme.GetRandomOrdinaryRect();
    usedColors.push_back(color);
    return color;
}

Node* FiguresContainer::TrayPoint(int index) const
{
    // A negative index becomes a huge unsigned value and fails the bounds test, so one comparison
    // covers both ends.
    const auto position = static_cast<std::size_t>(index);
    Node* point = position < m_trayPoints.size() ? m_trayPoints[position].Get() : nullptr;
    if (point == nullptr)
        Log::Error("Point with index {0} was destroyed!", index);
    return point;
}

// Returns null when the template or the tray point is gone, and the caller then leaves the
// position empty. It does not touch m_figures or the record; the caller stores both. Callers read
// SaveData first, which throws before Initialize, so m_layout is set by the time it is used here.
Figure* FiguresContainer::CreateFigure(int index, const FigureConfig& shape, const RectSettings& color)
{
    if (!m_figureTemplate)
    {
        Log::Error("Figure prototype was destroyed!");
        return nullptr;
    }
    Node* point = TrayPoint(index);
    if (point == nullptr)
        return nullptr;
    Node& node = m_figureTemplate(*point);
    Figure* figure = node.GetComponent<Figure>();
    if (figure == nullptr)
        throw std::logic_error("The figure template made an object without a Figure");
    node.SetActive(true);
    figure->Initialize(m_gamePanel, shape, m_layout->CellSize, color, FieldMatrix(), *this);
    // Starts at zero so that the tween grows the figure to its resting size in the tray, not to
    // full size.
    node.Transform().SetLocalScale(0.0f);
    Tween::Scale(node, ScaleInContainer, AppearTime).SetEase(AppearCurve);
    SpawnUnderFigureEffect(*point);
    return figure;
}

void FiguresContainer::SpawnUnderFigureEffect(Node& trayPoint) const
{
    if (UnderFigureEffect.empty() || !EffectsManager::HasInstance())
        return;
    EffectPoolItem& effect = EffectsManager::I().Spawn(UnderFigureEffect, trayPoint);
    effect.SetLifetime(UNDER_FIGURE_EFFECT_LIFETIME);
    // A null panel gives a null result here, so the effect simply gets no parent.
    if (auto* effectParent = dynamic_cast<IEffectParent*>(m_gamePanel))
        effect.SetEffectParent(*effectParent);
    // The effect is spawned after the figure under the same point; moving it to the front of the
    // sibling order puts it behind the figure.
    effect.GetNode().SetAsFirstSibling();
}

// Clears the position and its record together but leaves the node alive, so the caller remains
// responsible for the figure.
bool FiguresContainer::RemoveFigure(Figure* figure)
{
    if (figure == nullptr)
    {
        Log::Error("You try to remove NULL figure o_0 at frame + {0}", Time::FrameCount());
        return false;
    }
    const auto found = std::find(m_figures.begin(), m_figures.end(), figure);
    if (found == m_figures.end())
    {
        Log::Error("You try to remove non-existing figure with id = {0} from container at frame + {1}!", figure->Config().ID,
            Time::FrameCount());
        return false;
    }
    const auto index = static_cast<std::size_t>(found - m_figures.begin());
    std::vector<FigureSave>& saved = SaveData().FiguresInContainer;
    // Tested before either side is changed, so a failed removal leaves the tray and the record as
    // they were.
    if (index >= saved.size())
    {
        Log::Error("You try to remove figure with index {0}, but there is only {1} slots in save data!", index, saved.size());
        return false;
    }
    saved[index] = FigureSave{};
    m_figures[index] = nullptr;
    return true;
}

// Empties positions without shrinking m_figures, so indices stay valid for the next AddFigures.
// Unlike RemoveFigure, it destroys the nodes.
void FiguresContainer::ClearFigures()
{
    std::vector<FigureSave>& saved = SaveData().FiguresInContainer;
    for (std::size_t i = 0; i < m_figures.size(); ++i)
    {
        if (m_figures[i] == nullptr)
            continue;
        m_figures[i]->GetNode().Destroy();
        if (i < saved.size())
            saved[i] = FigureSave{};
        else
            Log::Error("Something wrong! You try clear figure with index {0}, but in SaveData.FiguresInContainer only {1} elements!",
                i, saved.size());
        m_figures[i] = nullptr;
    }
}

// Tests each figure in its current configuration, so other rotations are not tried. The result
// describes the moment of the call and has to be refreshed after the field or the tray changes.
bool FiguresContainer::RefreshFiguresStates()
{
    std::vector<bool> fits(m_figures.size(), false);
    int present = 0;
    int blocked = 0;
    for (std::size_t i = 0; i < m_figures.size(); ++i)
    {
        if (m_figures[i] == nullptr)
            continue;
        ++present;
        fits[i] = FieldExtensions::CanPlaceFigure(FieldMatrix(), m_figures[i]->CurrentConfig());
        blocked += fits[i] ? 0 : 1;
    }
    for (std::size_t i = 0; i < m_figures.size(); ++i)
        if (m_figures[i] != nullptr)
            m_figures[i]->SetInteractable(fits[i]);
    // An empty tray has 0 blocked and 0 present; the first condition keeps that from counting as a
    // dead end. With three figures, two blocked gives false and three blocked gives true.
    return blocked > 0 && blocked == present;
}

void FiguresContainer::RestoreFiguresFromSave()
{
    if (SaveData().IsClear() || !GameLauncher::UserData().IsFirstTutorialPassed())
        return;
    // The nodes are destroyed directly because ClearFigures would also wipe the records that are
    // about to be restored.
    for (Figure* figure : m_figures)
        if (figure != nullptr)
            figure->GetNode().Destroy();
    m_figures.assign(SaveData().FiguresInContainer.size(), nullptr);
    for (std::size_t i = 0; i < m_figures.size(); ++i)
        RestoreFigure(static_cast<int>(i));
}

// A record that names a shape or colour the game does not know gives an empty position or a fresh colour, and
// the record is made to say so.
void FiguresContainer::RestoreFigure(int index)
{
    // A reference into the save data, so the corrections below change the record itself. Nothing
    // called while it is in use may resize FiguresInContainer.
    FigureSave& entry = SaveData().FiguresInContainer[static_cast<std::size_t>(index)];
    // An id of -1 marks an empty position, which is normal and logs nothing.
    if (entry.id == -1)
        return;
    const FigureConfig* shape = GameConfig().figuresConfig.GetByID(entry.id);
    if (shape == nullptr)
    {
        Log::Error("There is no figure with id = {0} for the saved tray position {1}!", entry.id, index);
        entry = FigureSave{};
        return;
    }
    const SettingConfig& theme = GameConfig().GetCurrentSetting();
    const RectSettings* color = RectTypeExt::IsOrdinary(entry.color) ? theme.GetByType(entry.color) : nullptr;
    if (color == nullptr)
    {
        Log::Error("The saved figure colour {0} is not an ordinary colour of the theme; a random one is used!", entry.color);
        color = theme.GetRandomOrdinaryRect();
    }
    Figure* figure = color != nullptr ? CreateFigure(index, *shape, *color) : nullptr;
    if (figure == nullptr)
    {
        entry = FigureSave{};
        return;
    }
    m_figures[static_cast<std::size_t>(index)] = figure;
    // Written back because a replacement colour may have been drawn; the next restore then shows
    // the same one.
    entry.color = static_cast<int>(color->rectType);
    if (entry.changedItemIndex != -1)
        RestoreChangedItem(*figure, entry.changedItemIndex, entry.changedItemType);
}

// Repeats on a freshly made figure the single item change its record remembers. Gems go through
// InsertGem and special types through InsertNewCell; another type, or an index outside the items,
// is logged and leaves the figure plain.
void FiguresContainer::RestoreChangedItem(Figure& figure, int itemIndex, RectType itemType)
{
    if (itemIndex < 0 || static_cast<std::size_t>(itemIndex) >= figure.Items().size())
    {
        Log::Error("The saved figure with id = {0} has no item with index {1}!", figure.Config().ID, itemIndex);
        return;
    }
    if (RectTypeExt::IsGem(itemType))
    {
        InsertGem(figure, itemIndex, itemType);
        return;
    }
    if (!RectTypeExt::IsSpecial(itemType))
    {
        Log::Error("Not implemented case: figure contains item with type {0}", static_cast<int>(itemType));
        return;
    }
    if (const RectSettings* settings = GameConfig().GetCurrentSetting().GetByType(itemType))
        figure.InsertNewCell(itemIndex, *settings);
    else
        Log::Error("There is no rect settings for rectType {0}!", static_cast<int>(itemType));
}

// Changes RectSettings and, if the theme has one, the picture, but not HoverRectSettings. It does
// not write the save record: TryToAddGems does that itself, and a restore already has the values
// there.
void FiguresContainer::InsertGem(Figure& figure, int itemIndex, RectType gemType)
{
    const RectSettings* settings = GameConfig().GetCurrentSetting().GetByType(gemType);
    if (settings == nullptr)
    {
        Log::Error("There is no rect settings for rectType {0}!", static_cast<int>(gemType));
        return;
    }
    FieldItem& item = *figure.Items().at(static_cast<std::size_t>(itemIndex));
    item.RectSettings = settings;
    if (settings->sprite)
        item.Image().Picture = settings->sprite;
}

void FiguresContainer::RestoreFieldFromSave(bool animated, bool restoreFigures)
{
    if (restoreFigures)
        RestoreFiguresFromSave();
    const bw::FieldMatrix& field = FieldMatrix();
    for (int x = 0; x < field.SizeX(); ++x)
        for (int y = 0; y < field.SizeY(); ++y)
            RestoreFieldItem(x, y, animated);
    // Started after the loops so that the fit test sees the rebuilt field.
    StartRoutine(RefreshFiguresStatesNextFrame());
}

void FiguresContainer::RestoreFieldItem(int x, int y, bool animated)
{
    std::vector<int>& cells = SaveData().Field;
    // The record is stored row by row: on a field 8 wide, cell (3, 2) is entry 3 + 2 * 8 = 19. A
    // record shorter than the field leaves the remaining slots without items.
    const auto index = static_cast<std::size_t>(x + y * FieldMatrix().SizeX());
    FieldSlot* slot = FieldMatrix()(x, y);
    if (index >= cells.size() || cells[index] == -1 || slot == nullptr)
        return;
    const RectSettings* settings = GameConfig().GetCurrentSetting().GetByType(cells[index]);
    if (settings == nullptr)
    {
        Log::Error("There is no rect settings for rectType {0}!", cells[index]);
        // Marks the cell empty so that the record agrees with the slot, which gets no item.
        cells[index] = -1;
        return;
    }
    FieldItem& item = m_itemsProvider->Instantiate(settings->rectType, slot->GetNode());
    item.GetNode().SetActive(true);
    if (settings->sprite)
        item.Image().Picture = settings->sprite;
    item.RectSettings = settings;
    // A restored item previews in its own colour, unlike a gem in a tray figure, whose two
    // settings differ.
    item.HoverRectSettings = settings;
    item.Slot = slot;
    item.SetShadowActive(false);
    slot->Attach(item, false);
    if (animated)
    {
        item.GetNode().Transform().SetLocalScale(0.0f);
        Tween::Scale(item.GetNode(), 1.0f, FIELD_ITEM_APPEAR_TIME);
    }
}

Routine FiguresContainer::RefreshFiguresStatesNextFrame()
{
    co_await NextFrame();
    RefreshFiguresStates();
}

// Does nothing without gem goals or once each goal is met. Otherwise each figure is rolled for
// separately, so one call may change several figures or none. It should run after AddFigures,
// which resets the records written here.
void FiguresContainer::TryToAddGems(const QuestLevelConfig& levelConfig)
{
    const auto& goals = levelConfig.Gems();
    if (!goals)
        return;
    const std::map<RectType, int>& collected = SaveData().CollectedGems;
    std::vector<RectType> needed;
    for (const QuestLevelData::GemCount& goal : *goals)
    {
        // A gem missing from the collected map counts as 0. With a goal of 5, having 4 keeps the
        // gem in the draw and having 5 removes it.
        const auto found = collected.find(goal.gem);
        if ((found != collected.end() ? found->second : 0) < goal.count)
            needed.push_back(goal.gem);
    }
    if (needed.empty())
        return;

    const DifficultyPreset* preset = m_gamePanel != nullptr ? m_gamePanel->GetDifficultyPreset() : nullptr;
    // The preset's delta shifts the level's percentage, so 20 with a delta of 10 gives 30.
    const int chance = levelConfig.Data().AddGemInFigureChance + (preset != nullptr ? preset->collectItemAppearChanceDelta : 0);
    std::vector<FigureSave>& saved = SaveData().FiguresInContainer;
    for (std::size_t i = 0; i < m_figures.size() && i < saved.size(); ++i)
    {
        Figure* figure = m_figures[i];
        // The roll runs from 1 to 100, so a chance of 30 succeeds on 1 to 30, 0 or less never does
        // and 100 always does. One-cell figures are passed over.
        if (figure == nullptr || figure->Items().size() <= 1 || chance < Random::Range(1, 101))
            continue;
        const RectType gem = needed[static_cast<std::size_t>(Random::Range(0, static_cast<int>(needed.size())))];
        const int itemIndex = Random::Range(0, static_cast<int>(figure->Items().size()));
        InsertGem(*figure, itemIndex, gem);
        // Recorded so that RestoreChangedItem can put the same gem on the same item.
        saved[i].changedItemIndex = itemIndex;
        saved[i].changedItemType = gem;
    }
}

Figure* FiguresContainer::GetFigure(int index) const
{
    const auto position = static_cast<std::size_t>(index);
    return index >= 0 && position < m_figures.size() ? m_figures[position] : nullptr;
}

// Also true before the first figures are added, when m_figures has no positions at all.
bool FiguresContainer::IsEmpty() const
{
    return std::all_of(m_figures.begin(), m_figures.end(), [](const Figure* figure) { return figure == nullptr; });
}

// The figures stay in the tray and in the save record; only their response to input is switched
// off.
void FiguresContainer::DeInitialize()
{
    for (Figure* figure : m_figures)
        if (figure != nullptr)
            figure->Interactable(false);
}

} // namespace bw
