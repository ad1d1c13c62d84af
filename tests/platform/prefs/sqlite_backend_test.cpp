/*
 * Saves preferences to real files in temporary folders, then reopens, edits, damages or locks
 * those files and checks what the store reads back or refuses. Fixtures are built with a store,
 * with plain SQLite statements through a separate connection, or by rewriting raw bytes. Refusals
 * go through a helper that compares snapshots of the path before and after the failed open. The
 * order of closing matters throughout: a store must be closed before its file is reopened or its
 * bytes edited, while a write-ahead log has to be copied while its store is still open, because
 * closing folds the log into the file and removes it.
 */
#include "platform/prefs/sqlite_backend.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "platform/core/log.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/prefs/save_lock.hpp"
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
    // The message is streamed into the expectation before it is freed below. On success the
    // pointer stays null, which sqlite3_free accepts.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    // When this is the only connection to a file in WAL mode, closing it moves the log into the
    // file and deletes the log. That is why callers can edit a closed save here and then treat the
    // file alone as the whole fixture.
    sqlite3_close(db);
}

// Gives the first column of the last row as text, because each row overwrites the one before. A
// null value gives "NULL". Errors are not reported: a failed query, like one without rows, gives
// an empty string, so callers compare with a value that is not empty.
std::string RawQuery(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    std::string result;
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "NULL";
            // A nonzero return would make SQLite abort the query.
            return 0;
        },
        &result, nullptr);
    sqlite3_close(db);
    return result;
}

// The bytes of a file and of the files SQLite keeps beside it, or the names in a directory.
std::string Snapshot(const std::string& path) {
    std::string state;
    if (std::filesystem::is_directory(path)) {
        state = "directory:";
        for (const auto& entry : std::filesystem::directory_iterator(path))
            state += entry.path().filename().string() + ";";
    } else {
        state = std::filesystem::exists(path) ? "file:" + ReadBytes(path) : "missing";
    }
    // This runs for all three states above, so a missing database with a log beside it gives
    // "missing;-wal:" and the log's bytes. An open that created the file, or added or removed one
    // of these companions, therefore changes the snapshot. The store's lock file is not among the
    // suffixes and does not count.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (std::filesystem::exists(path + suffix))
            state += std::string(";") + suffix + ":" + ReadBytes(path + suffix);
    return state;
}

// A copy of a database, with its rollback journal, taken while a transaction that has already
// written some of its pages to the file is in progress: what a killed writer leaves behind.
// `setup` makes the database; `change` runs inside the unfinished transaction.
void CopyWithHotJournal(const std::string& source, const std::string& copy, const std::string& change) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(source.c_str(), &db), SQLITE_OK);
    // DELETE mode gives the transaction a rollback journal instead of a write-ahead log. A cache
    // of two pages forces changed pages out to the database file before any commit, so the copy
    // needs its journal to become consistent again.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 2; BEGIN;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, change.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    ASSERT_TRUE(std::filesystem::exists(source + "-journal"));
    // Both copies are taken before the rollback below, which would restore the source and delete
    // its journal. The database and the journal must come from the same moment, since the journal
    // holds the old contents of the pages already overwritten.
    std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(source + "-journal", copy + "-journal",
                               std::filesystem::copy_options::overwrite_existing);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Rows that grow a database well past its committed size, so that the cache spills them to the file.
const std::string kManyRows =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
    "INSERT INTO scores SELECT hex(randomblob(20)), i FROM n";

// Every saved value, as the backend reads it.
std::vector<Platform::PreferenceChange> LoadAll(const std::string& path) {
    // The temporary backend is destroyed when the statement ends, so the file is closed again
    // before the caller looks at it or rewrites it.
    return SqlitePreferenceBackend(path).Load();
}

// Compares position by position, so two equal sets in a different order count as different.
bool SameValues(const std::vector<Platform::PreferenceChange>& a,
                const std::vector<Platform::PreferenceChange>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto &x = a[i], &y = b[i];
        // Comparing bits tells -0.0 from 0.0, which == would not. Two NaNs count as equal whatever
        // their payload bits, since NaN never equals itself and its payload is not part of what a
        // save promises.
        const bool sameFloat =
            std::bit_cast<std::uint32_t>(x.floatValue) == std::bit_cast<std::uint32_t>(y.floatValue) ||
            (std::isnan(x.floatValue) && std::isnan(y.floatValue));
        if (x.key != y.key || x.kind != y.kind || x.intValue != y.intValue || !sameFloat ||
            x.stringValue != y.stringValue)
            return false;
    }
    return true;
}

TEST(SqlitePreferences, ValuesSurviveReopening) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    // The length is given because the first byte is zero and would end a C string at once. The
    // seven bytes are 00, ff, fe, a space and "raw"; the space also ends the \xfe escape.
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
        // Ends the frame that set all the values, so the delete below belongs to a later frame
        // than the set it undoes.
        s->EndFrame(0.0);
        s->DeleteKey("deleted");
    }  // the destructor saves the frame in progress
    auto s = PreferenceStore::OpenFile(path);
    EXPECT_EQ(s->GetInt("min"), INT_MIN);
    EXPECT_EQ(s->GetInt("max"), INT_MAX);
    EXPECT_EQ(s->GetInt("gun_isBuyed"), 1);
    // The default is positive, so a missing key fails here, and signbit is needed because -0.0 ==
    // 0.0 holds.
    EXPECT_TRUE(std::signbit(s->GetFloat("neg zero", 1.0f)));
    EXPECT_EQ(s->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(s->GetFloat("huge"), std::numeric_limits<float>::max());
    EXPECT_EQ(s->GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(s->GetFloat("nan")));
    EXPECT_EQ(s->GetFloat("third"), 1.0f / 3.0f);
    EXPECT_TRUE(s->HasKey("empty"));
    // A default that is not empty separates a stored empty string from a missing key.
    EXPECT_EQ(s->GetString("empty", "default"), "");
    EXPECT_EQ(s->GetString("binary"), binary);
    EXPECT_EQ(s->GetString("long"), longText);
    EXPECT_EQ(s->GetString(""), "empty key");
    EXPECT_EQ(s->GetString(std::string("nul\0key", 7)), "nul in key");
    EXPECT_FALSE(s->HasKey("nul")) << "keys are not cut at a zero byte";
    EXPECT_EQ(s->GetString("ключ"), "unicode key");
    // Setting a string replaced the integer under the same key, so reading it as an integer falls
    // back to -1 and not to the old value 1.
    EXPECT_EQ(s->GetInt("kind", -1), -1);
    EXPECT_EQ(s->GetString("kind"), "changed");
    EXPECT_FALSE(s->HasKey("deleted"));

    s->DeleteAll();
    s->SetInt("after", 2);
    // The store has to go before the next open. Assigning the new store directly would open the
    // file while the old one still held it, and the second open would be refused.
    s.reset();
    s = PreferenceStore::OpenFile(path);
    EXPECT_FALSE(s->HasKey("min"));
    EXPECT_FALSE(s->HasKey(""));
    EXPECT_EQ(s->GetInt("after"), 2);
}

TEST(SqlitePreferences, NewFileRecordsItsFormatAndUsesWal) {
    TempDir dir;
    // A file of zero bytes with no log beside it is treated like a missing one: both become a new
    // save with the same format marks.
    for (const bool existsEmpty : {false, true}) {
        const std::string path = dir.File(existsEmpty ? "empty.db" : "new.db");
        if (existsEmpty) WriteBytes(path, "");
        auto s = PreferenceStore::OpenFile(path);
        s->SetInt("levelindex", 5);
        s->Flush(true);
        EXPECT_EQ(s->CommittedCount(), 1u);
        // The store is still open here. A second connection can read beside it because WAL mode
        // lets readers work while another connection holds the file, and it sees what the flush
        // committed.
        EXPECT_EQ(RawQuery(path, "PRAGMA user_version"),
                  std::to_string(SqlitePreferenceBackend::kFormatVersion));
        EXPECT_EQ(RawQuery(path, "PRAGMA application_id"),
                  std::to_string(SqlitePreferenceBackend::kApplicationId));
        EXPECT_EQ(RawQuery(path, "PRAGMA journal_mode"), "wal");
        EXPECT_EQ(RawQuery(path, "SELECT value FROM prefs WHERE key = 'levelindex'"), "5");
    }
}

// A save whose last commits are still in its write-ahead log, as a killed process leaves it:
// the file at `path` and its log, which is copied to `logCopy`.
void SaveWithDataInItsLog(const std::string& path, const std::string& logCopy, int keys) {
    auto s = PreferenceStore::OpenFile(path);
    for (int i = 0; i < keys; ++i) s->SetInt("key" + std::to_string(i), i);
    s->Flush(true);
    ASSERT_EQ(s->CommittedCount(), 1u);
    // The copy is made while the store is open. Its destructor, at the end of this function, folds
    // the log into the file at `path`, but leaves the copy alone since that has another name.
    std::filesystem::copy_file(path + "-wal", logCopy);
    ASSERT_GT(std::filesystem::file_size(logCopy), 0u);
}

// Opening must refuse `path` with a message naming it and giving `reason`, and leave it as it was.
void ExpectRefusedAndUntouched(const std::string& path, const std::string& reason) {
    // Taken before the attempt, so that a partial repair, a new journal or a removed log shows up
    // as a difference afterwards.
    const std::string before = Snapshot(path);
    try {
        // The returned store is not kept. If the open succeeds, the store closes at once and the
        // next line records the failure. An exception of a type other than StorageError leaves the
        // function and fails the test.
        PreferenceStore::OpenFile(path);
        ADD_FAILURE() << "opened";
    } catch (const StorageError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Cannot read preference file '" + path + "': "));
        EXPECT_THAT(e.what(), HasSubstr(reason));
    }
    // The snapshots are compared inside EXPECT_TRUE, so a failure prints the short message and not
    // the binary contents of both files.
    EXPECT_TRUE(Snapshot(path) == before) << "the file or a file beside it changed";
}

TEST(SqlitePreferences, UnreadableFilesAreReportedWithTheirPathAndLeftUntouched) {
    // `make` builds one bad file at the path it is given, and `reason` is a part of the message
    // that the refusal must contain.
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"random bytes",
         [](const std::string& path) {
             // The fixed seed gives the same 8192 bytes on every run, so a failure can be
             // repeated.
             std::mt19937 random(1234);
             std::string bytes(8192, '\0');
             for (char& b : bytes) b = static_cast<char>(random());
             WriteBytes(path, bytes);
         },
         "it is not a preference file"},
        {"one byte", [](const std::string& path) { WriteBytes(path, "x"); }, "it is not a preference file"},
        {"another program's database",
         [](const std::string& path) { RawSql(path, "CREATE TABLE scores(name TEXT, points INTEGER)"); },
         "it is not a preference file"},
        {"another program's database with an unfinished transaction",
         [](const std::string& path) {
             // The other database is built under its own name and then copied, because its own
             // connection rolls the transaction back and removes the journal there.
             const std::string theirs = path + ".theirs";
             RawSql(theirs,
                    "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)");
             CopyWithHotJournal(theirs, path, kManyRows);
             // The fixture is what it claims: SQLite on a copy rolls the transaction back.
             const std::string probe = path + ".probe";
             // The check works on a second copy, since merely reading the file with SQLite would
             // roll it back and use up the journal the case depends on. After recovery the single
             // committed row is left, and the file shrinks to less than a quarter of its size
             // because the 4000 spilled rows are cut off.
             std::filesystem::copy_file(path, probe);
             std::filesystem::copy_file(path + "-journal", probe + "-journal");
             const auto size = std::filesystem::file_size(path);
             EXPECT_EQ(RawQuery(probe, "SELECT count(*) FROM scores"), "1");
             EXPECT_LT(std::filesystem::file_size(probe), size / 4);
             EXPECT_FALSE(std::filesystem::exists(probe + "-journal"));
         },
         "it is not a preference file"},
        {"format version 0",
         [](const std::string& path) {
             // The temporary store lives only to the end of this statement. Its destructor saves
             // the value and closes the file, so the edit on the next line works on a complete
             // save that nobody holds. The cases below rely on the same thing.
             PreferenceStore::OpenFile(path)->SetInt("coins", 3);
             RawSql(path, "PRAGMA user_version = 0");
         },
         "unknown format version 0"},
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
             // The store above is closed by its own block, so these bytes are the whole save and
             // no log is left that could supply a good copy of the damaged page.
             std::string bytes = ReadBytes(path);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Overwrites bytes 8192 to 8255, the start of the third page of 4096 bytes, where
             // SQLite keeps the page's header and cell pointers. The assertion above makes sure
             // that this page exists.
             for (std::size_t i = 2 * 4096; i < 2 * 4096 + 64; ++i) bytes[i] = '\x5a';
             WriteBytes(path, bytes);
         },
         "the file is damaged"},
        {"unknown value kind",
         [](const std::string& path) {
             PreferenceStore::OpenFile(path)->SetInt("coins", 3);
             RawSql(path, "UPDATE prefs SET kind = 9");
         },
         "unknown value kind under key 'coins'"},
        {"a value changed behind the store's back",
         [](const std::string& path) {
             PreferenceStore::OpenFile(path)->SetInt("coins", 3);
             // The key and the kind stay as they were and 30000 is a valid integer, so the row's
             // checksum alone gives the change away.
             RawSql(path, "UPDATE prefs SET value = 30000");
         },
         "the value under key 'coins' fails its checksum"},
        {"a value moved to another key",
         [](const std::string& path) {
             PreferenceStore::OpenFile(path)->SetInt("coins", 3);
             // The value itself is untouched. The checksum has to cover the key as well, or a
             // value could be moved to another name unnoticed.
             RawSql(path, "UPDATE prefs SET key = 'gems'");
         },
         "the value under key 'gems' fails its checksum"},
        {"a value gone",
         [](const std::string& path) {
             auto s = PreferenceStore::OpenFile(path);
             s->SetInt("coins", 3);
             s->SetInt("gun_isBuyed", 1);
             s.reset();
             // The remaining row still passes its own checksum. What shows the loss is the seal,
             // which was written for two rows and now stands beside one.
             RawSql(path, "DELETE FROM prefs WHERE key = 'gun_isBuyed'");
         },
         "its values do not match its seal"},
        {"two values swapped in place",
         [](const std::string& path) {
             {
                 auto s = PreferenceStore::OpenFile(path);
                 s->SetInt("coins", 3);
                 s->SetInt("gems", 4);
             }
             // The table is one page; swapping its first two cell pointers swaps the rows in key
             // order without changing a byte of them.
             std::string bytes = ReadBytes(path);
             // The second page starts at byte 4096 and its leaf header takes 8 bytes, so the
             // two-byte cell pointers begin at 4104. Swapping bytes 4104 and 4105 with 4106 and
             // 4107 makes "gems" come first, and "coins" is then reported as smaller than the key
             // before it.
             const std::size_t page = 4096, pointers = page + 8;
             ASSERT_EQ(bytes[page], '\x0a') << "a leaf of keys";
             std::swap(bytes[pointers], bytes[pointers + 2]);
             std::swap(bytes[pointers + 1], bytes[pointers + 3]);
             WriteBytes(path, bytes);
         },
         "key 'coins' out of order"},
        {"a table changed",
         [](const std::string& path) {
             PreferenceStore::OpenFile(path)->SetInt("coins", 3);
             RawSql(path, "ALTER TABLE prefs ADD COLUMN extra");
         },
         "its tables are not those of format version 2"},
        {"an empty file beside a log that holds data",
         [](const std::string& path) {
             // The log comes from a save under another name, so the path under test has never been
             // a database and gets only the companion log.
             SaveWithDataInItsLog(path + ".source", path + "-wal", 301);
             WriteBytes(path, "");
         },
         "the file is damaged (it is empty, but its write-ahead log holds"},
        {"a missing file beside a log that holds data",
         [](const std::string& path) { SaveWithDataInItsLog(path + ".source", path + "-wal", 301); },
         "the file is damaged (it is missing, but its write-ahead log holds"},
        {"a directory", [](const std::string& path) { std::filesystem::create_directory(path); },
         "it is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps companion files of one case from lying beside the
        // save of the next.
        TempDir dir;
        const std::string path = dir.File("save.db");
        c.make(path);
        ExpectRefusedAndUntouched(path, c.reason);
    }
}

// Root reads and writes a file whatever its mode, so these cases only mean something for other users.
TEST(SqlitePreferences, FilesTheUserMayNotReadOrWriteAreReportedAndLeftUntouched) {
    if (geteuid() == 0) GTEST_SKIP() << "root is not stopped by file modes";
    {
        SCOPED_TRACE("no read permission");
        TempDir dir;
        const std::string path = dir.File("save.db");
        PreferenceStore::OpenFile(path)->SetInt("coins", 3);
        // The mode is changed only after the store has written and closed the save, so the refusal
        // concerns a file that is otherwise valid.
        chmod(path.c_str(), 0);
        ExpectRefusedAndUntouched(path, "Permission denied");
    }
    {
        SCOPED_TRACE("read-only");
        TempDir dir;
        const std::string path = dir.File("save.db");
        PreferenceStore::OpenFile(path)->SetInt("coins", 3);
        chmod(path.c_str(), 0444);
        ExpectRefusedAndUntouched(path, "it is read-only");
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
        // The whole text is compared here, including both version numbers, where the table of
        // cases above looks only for a part of it.
        EXPECT_STREQ(e.what(), ("Cannot read preference file '" + path +
                                "': its format version 7 is newer than this build reads (2)")
                                   .c_str());
    }
}

// A commit of ours cut short leaves a journal to roll back; that is recovery, not damage.
TEST(SqlitePreferences, OurOwnUnfinishedTransactionIsRolledBack) {
    TempDir dir;
    const std::string source = dir.File("source.db");
    const std::string path = dir.File("save.db");
    {
        auto s = PreferenceStore::OpenFile(source);
        s->SetInt("coins", 120);
        s->SetString("gun", "Shotgun");
    }
    // The unfinished change sets coins to 0 and adds 4000 junk rows, enough to push pages into the
    // file. Reading 120 and finding no "junk1" then shows that the old pages came back from the
    // journal.
    CopyWithHotJournal(source, path,
                       "UPDATE prefs SET value = 0 WHERE key = 'coins';"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                       "INSERT INTO prefs SELECT 'junk' || i, 1, i, 0 FROM n");
    auto s = PreferenceStore::OpenFile(path);
    EXPECT_EQ(s->GetInt("coins"), 120);
    EXPECT_EQ(s->GetString("gun"), "Shotgun");
    EXPECT_FALSE(s->HasKey("junk1"));
    // SQLite deletes the journal once the rollback is complete, so its absence shows that the save
    // itself was recovered and not merely read around.
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
}

// Every byte flip in a valid save either is refused, naming the file and leaving it as it was, or
// changes nothing that is read: never a wrong, missing or extra value.
// A closed save of 303 values of every kind, over several pages.
void MakeValidSave(const std::string& path) {
    auto s = PreferenceStore::OpenFile(path);
    for (int i = 0; i < 100; ++i) {
        const std::string n = std::to_string(i);
        // Runs from -300000 at i = 0 to 483981 at i = 99, so both signs and several integer widths
        // are stored.
        s->SetInt("int" + n, i * 7919 - 300000);
        s->SetFloat("float" + n, static_cast<float>(i) / 7.0f);
        // Lengths go from 0 to 16, so i = 0, 17, 34 and so on store empty strings. Three values
        // for each of 100 rounds and the three below make 303.
        s->SetString("string" + n,
                     std::string(static_cast<std::size_t>(i % 17), static_cast<char>('a' + i % 26)));
    }
    s->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s->SetString("long", std::string(9000, 'L'));  // spills to overflow pages
    s->SetString("", "");
}

TEST(SqlitePreferences, DamagedBytesAreRefusedOrChangeNothing) {
    TempDir dir;
    const std::string valid = dir.File("valid.db");
    MakeValidSave(valid);
    const std::string bytes = ReadBytes(valid);
    // With a log left over, the file's bytes would not be the whole save and a flip might hit a
    // page that the log replaces.
    ASSERT_FALSE(std::filesystem::exists(valid + "-wal"));
    const auto expected = LoadAll(valid);
    ASSERT_EQ(expected.size(), 303u);

    // Every byte of the header, and random bytes of every page.
    std::mt19937 random(77);
    std::vector<std::pair<std::size_t, char>> flips;
    // The mask is never 0, so the exclusive or below changes the byte every time.
    auto mask = [&] { return static_cast<char>(std::uniform_int_distribution(1, 255)(random)); };
    // The database header is the first 100 bytes of the file, and each of them is flipped once.
    for (std::size_t at = 0; at < 100; ++at) flips.emplace_back(at, mask());
    for (int i = 0; i < 400; ++i)
        flips.emplace_back(std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random), mask());

    int refused = 0;
    for (const auto& [at, flip] : flips) {
        SCOPED_TRACE("byte " + std::to_string(at) + " ^ " + std::to_string(static_cast<unsigned char>(flip)));
        // The name holds only the offset. When a random pick repeats an offset, the same file is
        // written again with the new mask.
        const std::string path = dir.File("flipped" + std::to_string(at) + ".db");
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ flip);
        WriteBytes(path, damaged);
        try {
            // A flip may land in a byte that no value depends on, such as unused space in a page.
            // Opening is then allowed, but each of the 303 values must come back equal.
            EXPECT_TRUE(SameValues(LoadAll(path), expected));
        } catch (const StorageError& e) {
            ++refused;
            EXPECT_THAT(e.what(), HasSubstr("Cannot read preference file '" + path + "': "));
            // The expected snapshot has no companion part, so a log, shared memory file or journal
            // left behind by the refused open also fails here.
            EXPECT_TRUE(Snapshot(path) == "file:" + damaged) << "the file or a file beside it changed";
        }
    }
    // Without this, a run in which no flip was ever refused would still pass.
    EXPECT_GT(refused, 0);
}

TEST(SqlitePreferences, AVersionOneFileOpensAndIsBroughtToTheCurrentFormat) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    // What the first format wrote, with the leeway its reader allowed: a whole float as an integer,
    // a string as text.
    RawSql(
        path,
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA application_id = " +
            std::to_string(SqlitePreferenceBackend::kApplicationId) +
            ";PRAGMA user_version = 1;PRAGMA journal_mode = WAL;"
            "INSERT INTO prefs VALUES('coins', 1, -120), ('volume', 2, 0.25), ('whole', 2, 3), ('nan', 2, "
            "NULL),"
            "('gun', 3, CAST('Shotgun' AS BLOB)), ('text', 3, 'typed as text'), ('empty', 3, zeroblob(0))");
    // The first pass reads the old file and adds a value, the second reads what the first left
    // behind. A conversion that works in memory but writes something wrong is caught by the second
    // pass.
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open == 0 ? "migrating" : "reopened");
        auto s = PreferenceStore::OpenFile(path);
        EXPECT_EQ(s->GetInt("coins"), -120);
        EXPECT_EQ(s->GetFloat("volume"), 0.25f);
        EXPECT_EQ(s->GetFloat("whole"), 3.0f);
        // SQLite has no NaN and stores it as NULL, so a NULL under the float kind has to read back
        // as NaN.
        EXPECT_TRUE(std::isnan(s->GetFloat("nan")));
        EXPECT_EQ(s->GetString("gun"), "Shotgun");
        EXPECT_EQ(s->GetString("text"), "typed as text");
        EXPECT_TRUE(s->HasKey("empty"));
        if (open == 0) s->SetInt("after", 1);
    }
    EXPECT_EQ(RawQuery(path, "PRAGMA user_version"), std::to_string(SqlitePreferenceBackend::kFormatVersion));
    // Seven rows were inserted above and "after" makes eight. The count in the seal must follow
    // both the conversion and the added value, or the next open would refuse the file.
    EXPECT_EQ(RawQuery(path, "SELECT count(*) FROM prefs"), "8");
    EXPECT_EQ(RawQuery(path, "SELECT rows FROM seal"), "8");
    EXPECT_EQ(LoadAll(path).size(), 8u);

    // A damaged file of the old format is refused like any other, and stays in the old format.
    RawSql(path + ".bad",
           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
           "PRAGMA application_id = " +
               std::to_string(SqlitePreferenceBackend::kApplicationId) +
               ";PRAGMA user_version = 1;INSERT INTO prefs VALUES('coins', 1, 'lots')");
    // The untouched snapshot also shows that the format number is still 1: the conversion must not
    // begin writing before it has read every value.
    ExpectRefusedAndUntouched(path + ".bad", "bad integer under key 'coins'");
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
    // BEGIN IMMEDIATE takes SQLite's single write lock without changing anything. The store was
    // built before this, so what fails below is its commit and not the setup of the file.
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

    // Nothing is set between the two flushes, so the two rows counted below can only come from the
    // changes kept after the failed commit.
    store.Flush(true);
    EXPECT_EQ(store.CommittedCount(), store.HandOverCount());
    EXPECT_EQ(RawQuery(path, "SELECT count(*) FROM prefs"), "2");
}

// Two stores writing one file would interleave their changes; the second is refused before it
// reads anything, whether it is in this process or another, and the file is free again once the
// first closes or its process dies.
TEST(SqlitePreferences, OneStoreAtATimeHoldsAFile) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    auto first = PreferenceStore::OpenFile(path);
    first->SetInt("coins", 5);
    first->Flush(true);
    const std::string refusal = "Cannot open preference file '" + path + "': another run holds it (process ";
    try {
        PreferenceStore::OpenFile(path);
        ADD_FAILURE() << "opened twice";
    } catch (const Platform::SaveInUseError& e) {
        // The first store is in this process, so the message has to name this process's own id.
        EXPECT_EQ(std::string(e.what()),
                  refusal + std::to_string(getpid()) + "); one run at a time may use a save");
    }
    first->SetInt("coins", 6);  // the refusal took nothing from the holder
    first->Flush(true);
    EXPECT_EQ(first->CommittedCount(), first->HandOverCount());
    first.reset();
    // A normal close removes the lock file. The killed holder further down leaves it in place.
    EXPECT_FALSE(std::filesystem::exists(Platform::SaveLock::LockPathOf(path)));
    EXPECT_EQ(PreferenceStore::OpenFile(path)->GetInt("coins"), 6);

    // A holder killed outright leaves its lock file behind, but not its hold.
    int ready[2];
    // The pipe orders the two processes: the child writes a byte only once it holds the lock, and
    // the parent's read waits for it, so the parent never tries the open too early.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        Platform::SaveLock hold(path);
        // _exit ends the child without running the test program's exit handlers or flushing output
        // buffers copied by fork.
        if (write(ready[1], "x", 1) != 1) _exit(1);
        // The child waits until it is killed, so the lock's destructor never runs and its file is
        // left behind.
        for (;;) pause();
    }
    // The parent gives up its own write end. If the child died before writing, read would then
    // return 0 and fail the assertion instead of waiting forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    try {
        PreferenceStore::OpenFile(path);
        ADD_FAILURE() << "opened while another process held it";
    } catch (const Platform::SaveInUseError& e) {
        EXPECT_THAT(e.what(), HasSubstr(refusal + std::to_string(child) + ")"));
    }
    kill(child, SIGKILL);
    int status = 0;
    // kill only sends the signal. Waiting for the child makes sure that it is gone, and its hold
    // with it, before the next open.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The file is still there but the open below succeeds, so the presence of a lock file must not
    // be taken for a held lock.
    ASSERT_TRUE(std::filesystem::exists(Platform::SaveLock::LockPathOf(path)));
    EXPECT_EQ(PreferenceStore::OpenFile(path)->GetInt("coins"), 6);
}

}  // namespace

namespace {

// A save copied while its store is open, after `commits` commits that are all still in its
// write-ahead log: commit k sets "step" to k and adds "kept<k>".
void SaveWithCommitsInItsLog(const std::string& path, int commits) {
    const std::string source = path + ".source";
    auto s = PreferenceStore::OpenFile(source);
    for (int k = 1; k <= commits; ++k) {
        s->SetInt("step", k);
        s->SetInt("kept" + std::to_string(k), k);
        // Flushing in every round gives each k a commit of its own; one flush after the loop would
        // put all the values into a single commit.
        s->Flush(true);
    }
    ASSERT_EQ(s->CommittedCount(), static_cast<std::uint64_t>(commits));
    // The store is still open and idle, so the file and its log match each other and the log still
    // holds all the commits.
    std::filesystem::copy_file(source, path);
    std::filesystem::copy_file(source + "-wal", path + "-wal");
}

// The values of the save after its first `commits` commits.
void ExpectCommits(const PreferenceStore& s, int commits) {
    EXPECT_EQ(s.GetInt("step"), commits);
    // Goes one past the expected count, so the first lost commit is checked as well: with 3
    // commits, kept1 to kept3 must exist and kept4 must not. With 0 commits, the missing "step"
    // reads as 0 and kept1 must be absent.
    for (int k = 1; k <= commits + 1; ++k) EXPECT_EQ(s.HasKey("kept" + std::to_string(k)), k <= commits) << k;
}

// SQLite's log is a 32-byte header followed by frames, each a 24-byte header and one page. With
// 4096-byte pages a frame takes 4120 bytes, so the second one starts at 32 + 4120 = 4152.
constexpr std::size_t kWalHeader = 32, kFrameHeader = 24;

std::uint32_t BigEndianAt(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // The cast keeps a byte such as ff from being extended as a negative char, which would set all
    // the higher bits. The bytes 00 00 10 00 give 4096. The caller must make sure that four bytes
    // follow `at`.
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

// SQLite reads a log up to its first frame that fails its checksum and drops the rest without a
// word. A crash cutting the last write short is that, and recovers; a damaged frame with commits
// after it would lose them silently, and is refused.
TEST(SqlitePreferences, ADamagedLogFrameWithCommitsAfterItIsRefusedATornLastFrameIsNot) {
    Platform::MemorySink sink;
    Platform::ScopedLogSink capture(sink);
    TempDir dir;
    constexpr int kCommits = 4;
    const std::string valid = dir.File("valid.db");
    SaveWithCommitsInItsLog(valid, kCommits);
    // Both files are read before the open further down, whose close moves the log into the
    // database and would leave nothing to damage.
    const std::string wal = ReadBytes(valid + "-wal");
    const std::string file = ReadBytes(valid);
    // The log's header holds the page size at byte 8.
    const std::size_t pageSize = BigEndianAt(wal, 8);
    const std::size_t frameSize = kFrameHeader + pageSize;
    ASSERT_EQ((wal.size() - kWalHeader) % frameSize, 0u);
    const std::size_t frames = (wal.size() - kWalHeader) / frameSize;
    std::size_t commitFrames = 0;
    // Bytes 4 to 7 of a frame header hold the database size in pages if the frame ends a commit,
    // and 0 otherwise, so counting the nonzero ones counts the commits.
    for (std::size_t f = 0; f < frames; ++f)
        if (BigEndianAt(wal, kWalHeader + f * frameSize + 4) != 0) ++commitFrames;
    ASSERT_EQ(commitFrames, static_cast<std::size_t>(kCommits)) << "every commit is in the log";
    ASSERT_GT(frames, static_cast<std::size_t>(kCommits)) << "commits of more than one frame";
    ExpectCommits(*PreferenceStore::OpenFile(valid), kCommits);
    std::filesystem::remove(valid + "-wal");  // the intact save closed: its log went into the file

    // Bytes to flip: every byte of the log's header and of every frame header, and bytes across
    // every page.
    std::vector<std::size_t> flips;
    for (std::size_t at = 0; at < kWalHeader; ++at) flips.push_back(at);
    for (std::size_t f = 0; f < frames; ++f) {
        const std::size_t frame = kWalHeader + f * frameSize;
        for (std::size_t at = 0; at < kFrameHeader; ++at) flips.push_back(frame + at);
        // With 4096-byte pages the step is 525, which picks eight offsets from 0 to 3675 in each
        // page.
        for (std::size_t at = 0; at < pageSize; at += pageSize / 8 + 13)
            flips.push_back(frame + kFrameHeader + at);
    }
    const std::size_t lastFrame = kWalHeader + (frames - 1) * frameSize;
    int n = 0;
    for (const std::size_t at : flips) {
        SCOPED_TRACE("log byte " + std::to_string(at));
        const std::string path = dir.File("flipped" + std::to_string(n++) + ".db");
        std::string damaged = wal;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
        WriteBytes(path, file);
        WriteBytes(path + "-wal", damaged);
        // The limit is the last frame, not the last commit. Damage in an earlier frame of the
        // fourth commit still has that commit's final frame after it, so it is refused too.
        if (at >= lastFrame) {
            // Only the last commit's commit frame: what a write cut short leaves.
            ExpectCommits(*PreferenceStore::OpenFile(path), kCommits - 1);
        } else {
            ExpectRefusedAndUntouched(path, "the file is damaged (");
        }
    }

    struct Cut {
        const char* name;
        std::size_t size;
        int commits;
    };
    // A cut inside the last frame loses the fourth commit only. A cut at 32 or 16 bytes leaves no
    // frame at all, and since every commit was in the log, the file alone then opens without any
    // of them.
    const Cut cuts[] = {
        {"in the last frame's page", wal.size() - pageSize / 2, kCommits - 1},
        {"in the last frame's header", lastFrame + 10, kCommits - 1},
        {"after the header", kWalHeader, 0},
        {"in the header", kWalHeader / 2, 0},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        const std::string path = dir.File(std::string("cut ") + cut.name + ".db");
        WriteBytes(path, file);
        WriteBytes(path + "-wal", wal.substr(0, cut.size));
        ExpectCommits(*PreferenceStore::OpenFile(path), cut.commits);
    }
    // The sink has been capturing since the start of the test, so neither the recoveries nor the
    // refusals above may have logged a warning or an error.
    EXPECT_EQ(sink.Count(LogLevel::Warning), 0);
    EXPECT_EQ(sink.Count(LogLevel::Error), 0);

    const std::string path = dir.File("message.db");
    WriteBytes(path, file);
    std::string damaged = wal;
    // Flips one bit at byte 32 + 24 + 100 = 156, inside the page of the first frame. The message
    // counts frames from 1.
    damaged[kWalHeader + kFrameHeader + 100] ^= 1;
    WriteBytes(path + "-wal", damaged);
    ExpectRefusedAndUntouched(path, "the file is damaged (frame 1 of " + std::to_string(frames) +
                                        " of its write-ahead log fails its checksum, and commits follow it)");
}

TEST(SqlitePreferences, ACheckpointFoldsTheLogIntoTheFileAfterTheHandOver) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    auto s = PreferenceStore::OpenFile(path);
    s->SetInt("coins", 1);
    s->Flush(true);
    // The log must hold something first, or finding it empty at the end would prove nothing.
    ASSERT_GT(std::filesystem::file_size(path + "-wal"), 0u);
    s->SetInt("coins", 2);  // handed over by the checkpoint itself
    s->Checkpoint();
    s->Flush(true);
    EXPECT_EQ(s->CommittedCount(), s->HandOverCount());
    // The log is emptied but not deleted: file_size would throw if it were missing.
    EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
    // The file alone holds every commit.
    const std::string copy = dir.File("copy.db");
    // Only the database is copied, without its log. The copy has a path of its own, so it can be
    // opened while the first store still holds the original.
    std::filesystem::copy_file(path, copy);
    EXPECT_EQ(PreferenceStore::OpenFile(copy)->GetInt("coins"), 2);
}

// Once every frame is in the file, the next commit starts the log over with new salts, in place:
// the old frames after it are stale, not damage.
TEST(SqlitePreferences, StaleFramesOfALogStartedOverAreNotDamage) {
    TempDir dir;
    const std::string source = dir.File("source.db");
    const std::string path = dir.File("save.db");
    auto s = PreferenceStore::OpenFile(source);
    // About 100000 bytes of strings make the log many frames long, so the small commit written
    // after the checkpoint covers only its beginning and leaves old frames behind it.
    for (int i = 0; i < 200; ++i) s->SetString("big" + std::to_string(i), std::string(500, 'b'));
    s->Flush(true);
    for (int k = 1; k <= 3; ++k) {
        s->SetInt("step", k);
        s->Flush(true);
    }
    const auto before = std::filesystem::file_size(source + "-wal");
    // The store's connection is still open, so closing this one is not the last close and the log
    // is not deleted.
    RawSql(source, "PRAGMA wal_checkpoint(PASSIVE)");  // every frame into the file, the log kept
    s->SetInt("step", 4);
    s->Flush(true);
    const std::string wal = ReadBytes(source + "-wal");
    ASSERT_EQ(wal.size(), before) << "the log was written over in place";
    const std::size_t frameSize = kFrameHeader + BigEndianAt(wal, 8);
    const std::size_t last = kWalHeader + ((wal.size() - kWalHeader) / frameSize - 1) * frameSize;
    // Each frame repeats the salts of the log it was written for. The first salt is at byte 8 of a
    // frame header and at byte 16 of the log's header, and a difference marks the frame as left
    // over.
    ASSERT_NE(BigEndianAt(wal, last + 8), BigEndianAt(wal, 16)) << "its last frame is of the log before";
    std::filesystem::copy_file(source, path);
    WriteBytes(path + "-wal", wal);
    auto reopened = PreferenceStore::OpenFile(path);
    // Step 3 is in the copied file and step 4 only in the new start of the log. Reading 4 shows
    // that the log was used up to its stale part, and "big199" shows that the checkpointed pages
    // are still read.
    EXPECT_EQ(reopened->GetInt("step"), 4);
    EXPECT_EQ(reopened->GetString("big199"), std::string(500, 'b'));
}
