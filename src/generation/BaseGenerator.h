#pragma once

#include "board/FigureConfig.h"
#include "board/PredefinedFigure.h"

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bw {

class FieldState;
class GameConfig;
class SaveData;
class UserData;

// A generated set in tray order. An empty entry is a slot that the generator could not fill.
using GeneratedFigures = std::vector<const FigureConfig*>;

// A full set of three figures of one shape.
bool IsThreeOfOneShape(const GeneratedFigures& figures);

// The base of every generator asset of the generation flows: the request contract, the time budget of a request
// and the diagnostic hook.
class BaseGenerator
{
public:
    // The figures of a full tray.
    static constexpr std::size_t SET_SIZE = 3;

    virtual ~BaseGenerator() = default;

    // Run once when the configuration starts; generators resolve shapes and their time budget through it.
    virtual void Initialize(::bw::GameConfig& gameConfig) { m_gameConfig = &gameConfig; }

    // Appends the next set to listToFill, which arrives empty: three figures in tray order. fieldState is the
    // request's scratch copy of the live field; the generator may try placements on it but leaves it as it was
    // given. fallbackOverride, when not null, replaces the generator's own fallback where the generator says so.
    // Returns the generator whose rule produced the set: this one, or the fallback it gave the request to.
    virtual BaseGenerator* Get(const UserData& userData, SaveData& saveData, FieldState& fieldState,
        GeneratedFigures& listToFill, BaseGenerator* fallbackOverride) = 0;

    // The asset's name: the name its fallback links use in the design data.
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

protected:
    // Raised by CheckTimeout once the request's budget is spent; each generator catches its own.
    class Timeout final : public std::exception
    {
    public:
        const char* what() const noexcept override { return "the generator's time budget is spent"; }
    };

    ::bw::GameConfig* GameConfig() const { return m_gameConfig; }

    // Starts the time budget of a request.
    void Started();
    // Throws Timeout once GeneratorTimeout seconds of real time have passed since Started.
    void CheckTimeout() const;

    // Told the outcome of each request ("timeout", "success with first list", ...); writes nothing itself.
    virtual void Log(std::string_view message) const;

    // The shapes named, in order; an identifier missing from the catalogue is left out with an error line.
    std::vector<const FigureConfig*> Resolve(const std::vector<PredefinedFigure>& figures) const;
    // None, with an error line, for an identifier missing from the catalogue.
    const FigureConfig* Resolve(const PredefinedFigure& figure) const;
    // The fallback link of this generator, which the design data must have set.
    BaseGenerator& Fallback(BaseGenerator* link) const;

private:
    ::bw::GameConfig* m_gameConfig = nullptr;
    double m_startedAt = 0.0;
    std::string m_name;

    const ::bw::GameConfig& RequireConfig() const;
};

} // namespace bw
