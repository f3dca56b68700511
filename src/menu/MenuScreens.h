#pragma once

namespace bw {

class Node;

// The menu's templates, put together in code: the main menu with its three pages and tab bar, the new-badge
// popup and the trophy's burst.
namespace MenuScreens {

inline constexpr const char* TROPHY_EFFECT = "Effects/QuestTrophy";

Node& BuildMainPanel(Node& parent);
Node& BuildGetNewBadgePanel(Node& parent);
Node& BuildTrophyEffect(Node& parent);

} // namespace MenuScreens

} // namespace bw
