#pragma once

namespace bw {

class FiguresConfig;
class QuestConfig;
class QuestsList;

// Checks the quest content when the configuration loads. Every problem is one error line that names the quest, or
// the bundle and level, and what is done about it. What the game can play around is repaired in place: a Field of
// the wrong length is dropped (an empty start), a field size that cannot be built becomes the default empty field,
// custom figure weights that cannot be read or name unknown figures give way to the quest-mode weights, unknown
// predefined figures are left out, a repeated gem goal keeps its first entry, a field gem that is not a goal
// becomes an ordinary cell and an unknown cell kind an empty one, a picture short of tiles gets tiles on empty
// cells, a quest longer than its bundle is cut to the bundle, and a quest without levels is left out.
class QuestsListValidator
{
public:
    // The number of cells of the quest map's picture grid (6 columns by 6 rows).
    static constexpr int PICTURE_CELLS = 36;

    // False when no quest is left to play: the content is unusable and the configuration must not load.
    static bool Check(QuestsList& questsList, const FiguresConfig& figuresConfig);

private:
    // False when the quest is to be left out.
    static bool CheckQuest(QuestConfig& quest, const QuestsList& questsList);
    static void CheckPicture(QuestConfig& quest);
};

} // namespace bw
