#include "platform/prefs/sqlite_backend.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "platform/core/log.hpp"
#include "platform/prefs/preferences.hpp"
#include "support/temp_dir.hpp"

using Platform::LogLevel;
using Platform::PreferenceStore;
using Platform::SqlitePreferenceBackend;
using Platform::StorageError;
using ::testing::HasSubstr;
using TestSupport::ReadBytes;
using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

// Runs SQL on a file with a connection of its own.
void RawSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

std::string RawQuery(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    std::string result;
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "NULL";
            return 0;
        },
        &result, nullptr);
    sqlite3_close(db);
    return result;
}

// The bytes of a file, or the names in a directory.
std::string Snapshot(const std::string& path) {
    if (!std::filesystem::is_directory(path)) return ReadBytes(path);
    std::string names = "directory:";
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names += entry.path().filename().string() + ";";
    return names;
}

TEST(SqlitePreferences, ValuesSurviveReopening) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    const std::string binary("\0\xff\xfe raw", 7);
    const std::string longText(100000, 'x');
    {
        auto s = PreferenceStore::OpenFile(path);
        s->SetInt("min", INT_MIN);
        s->SetInt("max", INT_MAX);
        s->SetInt("gun_isBuyed", 1);
        s->SetFloat("neg zero", -0.0f);
        s->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        s->SetFloat("huge", std::numeric_limits<float>::max());
        s->SetFloat("inf", -std::numeric_limits<float>::infinity());
        s->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        s->SetFloat("third", 1.0f / 3.0f);
        s->SetString("empty", "");
        s->SetString("binary", binary);
        s->SetString("long", longText);
        s->SetString("", "empty key");
        s->SetString(std::string("nul\0key", 7), "nul in key");
        s->SetString("ключ", "unicode key");
        s->SetInt("kind", 1);
        s->SetString("kind", "changed");
        s->SetInt("deleted", 1);
        s->EndFrame(0.0);
        s->DeleteKey("deleted");
    }  // the destructor saves the frame in progress
    auto s = PreferenceStore::OpenFile(path);
    EXPECT_EQ(s->GetInt("min"), INT_MIN);
    EXPECT_EQ(s->GetInt("max"), INT_MAX);
    EXPECT_EQ(s->GetInt("gun_isBuyed"), 1);
    EXPECT_TRUE(std::signbit(s->GetFloat("neg zero", 1.0f)));
    EXPECT_EQ(s->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(s->GetFloat("huge"), std::numeric_limits<float>::max());
    EXPECT_EQ(s->GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(s->GetFloat("nan")));
    EXPECT_EQ(s->GetFloat("third"), 1.0f / 3.0f);
    EXPECT_TRUE(s->HasKey("empty"));
    EXPECT_EQ(s->GetString("empty", "default"), "");
    EXPECT_EQ(s->GetString("binary"), binary);
    EXPECT_EQ(s->GetString("long"), longText);
    EXPECT_EQ(s->GetString(""), "empty key");
    EXPECT_EQ(s->GetString(std::string("nul\0key", 7)), "nul in key");
    EXPECT_FALSE(s->HasKey("nul")) << "keys are not cut at a zero byte";
    EXPECT_EQ(s->GetString("ключ"), "unicode key");
    EXPECT_EQ(s->GetInt("kind", -1), -1);
    EXPECT_EQ(s->GetString("kind"), "changed");
    EXPECT_FALSE(s->HasKey("deleted"));

    s->DeleteAll();
    s->SetInt("after", 2);
    s.reset();
    s = PreferenceStore::OpenFile(path);
    EXPECT_FALSE(s->HasKey("min"));
    EXPECT_FALSE(s->HasKey(""));
    EXPECT_EQ(s->GetInt("after"), 2);
}

TEST(SqlitePreferences, NewFileRecordsItsFormatAndUsesWal) {
    TempDir dir;
    for (const bool existsEmpty : {false, true}) {
        const std::string path = dir.File(existsEmpty ? "empty.db" : "new.db");
        if (existsEmpty) WriteBytes(path, "");
        auto s = PreferenceStore::OpenFile(path);
        s->SetInt("levelindex", 5);
        s->Flush(true);
        EXPECT_EQ(s->CommittedCount(), 1u);
        EXPECT_EQ(RawQuery(path, "PRAGMA user_version"),
                  std::to_string(SqlitePreferenceBackend::kFormatVersion));
        EXPECT_EQ(RawQuery(path, "PRAGMA application_id"),
                  std::to_string(SqlitePreferenceBackend::kApplicationId));
        EXPECT_EQ(RawQuery(path, "PRAGMA journal_mode"), "wal");
        EXPECT_EQ(RawQuery(path, "SELECT value FROM prefs WHERE key = 'levelindex'"), "5");
    }
}

TEST(SqlitePreferences, UnreadableFilesAreReportedWithTheirPathAndLeftUntouched) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* reason;
        bool needsNonRoot = false;
    };
    const Case cases[] = {
        {"random bytes",
         [](const std::string& path) {
             std::mt19937 random(1234);
             std::string bytes(8192, '\0');
             for (char& b : bytes) b = static_cast<char>(random());
             WriteBytes(path, bytes);
         },
         "file is not a database"},
        {"one byte", [](const std::string& path) { WriteBytes(path, "x"); }, "it is not a preference file"},
        {"another program's database",
         [](const std::string& path) { RawSql(path, "CREATE TABLE scores(name TEXT, points INTEGER)"); },
         "it is not a preference file"},
        {"newer format",
         [](const std::string& path) {
             PreferenceStore::OpenFile(path)->SetInt("coins", 3);
             RawSql(path,
                    "PRAGMA user_version = " + std::to_string(SqlitePreferenceBackend::kFormatVersion + 1));
         },
         "is newer than this build reads"},
        {"damaged page",
         [](const std::string& path) {
             {
                 auto s = PreferenceStore::OpenFile(path);
                 for (int i = 0; i < 2000; ++i) s->SetString("key" + std::to_string(i), std::string(40, 'v'));
             }
             std::string bytes = ReadBytes(path);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             for (std::size_t i = 2 * 4096; i < 2 * 4096 + 64; ++i) bytes[i] = '\x5a';
             WriteBytes(path, bytes);
         },
         "the file is damaged"},
        {"unknown value kind",
         [](const std::string& path) {
             PreferenceStore::OpenFile(path)->SetInt("coins", 3);
             RawSql(path, "UPDATE prefs SET kind = 9; PRAGMA journal_mode = DELETE");
         },
         "unknown value kind under key 'coins'"},
        {"a directory", [](const std::string& path) { std::filesystem::create_directory(path); },
         "unable to open database file"},
        {"no read permission",
         [](const std::string& path) {
             WriteBytes(path, "SQLite format 3");
             chmod(path.c_str(), 0);
         },
         "unable to open database file", true},
        {"read-only",
         [](const std::string& path) {
             PreferenceStore::OpenFile(path)->SetInt("coins", 3);
             chmod(path.c_str(), 0444);
         },
         "it is read-only", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && geteuid() == 0) continue;  // root reads mode-000 files
        TempDir dir;
        const std::string path = dir.File("save.db");
        c.make(path);
        const std::string before = Snapshot(path);
        try {
            PreferenceStore::OpenFile(path);
            ADD_FAILURE() << "opened";
        } catch (const StorageError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Cannot read preference file '" + path + "': "));
            EXPECT_THAT(e.what(), HasSubstr(c.reason));
        }
        EXPECT_EQ(Snapshot(path), before);
    }
}

TEST(SqlitePreferences, NewerFormatMessage) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    PreferenceStore::OpenFile(path)->SetInt("coins", 3);
    RawSql(path, "PRAGMA user_version = 7");
    try {
        PreferenceStore::OpenFile(path);
        ADD_FAILURE() << "opened";
    } catch (const StorageError& e) {
        EXPECT_STREQ(e.what(), ("Cannot read preference file '" + path +
                                "': its format version 7 is newer than this build reads (1)")
                                   .c_str());
    }
}

TEST(SqlitePreferences, MissingFolderIsReportedAndNotCreated) {
    TempDir dir;
    const std::string path = dir.File("missing/save.db");
    EXPECT_THROW(PreferenceStore::OpenFile(path), StorageError);
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
}

TEST(SqlitePreferences, LockedFileFailsTheCommitWhichIsRetriedLater) {
    Platform::MemorySink sink;
    Platform::ScopedLogSink capture(sink);
    TempDir dir;
    const std::string path = dir.File("save.db");
    PreferenceStore store(
        std::make_unique<SqlitePreferenceBackend>(path, SqlitePreferenceBackend::Options{20}));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("coins", 90);
    store.SetInt("gun_isBuyed", 1);
    store.Flush(true);
    EXPECT_EQ(store.CommittedCount(), 0u);
    EXPECT_TRUE(sink.Contains(LogLevel::Error,
                              "Preference changes not saved, kept for retry: "
                              "Cannot write preference file '" +
                                  path + "': database is locked"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    store.Flush(true);
    EXPECT_EQ(store.CommittedCount(), store.HandOverCount());
    EXPECT_EQ(RawQuery(path, "SELECT count(*) FROM prefs"), "2");
}

}  // namespace
