/*
 * Checks how a text key becomes the string on screen: the lookup in the remote catalogue and the
 * local table, the filling of positional markers, the short form of a time span, and the
 * components that write a translated text into a label. The fixture LocalizationTest binds the
 * table TEXTS before a test body runs, and its SetRemote can put a remote catalogue in front of
 * it. A failed lookup or format is read from two places, the returned text and the errors held by
 * a LogCapture. The last test leaves the small table and checks the shipped one.
 */
#include "services/ServicesTestSupport.h"

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "publisher/StandInTestSupport.h"
#include "publisher/VormelApp.h"
#include "services/LocalizedRichText.h"
#include "services/LocalizedUIText.h"
#include "services/StringExtensions.h"
#include "services/TimeExt.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>

namespace bw {
namespace {

using namespace std::chrono_literals;

// The entries from "wrong" to "dynamic", apart from "padded", are markers that formatting must
// refuse. The four timer entries supply the suffixes that ToString2DigitsTest expects.
const nlohmann::json TEXTS = nlohmann::json::parse(R"({"m_items": [
    {"key": "greeting", "value": "Hello"},
    {"key": "level", "value": "Level {0}"},
    {"key": "score", "value": "{0}: {1} points"},
    {"key": "wrong", "value": "Level {1}"},
    {"key": "broken", "value": "Level {0"},
    {"key": "padded", "value": "[{0:>4}]"},
    {"key": "wide", "value": "[{0:>2000000000}]"},
    {"key": "precise", "value": "{0:.1000}"},
    {"key": "dynamic", "value": "{0:>{1}}"},
    {"key": "timer_dayShort", "value": "d"},
    {"key": "timer_hourShort", "value": "h"},
    {"key": "timer_minuteShort", "value": "m"},
    {"key": "timer_secondShort", "value": "s"}]})");

// Names parameterised cases after their Name member.
struct CaseName
{
    // Works for any case struct with a Name that converts to a string. GoogleTest wants these
    // names unique within a suite and made of letters, digits and underscores only.
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& testInfo) const
    {
        return testInfo.param.Name;
    }
};

// Counts records, not occurrences: a message holding the fragment twice still adds one. Records
// below or beside the Error level are passed over even when their text matches.
std::size_t CountErrors(const LogCapture& log, std::string_view fragment)
{
    std::size_t count = 0;
    for (const LogRecord& record : log.Records())
        count += record.Level == LogLevel::Error && record.Message.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

class LocalizationTest : public testing::StandInTest
{
protected:
    // The remote switch and the SDK's catalogue, as the operator sets them.
    void SetRemote(bool remoteTextsEnabled, const nlohmann::json& catalogue)
    {
        const nlohmann::json remote = {
            {"remoteLocalizationEnabled", remoteTextsEnabled ? 1 : 0}, {"localizedMessages", catalogue}};
        StartStandIn(m_folder.Write("remote.json", remote.dump()), 0.0);
        VormelApp::init();
    }

    // Declared before the registry, so it already listens while the texts are loaded and bound.
    LogCapture capture;
    testing::LocalizedRegistry services{m_app.Root(), TEXTS};
};

struct LookupCase
{
    const char* Name;
    bool RemoteTextsEnabled;
    const char* Key;
    const char* Expected;
};

class LookupTest : public LocalizationTest, public ::testing::WithParamInterface<LookupCase>
{
};

TEST_P(LookupTest, RemoteTextsComeFirstOnlyWhenEnabledAndKnown)
{
    // The catalogue is the same in each case and only the switch differs. "remoteOnly" is absent
    // from TEXTS, so with the switch off it has to come back empty.
    SetRemote(GetParam().RemoteTextsEnabled, {{"level", "Remote level {0}"}, {"remoteOnly", "Only remote"}});
    EXPECT_EQ(StringExtensions::Translate(GetParam().Key), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Sources, LookupTest,
    ::testing::Values(LookupCase{"RemoteKnowsTheKey", true, "level", "Remote level {0}"},
        LookupCase{"RemoteOnlyKey", true, "remoteOnly", "Only remote"},
        LookupCase{"RemoteDoesNotKnowTheKey", true, "greeting", "Hello"},
        LookupCase{"RemoteOff", false, "level", "Level {0}"},
        LookupCase{"RemoteOffIgnoresRemoteOnlyKey", false, "remoteOnly", ""}),
    CaseName());

TEST_F(LocalizationTest, AMissingKeyGivesAnEmptyTextAndNamesTheKey)
{
    EXPECT_EQ(StringExtensions::Translate("nowhere"), "");
    EXPECT_EQ(StringExtensions::Translate("nowhere", {3}), "");
    // One error for each of the two calls above: a missing key is reported again at each lookup,
    // unlike a duplicated one.
    EXPECT_EQ(CountErrors(capture, "[LocalizationConfig]. Key nowhere is missed!"), 2u);
}

TEST(LocalizationConfigTest, OfTwoItemsWithOneKeyTheFirstWinsAndTheDuplicateIsReportedOnceAtTheFirstLookup)
{
    LogCapture capture;
    LocalizationConfig texts;
    // The farewell item stands between the two greetings, so the lookups also show that a
    // duplicate does not disturb its neighbours.
    ReadValue(nlohmann::json::parse(R"({"m_items": [{"key": "greeting", "value": "Hello"},
        {"key": "farewell", "value": "Bye"}, {"key": "greeting", "value": "Hi again"}]})"), texts);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u) << "loading alone builds no table";

    // The second round repeats the lookups on the finished table. Were it rebuilt for each lookup,
    // the duplicate would be counted more than once below.
    for (int lookup = 0; lookup < 2; ++lookup)
    {
        ASSERT_NE(texts.Get("greeting"), nullptr);
        EXPECT_EQ(texts.Get("greeting")->value, "Hello");
        EXPECT_EQ(texts.Get("farewell")->value, "Bye");
    }
    EXPECT_EQ(CountErrors(capture, "[LocalizationConfig]. Duplicated key greeting!"), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

struct FormatCase
{
    const char* Name;
    const char* Key;
    TextArguments Args;
    const char* Expected;
    // When true, Expected holds the raw table value, because a text that cannot be formatted is
    // shown with its markers.
    bool IsError;
};

class FormatTest : public LocalizationTest, public ::testing::WithParamInterface<FormatCase>
{
};

TEST_P(FormatTest, ArgumentsFillPositionalMarkersAndAMismatchShowsTheTextUnformatted)
{
    EXPECT_EQ(StringExtensions::Translate(GetParam().Key, GetParam().Args), GetParam().Expected);
    // Compares both ways, so a case that formats well also fails if it logs an error.
    EXPECT_EQ(capture.Count(LogLevel::Error) > 0, GetParam().IsError);
    if (GetParam().IsError)
    {
        EXPECT_EQ(CountErrors(capture, GetParam().Key), 1u) << "the error names the key";
    }
}

// With {7}, "[{0:>4}]" pads the number to four characters and gives "[   7]". An empty argument
// list skips formatting, so "Level {0}" comes back without an error, while {7} for "Level {1}" is
// a mismatch and logs one. The refused widths and precisions include one passed as an argument:
// {0:>{1}} with 2000000000 would ask for the same huge padding as the literal width.
INSTANTIATE_TEST_SUITE_P(Texts, FormatTest,
    ::testing::Values(FormatCase{"Number", "level", {7}, "Level 7", false},
        FormatCase{"Text", "level", {std::string("seven")}, "Level seven", false},
        FormatCase{"Fraction", "level", {2.5}, "Level 2.5", false},
        FormatCase{"TwoArguments", "score", {std::string("Anna"), 120}, "Anna: 120 points", false},
        FormatCase{"NoArgumentsKeepsMarkers", "level", {}, "Level {0}", false},
        FormatCase{"ExtraArgumentsAreUnused", "greeting", {1, 2}, "Hello", false},
        FormatCase{"MarkerBeyondTheArguments", "wrong", {7}, "Level {1}", true},
        FormatCase{"UnclosedMarker", "broken", {7}, "Level {0", true},
        FormatCase{"SmallWidth", "padded", {7}, "[   7]", false},
        FormatCase{"HugeWidthIsRefused", "wide", {7}, "[{0:>2000000000}]", true},
        FormatCase{"HugePrecisionIsRefused", "precise", {2.5}, "{0:.1000}", true},
        FormatCase{"WidthFromAnArgumentIsRefused", "dynamic", {7, 2000000000}, "{0:>{1}}", true}),
    CaseName());

struct SpanCase
{
    const char* Name;
    std::chrono::seconds Span;
    // When true, days are folded into hours, which may then pass 24: 26h gives "26h" and not "1d
    // 2h".
    bool IgnoreDays;
    const char* Expected;
};

class ToString2DigitsTest : public LocalizationTest, public ::testing::WithParamInterface<SpanCase>
{
};

TEST_P(ToString2DigitsTest, ShowsTheTwoLargestUnitsFromTheFirstNonZeroOne)
{
    EXPECT_EQ(TimeExt::ToString2Digits(GetParam().Span, GetParam().IgnoreDays), GetParam().Expected);
}

// The second unit is the direct neighbour of the first, and it is dropped when zero instead of
// being replaced by a smaller one. So 3h + 59s has zero minutes and gives "3h", while 61s splits
// into 1 minute and 1 second and gives "1m 1s". Zero and negative spans both end as "0s".
INSTANTIATE_TEST_SUITE_P(Spans, ToString2DigitsTest,
    ::testing::Values(SpanCase{"Zero", 0s, false, "0s"},
        SpanCase{"Negative", -5s, false, "0s"},
        SpanCase{"SecondsOnly", 45s, false, "45s"},
        SpanCase{"MinuteAndSecond", 61s, false, "1m 1s"},
        SpanCase{"DayAndHour", 2 * 24h + 5h + 7min, false, "2d 5h"},
        SpanCase{"ZeroHourEndsTheText", 2 * 24h + 7min, false, "2d"},
        SpanCase{"HourAndMinute", 3h + 7min + 9s, false, "3h 7m"},
        SpanCase{"ZeroMinuteHidesSeconds", 3h + 59s, false, "3h"},
        SpanCase{"IgnoredDaysFoldIntoHours", 26h, true, "26h"},
        SpanCase{"IgnoredDaysWithMinutes", 26h + 30min, true, "26h 30m"},
        SpanCase{"DaysCounted", 26h, false, "1d 2h"}),
    CaseName());

class LocalizedTextTest : public LocalizationTest
{
protected:
    template <class TLocalizedText>
    TLocalizedText& MakeText(LocalizedTextType type, const char* staticKey = "")
    {
        Node& node = m_app.Root().CreateChild("Label");
        // The label is added before the localized component, because a static text writes into it
        // as soon as it is added.
        label = &node.AddComponent<Text>();
        return node.AddComponent<TLocalizedText>(type, staticKey);
    }

    // Null until MakeText runs, then the label of the latest call. The fixture does not own it.
    Text* label = nullptr;
};

TEST_F(LocalizedTextTest, AStaticTextShowsItsKeyAtOnceAndRefusesANewOne)
{
    auto& text = MakeText<LocalizedUIText>(LocalizedTextType::Static, "greeting");
    EXPECT_EQ(label->Value, "Hello");

    // If this were accepted, the label would read "Level 3". The refusal must leave both key and
    // label as they were.
    text.Set("level", {3});
    EXPECT_EQ(text.Key(), "greeting");
    EXPECT_EQ(label->Value, "Hello");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot be changed"));
}

TEST_F(LocalizedTextTest, ADynamicTextShowsWhatCodeSetsAndRefreshesAtEveryEnabling)
{
    auto& text = MakeText<LocalizedUIText>(LocalizedTextType::Dynamic);
    EXPECT_EQ(label->Value, "") << "no key, nothing to show";

    text.Set("level", {3});
    EXPECT_EQ(label->Value, "Level 3");

    // The node is inactive while the catalogue changes, so only the enabling afterwards can bring
    // the new text. "Stage 3" then shows that the component kept its key and its argument 3 and
    // looked the text up again.
    text.GetNode().SetActive(false);
    SetRemote(true, {{"level", "Stage {0}"}});
    text.GetNode().SetActive(true);
    EXPECT_EQ(label->Value, "Stage 3");
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

TEST_F(LocalizedTextTest, ARichTextFindsItsTextAtTheFirstRefreshSoTheTextMayComeLater)
{
    Node& node = m_app.Root().CreateChild("Rich");
    // The reverse of the order in MakeText: the localized component comes first and finds no label
    // yet. Set causes the first refresh, by which time the label exists.
    auto& text = node.AddComponent<LocalizedRichText>(LocalizedTextType::Dynamic);
    Text& rich = node.AddComponent<Text>();
    text.Set("score", {std::string("Best"), 900});
    EXPECT_EQ(rich.Value, "Best: 900 points");
}

TEST(ShippedTexts, EveryKeyIsUniqueAndTheTimerSuffixesAreThere)
{
    HeadlessApp app;
    LogCapture capture;
    testing::LocalizedRegistry services(app.Root(), testing::ShippedTexts());
    EXPECT_FALSE(services.Config.localizationConfig.Items().empty());
    // These lookups also build the table, and building it is what reports duplicates. Without at
    // least one of them the error count below would say nothing about unique keys.
    for (const char* key : {TimeExt::DAY_KEY, TimeExt::HOUR_KEY, TimeExt::MINUTE_KEY, TimeExt::SECOND_KEY})
        EXPECT_NE(StringExtensions::Translate(key), "") << key;
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u) << "no duplicated or missing key";
}

} // namespace
} // namespace bw
