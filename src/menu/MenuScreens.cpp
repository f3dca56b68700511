/*
 * Builds the menu's node trees in code: the main panel with its three pages and tab bar, the
 * new-badge popup and the trophy's confetti. The page and panel builders create nodes under the
 * parent they are given, collect the parts that must change later, and hand them to the component
 * that drives them, which they add last. BuildMainPanel ties the pages together, since the quest
 * timer and the tab group are shared between them. Positions are offsets from an anchor, with y
 * growing upwards.
 */
#include "menu/MenuScreens.h"

#include "app/Palette.h"
#include "app/UiBuilder.h"
#include "engine/AnimationPlayer.h"
#include "engine/Button.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/SpritePainter.h"
#include "menu/GetNewBadgePanel.h"
#include "menu/HomeSubpanel.h"
#include "menu/MainPanel.h"
#include "menu/MainPanelTabButton.h"
#include "menu/MainPanelTabGroup.h"
#include "menu/MenuWidgets.h"
#include "menu/ProgressSubpanel.h"
#include "menu/QuestSubpanel.h"
#include "modes/classic/ClassicIcons.h"
#include "progression/CurrentQuestWidget.h"
#include "services/LocalizedUIText.h"
#include "services/PopupWidgets.h"

namespace bw::MenuScreens {

namespace {

using MenuWidgets::Card;
using MenuWidgets::Label;
using MenuWidgets::Placed;
using MenuWidgets::Value;

// Used both for the bar's own height and for the bottom inset of the pages, so the two stay flush
// when it changes.
constexpr float TAB_BAR_HEIGHT = 210.0f;
constexpr float TAB_WIDTH = 360.0f;
constexpr Color PLAY_ACCENT = Palette::BLOCKS[3];
constexpr Color QUEST_ACCENT = Palette::BLOCKS[5];
constexpr float BUTTON_BEVEL = 0.3f;
constexpr float PAGE_TITLE_Y = 780.0f;

// The grid is 50 smaller than the board, which leaves a rim of 25 on every side.
constexpr Vec2 QUEST_BOARD_SIZE = {930, 930};
constexpr Vec2 QUEST_GRID_SIZE = {880, 880};
constexpr float QUEST_BOARD_Y = 190.0f;
constexpr float QUEST_GRID_GAP = 10.0f;
constexpr float TROPHY_SIZE = 190.0f;
constexpr Vec2 TROPHY_POSITION = {0, -420};
constexpr Vec2 QUEST_PLAY_SIZE = {620, 180};
constexpr Vec2 QUEST_PLAY_POSITION = {0, -640};

constexpr Vec2 QUEST_CARD_SIZE = {940, 430};
constexpr Vec2 QUEST_CARD_POSITION = {0, -380};
constexpr Vec2 PREVIEW_SIZE = {330, 330};

// Makes a text that starts empty and takes its string at run time. The LocalizedUIText lands on
// the same node, and callers fetch it from there with GetComponent to hand it to the component
// that uses it.
Text& DynamicText(Node& node, float fontSize, Color color)
{
    Text& text = UiBuilder::AddText(node, "", fontSize, color);
    node.AddComponent<LocalizedUIText>(LocalizedTextType::Dynamic);
    return text;
}

Button& BigButton(Node& parent, const std::string& name, Vec2 size, Vec2 position, Color accent)
{
    Node& node = Placed(parent, name, Vec2::Half(), size, position);
    UiBuilder::AddImage(node, UiBuilder::RoundedSprite(48.0f, BUTTON_BEVEL), accent);
    return node.AddComponent<Button>();
}

Node& Page(Node& pages, const char* name)
{
    Node& page = pages.CreateChild(name);
    page.Transform().Stretch();
    return page;
}

// --- Home ---------------------------------------------------------------------------------------------------------

void MakeTitle(Node& page)
{
    Node& title = Placed(page, "Title", Vec2::Half(), {1000, 170}, {0, 730});
    Text& text = UiBuilder::AddText(title, "Blockwise", 150, Color::White());
    text.Outline = Palette::BACKGROUND_BOTTOM;
    text.OutlineWidth = 6.0f;
    Label(page, "Tagline", "loading_tagline", {1000, 70}, {0, 610}, 44, Palette::TEXT_MUTED);
}

Text& MakeBestScore(Node& page)
{
    Node& card = Card(page, "BestScoreCard", {620, 190}, {0, 400});
    ClassicIcons::Crown(card, 80, Palette::ACCENT).Transform().SetAnchoredPosition({-220, 0});
    Label(card, "Title", "menu_bestScore", {400, 60}, {40, 40}, 42, Palette::TEXT_MUTED);
    return Value(card, "BestScore", {400, 90}, {40, -30}, 80, Palette::ACCENT);
}

// The glow is created before the button and at the same spot, so it lies behind it; 900 by 460
// against 680 by 230 leaves 110 of light on the left and right and 115 above and below.
Button& MakePlayButton(Node& page)
{
    Node& glow = Placed(page, "PlayGlow", Vec2::Half(), {900, 460}, {0, 110});
    // Static, so the picture is painted on the first call and shared by each later build of the
    // menu.
    static const SpritePtr light =
        SpritePainter::Glow({"MenuPlayGlow", 128, Color::White(), Color::White().WithAlpha(0.0f), 1.4f});
    Image& image = UiBuilder::AddImage(glow, light, PLAY_ACCENT.WithAlpha(0.35f));
    image.Type = ImageType::Simple;
    // The glow reaches past the button, so it must not catch touches.
    image.RaycastTarget = false;
    Button& button = BigButton(page, "PlayButton", {680, 230}, {0, 110}, PLAY_ACCENT);
    Label(button.GetNode(), "Label", "menu_playClassic", {600, 140}, {}, 110, Color::White());
    return button;
}

// The incoming timers belong to other pages. This card puts its own in front and gives the widget
// the whole list, so the same countdown can be written to both pages.
CurrentQuestWidget& MakeQuestCard(Node& page, std::vector<AbstractLocalizedText*> timers)
{
    Node& card = Card(page, "CurrentQuestWidget", QUEST_CARD_SIZE, QUEST_CARD_POSITION);
    // The whole card is the button, which is why the images added below have RaycastTarget off.
    Button& button = card.AddComponent<Button>();
    button.PressedScale = 0.97f;
    // Anchored to the card's left edge, the centre lies at 50 + 165 = 215, so the preview covers
    // 50 to 380 of the card's 940.
    Node& preview = Placed(card, "Preview", {0.0f, 0.5f}, PREVIEW_SIZE, {50 + PREVIEW_SIZE.x / 2, 0});
    UiBuilder::AddImage(preview, UiBuilder::RoundedSprite(28.0f), Palette::BOARD).RaycastTarget = false;
    Node& grid = Placed(preview, "Grid", Vec2::Half(), PREVIEW_SIZE - Vec2{30, 30});
    CurrentQuestWidget::Preview parts;
    parts.Cells = MenuWidgets::PictureGrid(grid, 5.0f);

    // Measured from the card's centre: a 500 wide column around 200 runs from -50 to 450, clear of
    // the preview, which ends at -90.
    const Vec2 infoCentre = {200, 0};
    Label(card, "Title", "menu_currentQuest", {500, 70}, infoCentre + Vec2{0, 130}, 54, Color::White());
    Label(card, "EndsIn", "menu_questEndsIn", {500, 50}, infoCentre + Vec2{0, 55}, 38, Palette::TEXT_MUTED);
    Node& timer = Placed(card, "Timer", Vec2::Half(), {500, 80}, infoCentre + Vec2{0, -5});
    DynamicText(timer, 64, Palette::ACCENT);
    timers.insert(timers.begin(), timer.GetComponent<LocalizedUIText>());

    Node& bar = Placed(card, "ProgressBar", Vec2::Half(), {460, 44}, infoCentre + Vec2{0, -100});
    UiBuilder::AddImage(bar, UiBuilder::RoundedSprite(20.0f), Palette::BOARD).RaycastTarget = false;
    Node& fill = bar.CreateChild("Fill");
    fill.Transform().Stretch(6, 6, 6, 6);
    parts.ProgressBar = &UiBuilder::AddImage(fill, UiBuilder::RoundedSprite(16.0f, 0.25f), QUEST_ACCENT);
    parts.ProgressBar->Type = ImageType::Filled;
    parts.ProgressBar->RaycastTarget = false;
    parts.ProgressLabel = &Value(card, "Progress", {460, 50}, infoCentre + Vec2{0, -160}, 38, Palette::TEXT_MUTED);
    return card.AddComponent<CurrentQuestWidget>(button, std::move(timers), std::move(parts));
}

HomeSubpanel& MakeHomePage(Node& pages, std::vector<AbstractLocalizedText*> timers)
{
    Node& page = Page(pages, "HomeSubpanel");
    MakeTitle(page);
    Text& bestScore = MakeBestScore(page);
    Button& play = MakePlayButton(page);
    CurrentQuestWidget& widget = MakeQuestCard(page, std::move(timers));
    return page.AddComponent<HomeSubpanel>(play, widget, &bestScore);
}

// --- Quest map ----------------------------------------------------------------------------------------------------

AnimationClip TrophyClip()
{
    // The cup springs from 0.4 to 1.3 times its size, dips to 0.95 and settles at 1, while it
    // swings from -20 through 8 to 0 degrees. Both tracks end at 0.6 with the length of the clip,
    // so the cup is left in its resting pose.
    AnimationClip clip;
    clip.Name = "TrophyWin";
    clip.Length = 0.6f;
    clip.Tracks.push_back({AnimatedProperty::Scale, {{0.0f, 0.4f}, {0.25f, 1.3f}, {0.45f, 0.95f}, {0.6f, 1.0f}}});
    clip.Tracks.push_back({AnimatedProperty::Rotation, {{0.0f, -20.0f}, {0.25f, 8.0f}, {0.6f, 0.0f}}});
    return clip;
}

Button& MakeBackButton(Node& page)
{
    Node& node = Placed(page, "BackButton", {0.0f, 1.0f}, {130, 130}, {110, -140});
    UiBuilder::AddImage(node, UiBuilder::RoundedSprite(36.0f, BUTTON_BEVEL), PopupWidgets::CARD_OUTLINE);
    // Two bars 60 long form a "<": each is turned by 40 degrees and moved 18 up or down, close to
    // 30 * sin 40 = 19.3, so their left ends meet in the middle.
    for (const float angle : {40.0f, -40.0f})
    {
        Node& bar = Placed(node, "Arrow", Vec2::Half(), {60, 16}, {-4, angle > 0 ? 18.0f : -18.0f});
        bar.Transform().SetLocalRotation(angle);
        UiBuilder::AddImage(bar, UiBuilder::RoundedSprite(6.0f), Color::White()).RaycastTarget = false;
    }
    return node.AddComponent<Button>();
}

// Puts two trophies on the same spot, one in the cell colour and one in the accent colour with a
// glow and a caption. Neither is hidden here; the choice between them is left to QuestSubpanel,
// which receives both through parts.
void MakeTrophy(Node& page, QuestSubpanel::Parts& parts)
{
    Node& disabled = Placed(page, "TrophyDisabled", Vec2::Half(), {TROPHY_SIZE, TROPHY_SIZE}, TROPHY_POSITION);
    MenuWidgets::Trophy(disabled, TROPHY_SIZE, Palette::CELL);
    Node& enabled = Placed(page, "TrophyEnabled", Vec2::Half(), {TROPHY_SIZE, TROPHY_SIZE}, TROPHY_POSITION);
    static const SpritePtr light =
        SpritePainter::Glow({"TrophyGlow", 128, Color::White(), Color::White().WithAlpha(0.0f), 1.2f});
    Node& glow = Placed(enabled, "Glow", Vec2::Half(), {TROPHY_SIZE * 2.4f, TROPHY_SIZE * 2.4f});
    Image& glowImage = UiBuilder::AddImage(glow, light, Palette::ACCENT.WithAlpha(0.5f));
    glowImage.Type = ImageType::Simple;
    glowImage.RaycastTarget = false;
    Node& cup = MenuWidgets::Trophy(enabled, TROPHY_SIZE, Palette::ACCENT);
    // The player sits on the cup alone, so the glow and the caption keep still while the cup
    // moves.
    auto& animation = cup.AddComponent<AnimationPlayer>();
    // Off, so building the page does not start the clip.
    animation.PlayAutomatically = false;
    animation.AddClip(TrophyClip());
    // A child of the page and not of the trophy, so what is spawned here does not depend on the
    // trophy being active.
    Node& effectRoot = Placed(page, "TrophyEffectRoot", Vec2::Half(), Vec2::Zero(), TROPHY_POSITION);
    Label(enabled, "Complete", "menu_questComplete", {800, 70}, {0, -TROPHY_SIZE * 0.7f}, 52, Palette::ACCENT);
    parts.TrophyDisabled = &disabled;
    parts.TrophyEnabled = &enabled;
    parts.TrophyAnimation = &animation;
    parts.TrophyEffectRoot = &effectRoot;
    parts.TrophyEffectTemplate = TROPHY_EFFECT;
}

// timer is an output: it receives this page's countdown text, which BuildMainPanel passes on to
// the home page. The blocker is only forwarded to QuestSubpanel; it belongs to the root, as it has
// to cover more than this page.
QuestSubpanel& MakeQuestPage(Node& pages, Node& raycastBlocker, AbstractLocalizedText*& timer)
{
    Node& page = Page(pages, "QuestSubpanel");
    QuestSubpanel::Parts parts;
    parts.BackButton = &MakeBackButton(page);
    Label(page, "Title", "menu_tabQuest", {600, 110}, {0, PAGE_TITLE_Y}, 90, Color::White());
    Node& timerNode = Placed(page, "Timer", Vec2::Half(), {600, 70}, {0, PAGE_TITLE_Y - 95});
    DynamicText(timerNode, 50, Palette::ACCENT);
    timer = timerNode.GetComponent<LocalizedUIText>();

    Node& board = Placed(page, "Board", Vec2::Half(), QUEST_BOARD_SIZE, {0, QUEST_BOARD_Y});
    UiBuilder::AddImage(board, UiBuilder::RoundedSprite(40.0f), Palette::BOARD).RaycastTarget = false;
    Node& grid = Placed(board, "Picture", Vec2::Half(), QUEST_GRID_SIZE);
    parts.Cells = MenuWidgets::PictureGrid(grid, QUEST_GRID_GAP);

    MakeTrophy(page, parts);
    Button& play = BigButton(page, "PlayButton", QUEST_PLAY_SIZE, QUEST_PLAY_POSITION, PLAY_ACCENT);
    Node& label = Placed(play.GetNode(), "Label", Vec2::Half(), QUEST_PLAY_SIZE);
    DynamicText(label, 84, Color::White());
    parts.PlayButton = &play;
    parts.PlayButtonLabel = label.GetComponent<LocalizedUIText>();
    parts.RaycastBlocker = &raycastBlocker;
    return page.AddComponent<QuestSubpanel>(std::move(parts));
}

// --- Progress -----------------------------------------------------------------------------------------------------

Text* MakeStatRow(Node& page, const char* name, const char* key, float y, Color accent)
{
    // Rows are 190 high and MakeProgressPage spaces them by 220, which leaves gaps of 30.
    Node& row = Card(page, name, {900, 190}, {0, y});
    Node& mark = Placed(row, "Mark", {0.0f, 0.5f}, {26, 120}, {50, 0});
    UiBuilder::AddImage(mark, UiBuilder::RoundedSprite(12.0f), accent).RaycastTarget = false;
    Text& title = MenuWidgets::Label(row, "Title", key, {560, 80}, {-90, 0}, 50, Color::White());
    title.Alignment = TextAlignment::Left;
    Text& value = Value(row, "Value", {260, 110}, {300, 0}, 84, accent);
    value.Alignment = TextAlignment::Right;
    return &value;
}

ProgressSubpanel& MakeProgressPage(Node& pages)
{
    Node& page = Page(pages, "ProgressSubpanel");
    Label(page, "Title", "menu_tabProgress", {700, 110}, {0, PAGE_TITLE_Y}, 90, Color::White());
    ClassicIcons::Crown(page, 150, Palette::ACCENT).Transform().SetAnchoredPosition({0, 590});
    ProgressSubpanel::Labels labels;
    labels.BestScore = MakeStatRow(page, "BestScoreRow", "menu_bestScore", 360, Palette::ACCENT);
    labels.GamesPlayed = MakeStatRow(page, "GamesRow", "progress_gamesPlayed", 140, Palette::BLOCKS[4]);
    labels.QuestsPassed = MakeStatRow(page, "QuestsRow", "progress_questsPassed", -80, QUEST_ACCENT);
    labels.QuestLevelsWon = MakeStatRow(page, "LevelsRow", "progress_questLevels", -300, Palette::BLOCKS[3]);
    return page.AddComponent<ProgressSubpanel>(labels);
}

// --- Tab bar ------------------------------------------------------------------------------------------------------

using TabIcon = void (*)(Node& parent, float side, Color color);

// Gives the crown the signature of TabIcon and drops the returned node, so TABS can hold a pointer
// to it.
void CrownIcon(Node& parent, float side, Color color)
{
    ClassicIcons::Crown(parent, side, color);
}

// Four blocks, the game itself.
void BlocksIcon(Node& parent, float side, Color color)
{
    // At a side of 70, blocks of 29.4 sit 17.5 from the centre on both axes, which leaves 5.6
    // between them.
    const float block = side * 0.42f;
    for (const Vec2 corner : {Vec2{-1, 1}, Vec2{1, 1}, Vec2{-1, -1}, Vec2{1, -1}})
    {
        Node& node = Placed(parent, "Block", Vec2::Half(), {block, block}, corner * (side * 0.25f));
        UiBuilder::AddImage(node, UiBuilder::RoundedSprite(10.0f, BUTTON_BEVEL), color).RaycastTarget = false;
    }
}

void TrophyIcon(Node& parent, float side, Color color)
{
    MenuWidgets::Trophy(parent, side, color);
}

// Describes one tab as data, so that MakeTabBar can build all of them in one loop. Index must
// equal the INDEX of the page the tab opens, because the tab group finds pages by it.
struct TabEntry
{
    int Index;
    const char* Name;
    const char* Key;
    Color Accent;
    TabIcon MakeIcon;
};

constexpr float TAB_ICON_SIZE = 70.0f;
// The order here is the order on screen from left to right; it is independent of the Index values.
constexpr TabEntry TABS[] = {
    {ProgressSubpanel::INDEX, "ProgressTab", "menu_tabProgress", Palette::ACCENT, CrownIcon},
    {HomeSubpanel::INDEX, "HomeTab", "menu_tabHome", PLAY_ACCENT, BlocksIcon},
    {QuestSubpanel::INDEX, "QuestTab", "menu_tabQuest", QUEST_ACCENT, TrophyIcon},
};

// Builds one of a tab's two looks. The selected one adds a pill in the accent colour beneath a
// white icon and label; the other has no pill and shows the accent on the icon.
Node& TabLook(Node& tab, const char* name, const TabEntry& entry, bool selected)
{
    Node& look = tab.CreateChild(name);
    look.Transform().Stretch();
    if (selected)
    {
        Node& pill = Placed(look, "Pill", Vec2::Half(), {TAB_WIDTH - 40, TAB_BAR_HEIGHT - 60});
        UiBuilder::AddImage(pill, UiBuilder::RoundedSprite(40.0f, BUTTON_BEVEL), entry.Accent).RaycastTarget = false;
    }
    Node& icon = Placed(look, "Icon", Vec2::Half(), {TAB_ICON_SIZE, TAB_ICON_SIZE}, {0, 36});
    entry.MakeIcon(icon, TAB_ICON_SIZE, selected ? Color::White() : entry.Accent);
    Label(look, "Label", entry.Key, {TAB_WIDTH - 60, 60}, {0, -38}, selected ? 46 : 42,
        selected ? Color::White() : Palette::TEXT_MUTED);
    return look;
}

std::vector<MainPanelTabButton*> MakeTabBar(Node& root)
{
    Node& bar = root.CreateChild("TabBar");
    // Anchored along the bottom edge with the pivot at its bottom, so the bar spans the full width
    // and grows upwards by its height.
    bar.Transform().SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f}).SetPivot({0.5f, 0.0f}).SetSizeDelta({0, TAB_BAR_HEIGHT});
    UiBuilder::AddImage(bar, UiBuilder::RoundedSprite(0.0f), Palette::BOARD);
    Node& edge = bar.CreateChild("Edge");
    edge.Transform().SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f}).SetSizeDelta({0, 4});
    UiBuilder::AddImage(edge, UiBuilder::RoundedSprite(0.0f), PopupWidgets::CARD_OUTLINE).RaycastTarget = false;
    std::vector<MainPanelTabButton*> buttons;
    const float count = static_cast<float>(std::size(TABS));
    for (std::size_t i = 0; i < std::size(TABS); ++i)
    {
        const TabEntry& entry = TABS[i];
        // Centres the row: with three tabs the positions are -360, 0 and 360.
        const float x = (static_cast<float>(i) - (count - 1.0f) / 2.0f) * TAB_WIDTH;
        Node& tab = Placed(bar, entry.Name, Vec2::Half(), {TAB_WIDTH, TAB_BAR_HEIGHT}, {x, 0});
        // Clear but still a touch target, so the whole 360 by 210 area takes taps and not just the
        // visible parts.
        tab.AddComponent<Image>().Tint = Color::Clear();
        Button& button = tab.AddComponent<Button>();
        Node& selected = TabLook(tab, "Selected", entry, true);
        Node& notSelected = TabLook(tab, "NotSelected", entry, false);
        buttons.push_back(&tab.AddComponent<MainPanelTabButton>(entry.Index, button, selected, notSelected));
    }
    return buttons;
}

Node& MakeRaycastBlocker(Node& root)
{
    Node& blocker = root.CreateChild("RaycastBlocker");
    blocker.Transform().Stretch();
    // RaycastTarget is not turned off, unlike on the decorations, so the sheet stops touches
    // though it shows nothing.
    blocker.AddComponent<Image>().Tint = Color::Clear();
    return blocker;
}

const SpritePtr& BadgePicture()
{
    static const SpritePtr star = SpritePainter::Star({"Badge", 256, Color::White(), 5, 0.5f});
    return star;
}

} // namespace

Node& BuildMainPanel(Node& parent)
{
    Node& root = parent.CreateChild("MainPanel");
    root.Transform().Stretch();
    UiBuilder::Background(root);
    Node& pages = root.CreateChild("Pages");
    pages.Transform().Stretch(0, TAB_BAR_HEIGHT, 0, 0);
    // The page insets keep every page above the tab bar; the blocker covers the bar too.
    std::vector<MainPanelTabButton*> tabButtons = MakeTabBar(root);
    Node& blocker = MakeRaycastBlocker(root);

    // Filled in by MakeQuestPage, so the quest page must be built before the home page that takes
    // the pointer.
    AbstractLocalizedText* questTimer = nullptr;
    ProgressSubpanel& progress = MakeProgressPage(pages);
    QuestSubpanel& quest = MakeQuestPage(pages, blocker, questTimer);
    HomeSubpanel& home = MakeHomePage(pages, {questTimer});
    auto& tabGroup = root.AddComponent<MainPanelTabGroup>(
        std::vector<Subpanel*>{&progress, &home, &quest}, std::move(tabButtons));
    // The tab group needs the finished pages, and the quest page and quest widget need the tab
    // group, so that link is closed here afterwards.
    quest.SetTabGroup(tabGroup);
    home.QuestWidget().SetMenuParts(quest, tabGroup);
    root.AddComponent<MainPanel>(tabGroup);
    return root;
}

Node& BuildGetNewBadgePanel(Node& parent)
{
    Node& root = parent.CreateChild("GetNewBadgePanel");
    root.Transform().Stretch();
    Node& card = PopupWidgets::Card(root, {800, 900});
    Label(card, "Title", "badge_new", {700, 110}, {0, 330}, 78, Palette::ACCENT);
    Node& glow = Placed(card, "Glow", Vec2::Half(), {560, 560}, {0, 40});
    static const SpritePtr light =
        SpritePainter::Glow({"BadgeGlow", 128, Color::White(), Color::White().WithAlpha(0.0f), 1.2f});
    Image& glowImage = UiBuilder::AddImage(glow, light, Palette::ACCENT.WithAlpha(0.45f));
    glowImage.Type = ImageType::Simple;
    glowImage.RaycastTarget = false;
    Node& badgeNode = Placed(card, "Badge", Vec2::Half(), {340, 340}, {0, 40});
    // This star stays on view when the popup's data brings no picture of its own.
    Image& badge = UiBuilder::AddImage(badgeNode, BadgePicture(), Palette::ACCENT);
    badge.Type = ImageType::Simple;
    badge.PreserveAspect = true;
    Button& close = PopupWidgets::ActionButton(card, "CloseButton", "button_continue", PLAY_ACCENT);
    close.Transform().Place(Vec2::Half(), {560, 150}, {0, -330});
    root.AddComponent<GetNewBadgePanel>(close, badge);
    return root;
}

// Builds a burst of star confetti that shrinks to 0.4 of its size and fades out over its life. The
// star picture is white so that each particle can take its colour from StartColors.
Node& BuildTrophyEffect(Node& parent)
{
    Node& root = parent.CreateChild("QuestTrophy");
    root.Transform().Place(Vec2::Half(), Vec2::Zero());
    static const SpritePtr star = SpritePainter::Star({"TrophyStar", 64, Color::White(), 5, 0.45f});
    auto& confetti = root.AddComponent<ParticleSystem>();
    confetti.Picture = star;
    confetti.StartColors = {Palette::ACCENT, Palette::BLOCKS[0], Palette::BLOCKS[3], Palette::BLOCKS[4],
        Palette::BLOCKS[5], Color::White()};
    confetti.StartSize = {46.0f, 46.0f};
    confetti.StartSizeScale = {0.5f, 1.1f};
    confetti.SizeOverLife = {1.0f, 0.4f};
    confetti.AlphaOverLife = {1.0f, 0.0f};
    confetti.StartSpeed = {500.0f, 1100.0f};
    confetti.StartLifetime = {0.9f, 1.6f};
    confetti.RotationSpeed = {-360.0f, 360.0f};
    confetti.Direction = 90.0f;
    confetti.Spread = 150.0f;
    confetti.Gravity = 1300.0f;
    confetti.BurstCount = 60;
    confetti.Duration = 0.2f;
    return root;
}

} // namespace bw::MenuScreens
