/*
 * Gives fuzz targets their common tools: a check that aborts, conversion of input bytes to text, a
 * scratch folder and a test for logged errors. A target writes its input under Scratch() when the
 * code reads files, runs that code under a LogCapture, and states what must hold with
 * BW_FUZZ_CHECK. The scratch folder is shared by all inputs of a process, so a target has to
 * restore or empty it itself, or one input can affect the next.
 */
#pragma once

#include "engine/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace bw::fuzz {

// A broken promise of the code under test: printed, then abort() so that libFuzzer keeps the input.
#define BW_FUZZ_CHECK(condition, message)                                                                    \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
        {                                                                                                    \
            std::fprintf(stderr, "fuzz check failed: %s (%s) at %s:%d\n", message, #condition, __FILE__,      \
                __LINE__);                                                                                   \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

inline std::string AsText(const std::uint8_t* data, std::size_t size)
{
    // The length is passed explicitly, so zero bytes inside the input are kept and no terminator
    // is needed.
    return std::string(reinterpret_cast<const char*>(data), size);
}

// One scratch folder per process, under TMPDIR, removed at exit.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "blockwise-fuzz-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // string then holds the real folder name.
        if (mkdtemp(pattern.data()) == nullptr)
        {
            std::perror("mkdtemp");
            std::abort();
        }
        m_path = pattern;
    }
    ~ScratchFolder()
    {
        // The overload with an error code keeps a failed removal from throwing out of a
        // destructor. abort() skips this destructor, so the folder remains after a failed check.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would be a second owner, and the first one destroyed would delete the folder under
    // the other.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    // The name may include subfolders, which are created, but must be relative: joining an
    // absolute path would discard the scratch folder. An existing file is replaced.
    std::filesystem::path Write(const std::filesystem::path& name, std::string_view bytes) const
    {
        const std::filesystem::path file = m_path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    // Removes everything inside, keeping the folder.
    void Empty() const
    {
        // Unlike the destructor, this uses the throwing calls, so a failed removal does not pass
        // unnoticed.
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            std::filesystem::remove_all(entry.path());
    }

private:
    std::filesystem::path m_path;
};

inline ScratchFolder& Scratch()
{
    // Created on the first call, so a target that never asks for it leaves no folder on disk.
    static ScratchFolder s_folder;
    return s_folder;
}

// The logged errors of one input; the console stays quiet so that the fuzzer's own output stays readable.
inline bool LoggedError(const LogCapture& capture)
{
    return capture.Count(LogLevel::Error) > 0;
}

} // namespace bw::fuzz
