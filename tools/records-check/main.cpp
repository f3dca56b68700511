// blockwise-records-check: reads the records of a data folder with the game's own readers and says whether a game
// could resume from them. Prints one JSON line and exits 1 when anything is wrong, 2 on a bad command line.
//
//   blockwise-records-check --data DIR [--best-at-least N] [--resumed STATE_DUMP]
//
// --best-at-least fails when the stored best classic score is below N; --resumed compares what the game showed
// after a restart on DIR (the file the game writes when BLOCKWISE_STATE_DUMP names it) with the records of DIR.

#include "RecordsCheck.h"

#include "board/FiguresConfig.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

struct Options
{
    std::filesystem::path Data;
    int BestAtLeast = 0;
    std::optional<std::filesystem::path> Resumed;
    bool Valid = true;
};

Options Parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--data" && hasValue)
        {
            options.Data = argv[++i];
        }
        else if (argument == "--best-at-least" && hasValue)
        {
            const std::string_view text = argv[++i];
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), options.BestAtLeast);
            options.Valid = options.Valid && error == std::errc() && end == text.data() + text.size();
        }
        else if (argument == "--resumed" && hasValue)
        {
            options.Resumed = std::filesystem::path(argv[++i]);
        }
        else
        {
            options.Valid = false;
        }
    }
    options.Valid = options.Valid && !options.Data.empty();
    return options;
}

std::filesystem::path AssetsDirectory()
{
    if (const char* overridden = std::getenv("BLOCKWISE_ASSETS_DIR"))
        return overridden;
    return BLOCKWISE_ASSETS_DIR;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = Parse(argc, argv);
    if (!options.Valid)
    {
        std::fputs("usage: blockwise-records-check --data DIR [--best-at-least N] [--resumed STATE_DUMP]\n", stderr);
        return 2;
    }
    std::unique_ptr<bw::GameConfig> config = bw::ConfigLoader::Load(AssetsDirectory());
    if (!config)
    {
        bw::Log::Error("The records cannot be judged without the game's configuration");
        return 2;
    }
    bw::RecordsCheck check(options.Data, config->figuresConfig);
    check.CheckStores();
    check.CheckBestScore(options.BestAtLeast);
    if (options.Resumed)
    {
        const std::optional<std::string> dump = bw::AtomicFile::Read(*options.Resumed);
        check.CompareWithResumed(dump.value_or(""));
    }
    std::puts(check.Summary().c_str());
    return check.Problems().empty() ? 0 : 1;
}
