/*
 * Checks that saved values come back exactly, or that unusable input is refused or set aside with
 * a logged error, for two key-value stores and the atomic file writing below them. Typed tests run
 * the same checks on both stores, and the others aim at one store or at the file layer. Each test
 * works in a temporary folder of its own. The usual course is to change a store, open a new
 * instance on the same folder and compare, so values held only in memory cannot pass. Log captures
 * show whether errors were reported.
 */
#include "engine/AtomicFile.h"
#include "engine/BackgroundFileWriter.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/SecureStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <bit>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Stored = std::variant<int, float, std::string>;

// Defaults no test value uses, so a getter falling back to its default is unmistakable.
constexpr int INT_SENTINEL = -424242;
constexpr float FLOAT_SENTINEL = -4.25e7f;
constexpr const char* STRING_SENTINEL = "<default>";

// Writes the file directly, so tests can plant content that the stores would not produce. A failed
// ASSERT only leaves this helper: the calling test is marked as failed but carries on.
void WriteBytes(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::string ReadBytes(const fs::path& path)
{
    // Opening at the end makes tellg give the size. It is -1 for a file that cannot be opened and
    // 0 for an empty one, and both return empty text, so callers cannot tell those two apart here.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    if (size <= 0)
        return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    return bytes;
}

// Directory order is unspecified; the set sorts the names, so two listings can be compared
// directly.
std::set<std::string> NamesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The result keeps the sorted order of NamesIn, which callers need when they compare two listings
// with set_difference.
std::vector<fs::path> KeptAsideCopies(const fs::path& folder, const std::string& fileName)
{
    std::vector<fs::path> copies;
    for (const std::string& name : NamesIn(folder))
        if (name.starts_with(fileName + ".corrupt-"))
            copies.push_back(folder / name);
    return copies;
}

// The fields have fixed width and run from year to second, so comparing two stamps as text also
// compares them in time.
std::string UtcStampNow()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    return std::string(text.data(), std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &utc));
}

template <class Store>
void Put(Store& store, const std::string& key, const Stored& value)
{
    // The variant holds one of three types, so once int and float are ruled out the value must be
    // a string.
    if (const int* number = std::get_if<int>(&value))
        store.SetInt(key, *number);
    else if (const float* real = std::get_if<float>(&value))
        store.SetFloat(key, *real);
    else
        store.SetString(key, std::get<std::string>(value));
}

// The getter of the value's own type returns it; the other two, holding another type, return their defaults.
template <class Store>
void ExpectHolds(const Store& store, const std::string& key, const Stored& expected)
{
    SCOPED_TRACE("key '" + key + "'");
    EXPECT_TRUE(store.HasKey(key));
    const int* number = std::get_if<int>(&expected);
    const float* real = std::get_if<float>(&expected);
    const std::string* text = std::get_if<std::string>(&expected);
    // No conversion is allowed between types: for a stored 2.0f, GetInt has to return the sentinel
    // and not 2.
    EXPECT_EQ(store.GetInt(key, INT_SENTINEL), number != nullptr ? *number : INT_SENTINEL);
    // Bitwise, so -0.0 and the smallest denormal have to survive exactly.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(key, FLOAT_SENTINEL)),
        std::bit_cast<std::uint32_t>(real != nullptr ? *real : FLOAT_SENTINEL));
    EXPECT_EQ(store.GetString(key, STRING_SENTINEL), text != nullptr ? *text : STRING_SENTINEL);
}

// HasKey and the three getters must agree, so a key that is only partly gone, or still readable as
// another type, is caught.
template <class Store>
void ExpectMissing(const Store& store, const std::string& key)
{
    SCOPED_TRACE("key '" + key + "'");
    EXPECT_FALSE(store.HasKey(key));
    EXPECT_EQ(store.GetInt(key, INT_SENTINEL), INT_SENTINEL);
    EXPECT_EQ(store.GetFloat(key, FLOAT_SENTINEL), FLOAT_SENTINEL);
    EXPECT_EQ(store.GetString(key, STRING_SENTINEL), STRING_SENTINEL);
}

// Gives each test an empty folder of its own and removes it afterwards, so files from one test
// cannot affect another.
class StoreFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters inside this buffer, so the text has to be
        // writable, and afterwards it holds the name of the created folder.
        std::string pattern = (fs::temp_directory_path() / "blockwise-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }

    void TearDown() override
    {
        // With an error code, a failed removal is ignored here instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }

    fs::path m_folder;
};

// Adapts one store to the typed tests, which use only the store type, the two names and Open.
// Another store could be tested by adding a struct with the same members.
struct PreferenceKind
{
    using Store = bw::PreferenceStore;
    static constexpr const char* NAME = "PreferenceStore";
    static constexpr const char* FILE_NAME = "prefs.json";
    static Store Open(const fs::path& folder) { return Store(folder / FILE_NAME); }
};

struct SecureKind
{
    using Store = bw::SecureStore;
    static constexpr const char* NAME = "SecureStore";
    static constexpr const char* FILE_NAME = "secure.json";
    // This store takes a second path for its key file. Keeping it in the same folder means that
    // reopening the folder finds both the values and the key they were saved with.
    static Store Open(const fs::path& folder) { return Store(folder / FILE_NAME, folder / "secure.key"); }
};

// GoogleTest calls GetName for each type in the list to label its tests. The index is ignored
// because each kind has a name of its own.
class KindNames
{
public:
    template <class Kind>
    static std::string GetName(int)
    {
        return Kind::NAME;
    }
};

template <class Kind>
class StoreTest : public StoreFolder
{
};

using StoreKinds = ::testing::Types<PreferenceKind, SecureKind>;
TYPED_TEST_SUITE(StoreTest, StoreKinds, KindNames);

TYPED_TEST(StoreTest, EveryValueSurvivesAFreshInstanceWithItsType)
{
    // These are values a text format easily alters: 2.0f must not return as an int, and negative
    // zero must keep its sign. The text with a null inside needs its explicit length of 3, or it
    // would end after the first letter. The empty string is used as a key too.
    const std::vector<std::pair<std::string, Stored>> values = {
        {"zero", 0},
        {"negative", -1},
        {"int min", INT_MIN},
        {"int max", INT_MAX},
        {"tenth", 0.1f},
        {"whole float", 2.0f},
        {"negative zero", -0.0f},
        {"float max", std::numeric_limits<float>::max()},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"empty text", std::string()},
        {"escapes", std::string("quote \" back\\slash\nnew line\ttab")},
        {"unicode", std::string("\xc3\xbcnic\xc3\xb6" "de \xe2\x9c\x93")},
        {"embedded nul", std::string("a\0b", 3)},
        {"", std::string("empty key")},
        {"dots.and/slashes", 7},
    };

    bw::LogCapture capture;
    const fs::path file = this->m_folder / TypeParam::FILE_NAME;
    {
        auto store = TypeParam::Open(this->m_folder);
        EXPECT_TRUE(store.IsPersistent());
        // All keys are read before one is set, so the check below also shows that opening and
        // reading create no file.
        for (const auto& [key, value] : values)
            ExpectMissing(store, key);
        EXPECT_FALSE(fs::exists(file)) << "nothing to save yet";

        for (const auto& [key, value] : values)
            Put(store, key, value);
        for (const auto& [key, value] : values)
            ExpectHolds(store, key, value);
    }

    // The first store has gone out of scope, so these values can only come from the file.
    const auto reopened = TypeParam::Open(this->m_folder);
    for (const auto& [key, value] : values)
        ExpectHolds(reopened, key, value);

    // A store built without a path has no file, but must keep the same values and types.
    typename TypeParam::Store inMemory;
    EXPECT_FALSE(inMemory.IsPersistent());
    for (const auto& [key, value] : values)
        Put(inMemory, key, value);
    for (const auto& [key, value] : values)
        ExpectHolds(inMemory, key, value);

    // Opening with no file yet is a normal first start, and memory-only use is normal too, so
    // neither may log.
    EXPECT_EQ(capture.Count(bw::LogLevel::Error), 0u);
    EXPECT_EQ(capture.Count(bw::LogLevel::Warning), 0u);
}

TYPED_TEST(StoreTest, SetReplacesAnyTypeAndDeletesAreSaved)
{
    {
        auto store = TypeParam::Open(this->m_folder);
        store.SetInt("a", 1);
        // The key changes from int to string. ExpectHolds also checks that the old int can no
        // longer be read.
        store.SetString("a", "now text");
        ExpectHolds(store, "a", std::string("now text"));
        store.SetFloat("b", 2.5f);
        store.SetInt("c", 3);
        store.DeleteKey("a");
        // Deleting an absent key must leave the other entries as they are.
        store.DeleteKey("never set");
    }
    {
        auto store = TypeParam::Open(this->m_folder);
        ExpectMissing(store, "a");
        ExpectHolds(store, "b", 2.5f);
        ExpectHolds(store, "c", 3);
        store.DeleteAll();
        ExpectMissing(store, "b");
    }
    {
        auto store = TypeParam::Open(this->m_folder);
        ExpectMissing(store, "b");
        ExpectMissing(store, "c");
        // A set after DeleteAll shows that the emptied store still saves.
        store.SetInt("after reset", 4);
    }
    ExpectHolds(TypeParam::Open(this->m_folder), "after reset", 4);
}

// JSON cannot hold these; accepting them would make every later save of the store fail.
TYPED_TEST(StoreTest, RefusesValuesTheFileCannotHold)
{
    struct Case
    {
        const char* Name;
        std::function<void(typename TypeParam::Store&)> Set;
    };
    // Three cases try to overwrite the existing key, so the old value can be checked afterwards;
    // the fourth has an invalid key. The lambdas are generic because the store type differs
    // between the typed runs.
    const std::vector<Case> cases = {
        {"nan", [](auto& store) { store.SetFloat("kept", std::numeric_limits<float>::quiet_NaN()); }},
        {"infinity", [](auto& store) { store.SetFloat("kept", -std::numeric_limits<float>::infinity()); }},
        {"bad utf-8 value", [](auto& store) { store.SetString("kept", "\xff\xfe"); }},
        {"bad utf-8 key", [](auto& store) { store.SetInt("\xc3", 1); }},
    };

    auto store = TypeParam::Open(this->m_folder);
    store.SetString("kept", "original");
    for (const Case& refused : cases)
    {
        SCOPED_TRACE(refused.Name);
        bw::LogCapture capture;
        refused.Set(store);
        // A refusal logs exactly one error and leaves the earlier value in place.
        EXPECT_EQ(capture.Count(bw::LogLevel::Error), 1u);
        ExpectHolds(store, "kept", std::string("original"));
    }

    // A fresh capture, so it sees only what follows: the refused values must not make this later
    // save or the reopening fail.
    bw::LogCapture capture;
    store.SetInt("later", 5);
    const auto reopened = TypeParam::Open(this->m_folder);
    ExpectHolds(reopened, "kept", std::string("original"));
    ExpectHolds(reopened, "later", 5);
    EXPECT_EQ(capture.Count(bw::LogLevel::Error), 0u);
}

// The game hands its saves to a background writer: whatever the caller did last must be what the file holds
// once the writer has caught up, and a writer that ends writes what was still waiting.
TYPED_TEST(StoreTest, BackgroundWriterLeavesTheNewestValuesOnDisk)
{
    bw::LogCapture capture;
    {
        // Declared before the store, so it is destroyed after it. The store holds a pointer to the
        // writer, which therefore stays valid for the store's whole life.
        bw::BackgroundFileWriter writer;
        auto store = TypeParam::Open(this->m_folder);
        store.SetBackgroundWriter(&writer);
        // The same file is saved 200 times in quick succession. Whatever happens to the saves in
        // between, the file must end up with 199.
        for (int turn = 0; turn < 200; ++turn)
            store.SetInt("turn", turn);
        store.SetString("name", "kept");
        // Waits for the writer to catch up; without it the reopened store could read an older
        // file.
        writer.Flush();
        {
            const auto reopened = TypeParam::Open(this->m_folder);
            ExpectHolds(reopened, "turn", 199);
            ExpectHolds(reopened, "name", std::string("kept"));
        }
        // There is no Flush after these two changes, so they reach the disk only if the writer
        // finishes its waiting work when it is destroyed.
        store.DeleteKey("name");
        store.SetFloat("last", 1.5f);
    }
    const auto reopened = TypeParam::Open(this->m_folder);
    ExpectHolds(reopened, "turn", 199);
    ExpectMissing(reopened, "name");
    ExpectHolds(reopened, "last", 1.5f);
    // Writes go through temporary files with this marker in their names, and none may remain.
    for (const fs::directory_entry& entry : fs::directory_iterator(this->m_folder))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    EXPECT_EQ(capture.Count(bw::LogLevel::Error), 0u);
}

TEST_F(StoreFolder, BackgroundWriterReportsAFailedWriteAndGoesOnWithTheNext)
{
    bw::LogCapture capture(true);
    const fs::path kept = m_folder / "kept.json";
    {
        bw::BackgroundFileWriter writer;
        // The parent folder does not exist, so this write has to fail. The failure must be logged
        // once and must not hold up the write queued after it.
        writer.Write(m_folder / "no such folder" / "lost.json", "lost", bw::AtomicFile::DEFAULT_PERMISSIONS);
        writer.Write(kept, "first", bw::AtomicFile::PRIVATE_PERMISSIONS);
        writer.Flush();
        EXPECT_EQ(capture.Count(bw::LogLevel::Error), 1u);
        EXPECT_EQ(bw::AtomicFile::Read(kept), std::optional<std::string>("first"));
        // The mask keeps only the owner, group and other permission bits for the comparison.
        EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all, bw::AtomicFile::PRIVATE_PERMISSIONS);
        // Left without a Flush on purpose: the writer's destructor has to write it.
        writer.Write(kept, "second", bw::AtomicFile::PRIVATE_PERMISSIONS);
    }
    EXPECT_EQ(bw::AtomicFile::Read(kept), std::optional<std::string>("second"));
}

TYPED_TEST(StoreTest, UnusableFileIsKeptAsideAndTheStoreStartsEmpty)
{
    // Built from a real file of the store under test, cut in half, so it begins correctly and
    // breaks off in the middle. It is made in a subfolder to keep its files out of the folder the
    // cases use.
    std::string truncated;
    {
        const fs::path scratch = this->m_folder / "scratch";
        fs::create_directory(scratch);
        auto store = TypeParam::Open(scratch);
        store.SetInt("k", 1);
        store.SetString("name", "a value long enough to cut");
        const std::string whole = ReadBytes(scratch / TypeParam::FILE_NAME);
        truncated = whole.substr(0, whole.size() / 2);
    }
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"garbage", "this is not json \x01\x02"},
        {"empty", ""},
        {"array", "[1, 2, 3]"},
        {"bare string", "\"entries\""},
        {"entries not an object", R"({"format": 1, "entries": [1]})"},
        {"unknown format", R"({"format": 99, "entries": {}})"},
        {"truncated", truncated},
    };

    const fs::path file = this->m_folder / TypeParam::FILE_NAME;
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const auto& [name, content] = cases[i];
        SCOPED_TRACE(name);
        const std::vector<fs::path> before = KeptAsideCopies(this->m_folder, TypeParam::FILE_NAME);
        // Replaces the valid file left by the previous round, so each round adds exactly one copy:
        // after case i there are i + 1.
        WriteBytes(file, content);

        bw::LogCapture capture;
        auto store = TypeParam::Open(this->m_folder);
        EXPECT_TRUE(capture.Contains(bw::LogLevel::Error, file.string()));
        ExpectMissing(store, "k");

        // Every earlier copy is still there: a later one never replaces it, even within the same second.
        const std::vector<fs::path> after = KeptAsideCopies(this->m_folder, TypeParam::FILE_NAME);
        ASSERT_EQ(after.size(), i + 1);
        std::vector<fs::path> added;
        // Both lists are sorted, as set_difference requires. What remains is the copy made in this
        // round, which must hold the rejected bytes unchanged.
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(ReadBytes(added.front()), content);
        EXPECT_TRUE(capture.Contains(bw::LogLevel::Error, added.front().string()));

        // The store must be usable straight after the failure. This saves a valid file under the
        // original name, and the next opening must find the value and log nothing.
        store.SetInt("after", static_cast<int>(i));
        capture.Clear();
        ExpectHolds(TypeParam::Open(this->m_folder), "after", static_cast<int>(i));
        EXPECT_EQ(capture.Count(bw::LogLevel::Error), 0u);
    }
}

TEST_F(StoreFolder, PreferenceFileWithABadEntryIsKeptAsideWhole)
{
    // A valid entry stands beside each bad one, to show that one bad entry makes the whole file
    // unusable.
    const std::string good = R"("good": {"type": "int", "value": 1})";
    // The number 4294967296 is 2 to the power of 32, which would become 0 if cut to 32 bits, and
    // 1e300 is valid JSON but far above the largest float. Both must be rejected, not converted.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"int holding text", R"("k": {"type": "int", "value": "seven"})"},
        {"int out of range", R"("k": {"type": "int", "value": 4294967296})"},
        {"float out of range", R"("k": {"type": "float", "value": 1e300})"},
        {"string holding a number", R"("k": {"type": "string", "value": 3})"},
        {"unknown type", R"("k": {"type": "bool", "value": true})"},
        {"value missing", R"("k": {"type": "int"})"},
        {"entry not an object", R"("k": 3)"},
    };
    const fs::path file = m_folder / PreferenceKind::FILE_NAME;
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(cases[i].first);
        WriteBytes(file, R"({"format": 1, "entries": {)" + good + ", " + cases[i].second + "}}");

        bw::LogCapture capture;
        const auto store = PreferenceKind::Open(m_folder);
        EXPECT_EQ(capture.Count(bw::LogLevel::Error), 1u);
        ExpectMissing(store, "k");
        // Half a file is not loaded: saving it back would quietly lose the rest.
        ExpectMissing(store, "good");
        EXPECT_EQ(KeptAsideCopies(m_folder, PreferenceKind::FILE_NAME).size(), i + 1);
        // The bad file was moved, not copied, and the store has not saved since, so nothing stands
        // under the original name.
        EXPECT_FALSE(fs::exists(file));
    }
}

TEST_F(StoreFolder, KeepAsideRenamesByUtcTimeAndNeverReplacesACopy)
{
    const fs::path file = m_folder / "save.json";
    // The first group is the time stamp. The optional number after it tells copies from the same
    // second apart.
    const std::regex pattern(R"(save\.json\.corrupt-(\d{8}-\d{6})(-\d+)?)");
    std::set<fs::path> kept;
    // The rounds normally fall within the same second, so the stamp alone would give the same name
    // again.
    for (const char* content : {"first", "second", "third"})
    {
        SCOPED_TRACE(content);
        WriteBytes(file, content);
        bw::LogCapture capture;
        // The clock is read before and after the call, and the stamp in the name must lie between
        // the two, ends included. The test therefore still holds if the second changes in the
        // middle.
        const std::string earliest = UtcStampNow();
        const fs::path moved = bw::AtomicFile::KeepAside(file, "test reason");
        const std::string latest = UtcStampNow();

        std::smatch match;
        const std::string name = moved.filename().string();
        ASSERT_TRUE(std::regex_match(name, match, pattern)) << name;
        EXPECT_GE(match[1].str(), earliest);
        EXPECT_LE(match[1].str(), latest);
        EXPECT_EQ(moved.parent_path(), m_folder);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(ReadBytes(moved), content);
        EXPECT_TRUE(kept.insert(moved).second) << "reused " << moved;
        EXPECT_TRUE(capture.Contains(bw::LogLevel::Error, file.string()));
        EXPECT_TRUE(capture.Contains(bw::LogLevel::Error, moved.string()));
        EXPECT_TRUE(capture.Contains(bw::LogLevel::Error, "test reason"));
    }
    for (const fs::path& copy : kept)
        EXPECT_TRUE(fs::exists(copy)) << copy;

    bw::LogCapture capture;
    // With no file to move, the result is an empty path, and the failure is still logged.
    EXPECT_TRUE(bw::AtomicFile::KeepAside(m_folder / "absent.json", "nothing there").empty());
    EXPECT_TRUE(capture.Contains(bw::LogLevel::Error, "absent.json"));
}

// Adds nothing to the folder fixture; it gives these tests a suite name of their own.
class StoreAtomicWrite : public StoreFolder
{
};

TEST_F(StoreAtomicWrite, ReplacesTheWholeFileAndLeavesNothingBehind)
{
    const fs::path file = m_folder / "data.txt";
    // A long file is replaced by a five-byte one, so old bytes left behind the new text would
    // show. The second write also asks for different permissions, which must apply although the
    // file already exists.
    ASSERT_TRUE(bw::AtomicFile::Write(file, std::string(10000, 'x')));
    ASSERT_TRUE(bw::AtomicFile::Write(file, "short", bw::AtomicFile::PRIVATE_PERMISSIONS));
    EXPECT_EQ(bw::AtomicFile::Read(file), "short");
    EXPECT_EQ(NamesIn(m_folder), std::set<std::string>{"data.txt"});
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, bw::AtomicFile::PRIVATE_PERMISSIONS);

    bw::LogCapture capture;
    EXPECT_EQ(bw::AtomicFile::Read(m_folder / "absent.txt"), std::nullopt);
    EXPECT_EQ(capture.Count(bw::LogLevel::Error), 0u) << "a missing file is not an error";
}

// Turns write() into a failure part way through a file, the way a full disk does.
class FileSizeLimit
{
public:
    // Going over the size limit raises SIGXFSZ, which ends the process by default. With a handler
    // that does nothing, write() returns an error instead. The handler is installed before the
    // limit is lowered, so there is no moment when the default action could strike.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        struct sigaction ignore{};
        ignore.sa_handler = [](int) {};
        ::sigaction(SIGXFSZ, &ignore, &m_oldAction);
        // Only the soft limit is lowered. The hard limit keeps its old value, so the destructor
        // can raise the soft one again without special rights.
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Raises the limit before giving the signal its old action back, so a write in between cannot
    // end the process.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::sigaction(SIGXFSZ, &m_oldAction, nullptr);
    }
    // A copy would restore the old limit and handler a second time, and possibly too early.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    struct sigaction m_oldAction{};
};

TEST_F(StoreAtomicWrite, FailedWriteLeavesTheOldFileAndNoTemporary)
{
    struct Case
    {
        const char* Name;
        fs::path Target;
        std::function<bool(const fs::path&)> Write;
        // Checks what was at the target before the attempt, since each case starts from a
        // different state.
        std::function<void()> ExpectOldStateKept;
    };
    const fs::path occupied = m_folder / "occupied";
    const fs::path existing = m_folder / "existing.json";
    fs::create_directory(occupied);
    // Lets the test see that the folder standing at the target keeps its content.
    WriteBytes(occupied / "child", "child");
    WriteBytes(existing, "old content");

    const std::vector<Case> cases = {
        {"folder missing", m_folder / "missing" / "file.json",
            [](const fs::path& target) { return bw::AtomicFile::Write(target, "new"); },
            [&] { EXPECT_FALSE(fs::exists(m_folder / "missing")); }},
        {"target is a folder", occupied,
            [](const fs::path& target) { return bw::AtomicFile::Write(target, "new"); },
            [&] { EXPECT_EQ(ReadBytes(occupied / "child"), "child"); }},
        {"disk full mid-write", existing,
            [](const fs::path& target) {
                // Lives until the lambda returns, so only this write runs under the limit and the
                // checks after it do not. The text is 64 times the 4096 bytes allowed, so the
                // write fails part way through.
                const FileSizeLimit limit(4096);
                return bw::AtomicFile::Write(target, std::string(std::size_t{256} * 1024, 'n'));
            },
            [&] { EXPECT_EQ(ReadBytes(existing), "old content"); }},
    };

    // Taken once for all cases: a failed write may add no file, not even a temporary one, and may
    // remove none.
    const std::set<std::string> namesBefore = NamesIn(m_folder);
    for (const Case& failure : cases)
    {
        SCOPED_TRACE(failure.Name);
        bw::LogCapture capture;
        EXPECT_FALSE(failure.Write(failure.Target));
        EXPECT_TRUE(capture.Contains(bw::LogLevel::Error, failure.Target.string()));
        failure.ExpectOldStateKept();
        EXPECT_EQ(NamesIn(m_folder), namesBefore);
    }
}

TEST_F(StoreAtomicWrite, LeftoverTemporaryFilesDoNotAffectTheStore)
{
    {
        bw::PreferenceStore store(m_folder / "prefs.json");
        store.SetString("name", "ada");
    }
    const std::string whole = ReadBytes(m_folder / "prefs.json");
    // The first three names are this file's name plus a six-character ending, and must be cleared.
    // The fourth belongs to another file, and the fifth ends in seven characters, so both must
    // stay. The contents range from half a valid file to nothing, and none of it may be taken for
    // the saved values.
    WriteBytes(m_folder / ".prefs.json.tmp-AAAAAA", whole.substr(0, whole.size() / 2));
    WriteBytes(m_folder / ".prefs.json.tmp-BBBBBB", "garbage");
    WriteBytes(m_folder / ".prefs.json.tmp-CCCCCC", "");
    WriteBytes(m_folder / ".secure.json.tmp-DDDDDD", "another file's");
    WriteBytes(m_folder / ".prefs.json.tmp-notmine", "not a temporary of a write");

    bw::LogCapture capture;
    {
        bw::PreferenceStore store(m_folder / "prefs.json");
        ExpectHolds(store, "name", std::string("ada"));
        // Saves while the leftovers are around, so that writing is covered as well as reading.
        store.SetInt("level", 3);
    }
    bw::PreferenceStore reopened(m_folder / "prefs.json");
    ExpectHolds(reopened, "name", std::string("ada"));
    ExpectHolds(reopened, "level", 3);
    EXPECT_EQ(capture.Count(bw::LogLevel::Error), 0u);
    // A process killed mid-write leaves its temporary; the next owner of the file clears them, and only them.
    for (const char* name : {".prefs.json.tmp-AAAAAA", ".prefs.json.tmp-BBBBBB", ".prefs.json.tmp-CCCCCC"})
        EXPECT_FALSE(fs::exists(m_folder / name)) << name;
    EXPECT_TRUE(fs::exists(m_folder / ".secure.json.tmp-DDDDDD"));
    EXPECT_TRUE(fs::exists(m_folder / ".prefs.json.tmp-notmine"));
}

// Large, so a torn file would show as a cut-off value rather than just an unlucky parse.
std::string BigValue(int index)
{
    // The letter follows the index, so 0 gives 'a' and 27 gives 'b'. Two successive saves differ
    // in each filler byte, and a mixture of them would be noticed.
    const std::string filler(std::size_t{256} * 1024, static_cast<char>('a' + index % 26));
    return "value-" + std::to_string(index) + ":" + filler + ":end";
}

// Reads only the number at the front: in "value-12:..." the colon is at position 8, and the two
// characters from position 6 give 12. It does not show that the rest is complete, so the caller
// also compares the whole text.
std::optional<int> IndexOfBigValue(const std::string& value)
{
    if (!value.starts_with("value-"))
        return std::nullopt;
    const std::size_t colon = value.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    return std::atoi(value.substr(6, colon - 6).c_str());
}

// Reads the child's next "save finished" report from a non-blocking pipe, counting the empty polls spent
// waiting. Nullopt once the child is gone.
std::optional<int> NextReport(int pipeEnd, long& polls)
{
    int index = 0;
    while (true)
    {
        // One int is far below the size up to which pipe writes are atomic, so a report arrives
        // whole or not at all.
        const ssize_t got = ::read(pipeEnd, &index, sizeof(index));
        if (got == static_cast<ssize_t>(sizeof(index)))
            return index;
        // EAGAIN means that the child lives but has not reported yet. Once the writing end is
        // closed, read gives 0 instead, which falls through to nullopt.
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
        {
            ++polls;
            continue;
        }
        return std::nullopt;
    }
}

TEST_F(StoreAtomicWrite, StoreSurvivesItsProcessBeingKilledMidWrite)
{
    constexpr int ROUNDS = 16;
    constexpr int WRITES_PER_ROUND_LIMIT = 100000;
    const fs::path file = m_folder / "prefs.json";
    // A fixed seed repeats the random choices on each run, though the moment of the kill still
    // depends on scheduling.
    std::mt19937 random(20240611u);

    for (int round = 0; round < ROUNDS; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        // Each round has its own range of indexes, round 2 starting at 200000, so a value left by
        // an earlier round cannot pass for one of this round.
        const int firstIndex = round * WRITES_PER_ROUND_LIMIT;

        int pipeEnds[2] = {-1, -1};
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit or is killed. It must not return into the test framework,
        // where its copy of the fixture would delete the folder the parent still uses.
        if (child == 0)
        {
            ::close(pipeEnds[0]);
            bw::PreferenceStore store(file);
            for (int index = firstIndex; index < firstIndex + WRITES_PER_ROUND_LIMIT; ++index)
            {
                store.SetString("blob", BigValue(index));
                // Sent only after SetString has returned, so a reported index stands for a save
                // that has finished.
                if (::write(pipeEnds[1], &index, sizeof(index)) != static_cast<ssize_t>(sizeof(index)))
                    ::_exit(2);
            }
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        ::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);

        // Measure one save in polls, then kill at a random point within a later one, so that over the rounds
        // the kill lands in every phase: building the text, writing, syncing, renaming.
        long polls = 0;
        // The first report is left out of the measurement because it includes the child's start.
        // The parent has closed its own writing end by now; otherwise a dead child would look like
        // one that is still busy, and this would wait without end.
        std::optional<int> report = NextReport(pipeEnds[0], polls);
        int lastReported = report.value_or(-1);
        polls = 0;
        const int measuredSaves = std::uniform_int_distribution<int>(1, 3)(random);
        for (int save = 0; save < measuredSaves && report; ++save)
        {
            report = NextReport(pipeEnds[0], polls);
            lastReported = report.value_or(lastReported);
        }
        // If three saves took 900 polls, one takes 300 and the kill comes after 0 to 300 more. The
        // minimum of 1 keeps some variation when the reports were already waiting and no poll was
        // counted.
        const long pollsPerSave = std::max(1L, polls / measuredSaves);
        const long pollsBeforeKill = std::uniform_int_distribution<long>(0, pollsPerSave)(random);
        int index = 0;
        // Each turn makes one read, as NextReport does while waiting, so the polls here take about
        // as long as those measured. Reports that arrive meanwhile are noted.
        for (long poll = 0; poll < pollsBeforeKill && report; ++poll)
        {
            if (::read(pipeEnds[0], &index, sizeof(index)) == static_cast<ssize_t>(sizeof(index)))
                lastReported = index;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Data stays in the pipe after its writer has died. Reading the rest after waitpid picks
        // up saves reported just before the kill; otherwise lastReported could lag behind the file
        // by more than one.
        while (::read(pipeEnds[0], &index, sizeof(index)) == static_cast<ssize_t>(sizeof(index)))
            lastReported = index;
        ::close(pipeEnds[0]);

        ASSERT_TRUE(report.has_value()) << "child stopped early";
        // Confirms that the child was killed and had not already ended through _exit, which would
        // make the round meaningless.
        ASSERT_TRUE(WIFSIGNALED(status));

        bw::LogCapture capture;
        // Opened as after a normal restart: the interrupted save must leave a file that loads
        // without an error.
        const bw::PreferenceStore store(file);
        EXPECT_EQ(capture.Count(bw::LogLevel::Error), 0u);
        const std::string value = store.GetString("blob");
        const std::optional<int> found = IndexOfBigValue(value);
        ASSERT_TRUE(found.has_value()) << "torn value of " << value.size() << " bytes";
        // Either the last reported save, or the next one if it finished before the kill.
        EXPECT_TRUE(*found == lastReported || *found == lastReported + 1) << *found << " vs " << lastReported;
        // The index came from the first few bytes only. Comparing the full text shows that the
        // filler and the ending belong to the same save.
        EXPECT_EQ(value, BigValue(*found));
    }
}

// Starts each test with a saved secure store, and keeps the original bytes of the store and key
// files so that a case can be built from them or undone.
class StoreSecureTamper : public StoreFolder
{
protected:
    void SetUp() override
    {
        // The base must run first, because it creates the folder the store is opened in.
        StoreFolder::SetUp();
        {
            auto store = SecureKind::Open(m_folder);
            for (const auto& [key, value] : m_values)
                Put(store, key, value);
        }
        // Read after the store has gone out of scope, so the copies show the files as it left
        // them.
        m_pristineStore = ReadBytes(StoreFile());
        m_pristineKey = ReadBytes(KeyFile());
    }

    fs::path StoreFile() const { return m_folder / SecureKind::FILE_NAME; }
    fs::path KeyFile() const { return m_folder / "secure.key"; }

    // Passing an empty key expects all values to be present, because no entry in the list has an
    // empty name.
    void ExpectValuesExcept(const bw::SecureStore& store, const std::string& missingKey) const
    {
        for (const auto& [key, value] : m_values)
        {
            if (key == missingKey)
                ExpectMissing(store, key);
            else
                ExpectHolds(store, key, value);
        }
    }

    const std::vector<std::pair<std::string, Stored>> m_values = {
        {"coins", 120},
        {"gems", 7},
        {"ratio", 0.5f},
        {"name", std::string("ada")},
        // The bit pattern of 1.0f, so only the type tells this int from that float.
        {"bits", 1065353216},
    };
    std::string m_pristineStore;
    std::string m_pristineKey;
};

TEST_F(StoreSecureTamper, EditedEntryReadsAsMissingAndStaysInTheFileUntilSetAgain)
{
    struct Case
    {
        const char* Name;
        std::string Key;
        std::function<void(Json& entries)> Edit;
    };
    // The copied entry brings along the mac that fits gems, so it is rejected only if the key name
    // is part of what the mac covers. The bits case keeps the same 32 bits under another type, so
    // the type has to be covered as well.
    const std::vector<Case> cases = {
        {"int changed", "coins", [](Json& entries) { entries["coins"]["value"] = 999999; }},
        {"int changed by one", "gems", [](Json& entries) { entries["gems"]["value"] = 8; }},
        {"float changed", "ratio", [](Json& entries) { entries["ratio"]["value"] = 0.75; }},
        {"string changed", "name", [](Json& entries) { entries["name"]["value"] = "eve"; }},
        {"type changed", "coins", [](Json& entries) { entries["coins"]["type"] = "float"; }},
        {"type changed, same bits", "bits",
            [](Json& entries) {
                entries["bits"]["type"] = "float";
                entries["bits"]["value"] = 1.0;
            }},
        {"copied from another key", "coins", [](Json& entries) { entries["coins"] = entries["gems"]; }},
        {"mac altered", "gems",
            [](Json& entries) {
                std::string mac = entries["gems"]["mac"];
                // Picks a digit that differs from the present one, so the mac is sure to change.
                mac[0] = mac[0] == '0' ? '1' : '0';
                entries["gems"]["mac"] = mac;
            }},
        {"mac removed", "name", [](Json& entries) { entries["name"].erase("mac"); }},
        {"entry not an object", "ratio", [](Json& entries) { entries["ratio"] = 0.5; }},
    };

    for (const Case& tamper : cases)
    {
        SCOPED_TRACE(tamper.Name);
        // Parsed anew from the original bytes, so the edits do not add up from case to case.
        Json root = Json::parse(m_pristineStore);
        tamper.Edit(root["entries"]);
        const Json tamperedEntry = root["entries"][tamper.Key];
        WriteBytes(StoreFile(), root.dump());

        {
            bw::LogCapture capture;
            auto store = SecureKind::Open(m_folder);
            // Exactly one error, naming the edited key: the other entries must still pass their
            // checks and read normally.
            EXPECT_EQ(capture.Count(bw::LogLevel::Error), 1u);
            EXPECT_TRUE(capture.Contains(bw::LogLevel::Error, tamper.Key));
            ExpectValuesExcept(store, tamper.Key);

            // Saving other changes, or deleting, leaves the evidence in place.
            store.SetInt("unrelated", 1);
            store.DeleteKey(tamper.Key);
            store.DeleteAll();
        }
        // Compared as parsed JSON, because saving may lay the text out differently. The edited
        // entry has to outlive a set, its own deletion and DeleteAll.
        EXPECT_EQ(Json::parse(ReadBytes(StoreFile()))["entries"][tamper.Key], tamperedEntry);

        {
            bw::LogCapture capture;
            auto store = SecureKind::Open(m_folder);
            ExpectMissing(store, tamper.Key);
            // Setting the key is what finally replaces the edited entry; the opening after it must
            // then log nothing.
            store.SetInt(tamper.Key, 5);
        }
        bw::LogCapture capture;
        ExpectHolds(SecureKind::Open(m_folder), tamper.Key, 5);
        EXPECT_EQ(capture.Count(bw::LogLevel::Error), 0u);
    }
}

TEST_F(StoreSecureTamper, AnotherInstallationsKeyFailsEveryValueWithoutLosingAny)
{
    const fs::path elsewhere = m_folder / "elsewhere";
    fs::create_directory(elsewhere);
    // Opening a store in another folder and saving there is a simple way to get a well-formed key
    // that differs from this store's own.
    SecureKind::Open(elsewhere).SetInt("coins", 120);
    WriteBytes(KeyFile(), ReadBytes(elsewhere / "secure.key"));

    {
        bw::LogCapture capture;
        const auto store = SecureKind::Open(m_folder);
        // Each value fails by itself and is logged by itself, so there are as many errors as
        // values.
        EXPECT_EQ(capture.Count(bw::LogLevel::Error), m_values.size());
        for (const auto& [key, value] : m_values)
        {
            ExpectMissing(store, key);
            EXPECT_TRUE(capture.Contains(bw::LogLevel::Error, key));
        }
    }
    // Opening with the wrong key must not rewrite the store. That is why putting the right key
    // back makes all the values readable again.
    EXPECT_EQ(ReadBytes(StoreFile()), m_pristineStore);

    WriteBytes(KeyFile(), m_pristineKey);
    ExpectValuesExcept(SecureKind::Open(m_folder), "");
}

TEST_F(StoreSecureTamper, UnusableKeyFileIsKeptAsideAndReplacedByAPrivateNewKey)
{
    // The key file created during SetUp must be private already, not only the replacements made
    // below.
    EXPECT_EQ(fs::status(KeyFile()).permissions() & fs::perms::all, bw::AtomicFile::PRIVATE_PERMISSIONS);
    // A key file holds 64 lowercase hex digits and a newline, 65 bytes in all.
    const std::regex keyText("[0-9a-f]{64}\n");

    // The short key has 62 digits and the long one 66, both even numbers, so they still form whole
    // bytes and only the length is wrong. The last case has the right length but uses a letter
    // that is not a hex digit.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"garbage", "not a key at all"},
        {"empty", ""},
        {"too short", m_pristineKey.substr(0, 62) + "\n"},
        {"too long", m_pristineKey.substr(0, 64) + "00\n"},
        {"not hex", std::string(64, 'z') + "\n"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const std::string& badKey = cases[i].second;
        SCOPED_TRACE(cases[i].first);
        WriteBytes(KeyFile(), badKey);
        {
            bw::LogCapture capture;
            const auto store = SecureKind::Open(m_folder);
            EXPECT_TRUE(capture.Contains(bw::LogLevel::Error, KeyFile().string()));
            for (const auto& [key, value] : m_values)
                ExpectMissing(store, key);
        }
        const std::vector<fs::path> kept = KeptAsideCopies(m_folder, "secure.key");
        ASSERT_EQ(kept.size(), i + 1);
        // Searches all copies, because their names sort by stamp and suffix and the newest need
        // not come last.
        EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [&](const fs::path& copy) {
            return ReadBytes(copy) == badKey;
        }));

        const std::string newKey = ReadBytes(KeyFile());
        EXPECT_TRUE(std::regex_match(newKey, keyText)) << newKey;
        // A new key cannot verify the old values, which is why they were missing above. The store
        // file itself must remain byte for byte the same.
        EXPECT_NE(newKey, m_pristineKey);
        EXPECT_EQ(fs::status(KeyFile()).permissions() & fs::perms::all, bw::AtomicFile::PRIVATE_PERMISSIONS);
        EXPECT_EQ(ReadBytes(StoreFile()), m_pristineStore);

        // The old values were only unreadable, never gone.
        WriteBytes(KeyFile(), m_pristineKey);
        ExpectValuesExcept(SecureKind::Open(m_folder), "");
    }
}

} // namespace
