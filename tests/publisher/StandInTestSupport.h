#pragma once

#include "engine/Time.h"
#include "platform/headless/HeadlessApp.h"
#include "publisher/TrackingLog.h"
#include "publisher/VormelStandIn.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bw::testing {

// A folder of its own under the system's temporary folder, removed with everything in it.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "blockwise-publisher-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("Could not create a temporary folder");
        m_path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    std::filesystem::path Write(std::string_view name, std::string_view content) const
    {
        const std::filesystem::path file = m_path / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << content;
        return file;
    }

private:
    std::filesystem::path m_path;
};

// A fresh engine on a manual clock and a fresh stand-in keeping its files in a temporary folder.
class StandInTest : public ::testing::Test
{
protected:
    StandInTest() { StartStandIn(); }
    ~StandInTest() override
    {
        VormelStandIn::Configure({});
        Time::SetLocalClock({});
    }

    // Replaces the stand-in, as a new launch of the game does; the files in the folder stay.
    void StartStandIn(std::optional<std::filesystem::path> remoteConfig = std::nullopt,
        double initializationSeconds = VormelStandIn::DEFAULT_INITIALIZATION_SECONDS)
    {
        VormelStandIn::Configure({.DataDirectory = m_folder.Path(),
            .RemoteConfigFile = std::move(remoteConfig),
            .InitializationSeconds = initializationSeconds});
    }

    std::vector<std::string> TrackedText() const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_folder.Path() / TrackingLog::FILE_NAME);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::vector<nlohmann::json> TrackedLines() const
    {
        std::vector<nlohmann::json> lines;
        for (const std::string& text : TrackedText())
            lines.push_back(nlohmann::json::parse(text));
        return lines;
    }

    TemporaryFolder m_folder;
    HeadlessApp m_app;
};

} // namespace bw::testing
