/*
 * Checks the rule that asks for a rating once, at the third menu visit, and the file in which the
 * rule keeps its state. The tests drive the rule through Vormel; a further StartStandIn call plays
 * a new launch over the same files. As a visit changes the state, the order of the calls within a
 * test matters.
 */
#include "publisher/StandInTestSupport.h"
#include "publisher/RatePrompt.h"
#include "publisher/Vormel.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using bw::LogCapture;
using bw::LogLevel;
using bw::RatePrompt;
using bw::Vormel;

class RatePromptTest : public bw::testing::StandInTest
{
protected:
    // The answers of `count` menu visits.
    static std::vector<bool> Visits(int count)
    {
        std::vector<bool> answers;
        for (int i = 0; i < count; ++i)
            answers.push_back(Vormel::showCustomRateAppPopup(0));
        return answers;
    }

    // Matches by prefix only, so the rest of the name is free. The state file itself is not
    // counted, as its name lacks ".corrupt-".
    std::vector<std::string> KeptAsideFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            if (entry.path().filename().string().starts_with(std::string(RatePrompt::FILE_NAME) + ".corrupt-"))
                names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(RatePromptTest, ThePromptIsDueOnceAtTheThirdVisit)
{
    EXPECT_EQ(Visits(2), (std::vector<bool>{false, false}));
    EXPECT_FALSE(Vormel::IsRateAppPopupShown());

    EXPECT_EQ(Visits(1), std::vector<bool>{true});
    EXPECT_TRUE(Vormel::IsRateAppPopupShown());

    EXPECT_EQ(Visits(3), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(Vormel::IsRateAppPopupShown());
}

TEST_F(RatePromptTest, VisitsAndTheShownPromptAreRememberedAcrossLaunches)
{
    // Leaves the count at two, one short of the prompt.
    Visits(2);
    StartStandIn();
    EXPECT_FALSE(Vormel::IsRateAppPopupShown());
    // One visit is enough only if the two before the restart were read back.
    EXPECT_EQ(Visits(1), std::vector<bool>{true});

    StartStandIn();

    EXPECT_TRUE(Vormel::IsRateAppPopupShown());
    EXPECT_EQ(Visits(3), (std::vector<bool>{false, false, false}));
}

TEST_F(RatePromptTest, AnUnreadableStateIsKeptAsideAndTheRuleStartsAfresh)
{
    // In turn: JSON that is cut short, a count given as text, a negative count, and an array
    // instead of an object.
    for (const char* content : {"{\"requests\": 2, \"shown\"", "{\"requests\": \"2\", \"shown\": false}",
             "{\"requests\": -4, \"shown\": true}", "[]"})
    {
        SCOPED_TRACE(content);
        m_folder.Write(RatePrompt::FILE_NAME, content);
        LogCapture log;

        StartStandIn();

        EXPECT_TRUE(log.Contains(LogLevel::Error, RatePrompt::FILE_NAME));
        EXPECT_FALSE(Vormel::IsRateAppPopupShown());
        // True at the third visit means counting began at zero. A kept count of 2 would give true
        // at the first visit, and a kept "shown": true would give no true at all.
        EXPECT_EQ(Visits(3), (std::vector<bool>{false, false, true}));
    }
    // Each round writes the same file name, so the four kept files need different names; otherwise
    // one would replace another.
    EXPECT_EQ(KeptAsideFiles().size(), 4u);
}

} // namespace
