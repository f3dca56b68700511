#pragma once

#include "persistence/SaveData.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bw {

class FiguresConfig;
class UserData;

// Reads every record of a data folder with the game's own readers and judges whether a game could resume from
// them: each store and the tracking log parse, the user record and both mode records read back, and the classic
// and quest games in progress are whole (field, tray and score consistent with each other). Can also compare what
// a resumed game showed (a state dump of the game) with the classic record it resumed from. Collects problems;
// never throws.
class RecordsCheck
{
public:
    RecordsCheck(std::filesystem::path dataDirectory, const FiguresConfig& figures);
    ~RecordsCheck();
    RecordsCheck(const RecordsCheck&) = delete;
    RecordsCheck& operator=(const RecordsCheck&) = delete;

    void CheckStores();
    // The best classic score must not have gone down below `previousBest`.
    void CheckBestScore(int previousBest);
    // `dumpText` is what the game wrote to its state dump after resuming from these records.
    void CompareWithResumed(const std::string& dumpText);

    const std::vector<std::string>& Problems() const { return m_problems; }
    // One line: {"ok":..,"best":..,"classic":{..},"quest":{..},"problems":[..]}.
    std::string Summary() const;

private:
    void Problem(std::string text);
    void CheckFolder();
    // Every line of the tracking log is one whole JSON record.
    void CheckTrackingLog();
    std::optional<nlohmann::json> ParseStoreFile(const std::filesystem::path& file);
    void ReadUserRecord(const std::string& text, const std::string& copyText);
    std::optional<SaveData> ReadModeRecord(const std::string& key, const std::string& text);
    void CheckGame(const std::string& name, const SaveData& record, bool classic);
    void CheckTray(const std::string& name, const SaveData& record);
    void CheckFullLines(const std::string& name, const SaveData& record);
    void CompareClassicGame(const nlohmann::json& shown);

    std::filesystem::path m_dataDirectory;
    const FiguresConfig* m_figures;
    std::unique_ptr<UserData> m_user;
    std::optional<SaveData> m_classic;
    std::optional<SaveData> m_quest;
    nlohmann::json m_summary = nlohmann::json::object();
    std::vector<std::string> m_problems;
};

} // namespace bw
