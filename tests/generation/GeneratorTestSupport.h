#pragma once

#include "board/FieldState.h"
#include "engine/Random.h"
#include "generation/BaseGenerator.h"
#include "generation/GeneratorClock.h"
#include "persistence/SaveData.h"
#include "persistence/UserData.h"
#include "services/ConfigJson.h"
#include "services/GameConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bw {

// The cells as the rows see them, then the column masks, so that a failed comparison shows where fields differ.
inline void PrintTo(const FieldState& field, std::ostream* out)
{
    for (int y = 0; y < field.SizeY(); ++y)
    {
        *out << '\n';
        for (int x = 0; x < field.SizeX(); ++x)
            *out << (field.IsCellEmpty(x, y) ? '.' : '#');
    }
    *out << "\ncolumns:";
    for (const std::int32_t column : field.VerticalLines())
        *out << ' ' << column;
}

} // namespace bw

namespace bw::testing {

inline std::filesystem::path ShippedAssets()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

inline nlohmann::json ShippedJson(const std::string& fileName)
{
    std::ifstream in(ShippedAssets() / "config" / fileName);
    return nlohmann::json::parse(in);
}

// A figure list of the design data: [{"id": 2}, {"id": 5}].
inline nlohmann::json FigureList(const std::vector<int>& ids)
{
    nlohmann::json list = nlohmann::json::array();
    for (int id : ids)
        list.push_back({{"id", id}});
    return list;
}

inline std::vector<int> IdsOf(const GeneratedFigures& figures)
{
    std::vector<int> ids;
    for (const FigureConfig* figure : figures)
        ids.push_back(figure != nullptr ? figure->ID : 0);
    return ids;
}

// The generator clock standing still for a number of reads, then jumping far past any budget. A generator reads it
// once when it starts a request and once at each check of its budget.
class ExpiringClock
{
public:
    static constexpr double EXPIRED = 1.0e9;

    explicit ExpiringClock(std::size_t readsBeforeExpiry = std::numeric_limits<std::size_t>::max())
        : m_readsBeforeExpiry(readsBeforeExpiry)
    {
        GeneratorClock::SetSource([this] { return ++m_reads > m_readsBeforeExpiry ? EXPIRED : 0.0; });
    }
    ~ExpiringClock() { GeneratorClock::SetSource({}); }
    ExpiringClock(const ExpiringClock&) = delete;
    ExpiringClock& operator=(const ExpiringClock&) = delete;

    // A clock that lets the request start and then pass this many checks of its budget.
    static std::size_t AfterChecks(std::size_t checks) { return 1 + checks; }

    std::size_t Reads() const { return m_reads; }

private:
    std::size_t m_readsBeforeExpiry;
    std::size_t m_reads = 0;
};

// A generator whose diagnostic lines are kept.
template <class T>
class Observed final : public T
{
public:
    const std::vector<std::string>& Lines() const { return m_lines; }
    bool Said(std::string_view line) const
    {
        for (const std::string& said : m_lines)
            if (said == line)
                return true;
        return false;
    }

private:
    mutable std::vector<std::string> m_lines;

    void Log(std::string_view message) const override { m_lines.emplace_back(message); }
};

// A fallback that deals a fixed set and counts the requests it was given.
class FixedSetGenerator final : public BaseGenerator
{
public:
    explicit FixedSetGenerator(GeneratedFigures set) : m_set(std::move(set)) { SetName("FixedSet"); }

    BaseGenerator* Get(const UserData&, SaveData&, FieldState&, GeneratedFigures& listToFill, BaseGenerator*) override
    {
        ++requests;
        listToFill.insert(listToFill.end(), m_set.begin(), m_set.end());
        return this;
    }

    const GeneratedFigures& Set() const { return m_set; }
    int requests = 0;

private:
    GeneratedFigures m_set;
};

// The shipped catalogue in a root configuration of its own, under the default remote record (a 0.2 s budget), with
// the global random generator seeded. Without an engine the real time stands still, so no budget runs out unless a
// test puts in a clock of its own.
class GeneratorTest : public ::testing::Test
{
protected:
    static constexpr std::uint64_t SEED = 20240611u;

    GeneratorTest()
    {
        ReadValue(ShippedJson("FiguresConfig.json"), config.figuresConfig);
        Random::InitState(SEED);
    }

    const FigureConfig* Shape(int id) const { return config.figuresConfig.GetByID(id); }

    GeneratedFigures Shapes(std::initializer_list<int> ids) const
    {
        GeneratedFigures shapes;
        for (int id : ids)
            shapes.push_back(Shape(id));
        return shapes;
    }

    // '#' marks a filled cell; the rows are given from the top.
    FieldState Field(const std::vector<std::string>& rows) const
    {
        FieldState field(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
        for (std::size_t y = 0; y < rows.size(); ++y)
            for (std::size_t x = 0; x < rows[y].size(); ++x)
                if (rows[y][x] == '#')
                    field.PlaceFigureToBitmap(*Shape(5), static_cast<int>(x), static_cast<int>(y));
        return field;
    }

    // A generator of class T read from its fields and initialised with the configuration.
    template <class T>
    std::unique_ptr<Observed<T>> Make(const nlohmann::json& fields)
    {
        auto generator = std::make_unique<Observed<T>>();
        from_json(fields, static_cast<T&>(*generator));
        generator->SetName("Tested");
        generator->Initialize(config);
        return generator;
    }

    // The generator's answer to a request on the field, the set it dealt kept in dealt.
    BaseGenerator* Request(BaseGenerator& generator, FieldState& field, BaseGenerator* fallbackOverride = nullptr)
    {
        dealt.clear();
        return generator.Get(user, save, field, dealt, fallbackOverride);
    }

    std::vector<int> DealtIds() const { return IdsOf(dealt); }

    GameConfig config;
    UserData user;
    SaveData save{"EndlessModeSaveData"};
    GeneratedFigures dealt;
};

// Every row and every column has exactly one empty cell, and no two empty cells touch: any cell placed completes
// a line, and nothing larger than a cell fits.
inline const std::vector<std::string> ONE_GAP_PER_LINE = {
    ".#######",
    "###.####",
    "#####.##",
    "#######.",
    "#.######",
    "####.###",
    "##.#####",
    "######.#",
};

inline const std::vector<std::string> EMPTY_FIELD(8, "........");

} // namespace bw::testing
