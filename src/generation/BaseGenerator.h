#pragma once

namespace bw {

class GameConfig;

// The base of every generator asset of the generation flows.
class BaseGenerator
{
public:
    virtual ~BaseGenerator() = default;

    // Run once when the configuration starts; generators resolve shapes and their time budget through it.
    virtual void Initialize(::bw::GameConfig& gameConfig) { m_gameConfig = &gameConfig; }

protected:
    ::bw::GameConfig* GameConfig() const { return m_gameConfig; }

private:
    ::bw::GameConfig* m_gameConfig = nullptr;
};

} // namespace bw
