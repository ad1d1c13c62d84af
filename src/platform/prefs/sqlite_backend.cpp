#include "platform/prefs/sqlite_backend.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace Platform {
namespace {

// Value kinds as stored in the file; part of the format, independent of the enum's values.
constexpr int kStoredInt = 1;
constexpr int kStoredFloat = 2;
constexpr int kStoredString = 3;

std::string Quote(const std::string& path) {
    return "'" + path + "'";
}

// Reads every row, checking each, before anything is written to the file.
std::vector<PreferenceChange> ReadAll(sqlite3* db, const std::string& path) {
    auto fail = [&](const std::string& reason) -> void {
        throw StorageError("Cannot read preference file " + Quote(path) + ": " + reason);
    };
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &raw, nullptr) != SQLITE_OK)
        fail(sqlite3_errmsg(db));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> select(raw, sqlite3_finalize);
    auto bytes = [&](int column) {
        const void* data = sqlite3_column_blob(raw, column);
        const int size = sqlite3_column_bytes(raw, column);
        return size > 0 ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                        : std::string();
    };
    std::vector<PreferenceChange> saved;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        PreferenceChange& entry = saved.emplace_back();
        entry.key = bytes(0);
        const int type = sqlite3_column_type(raw, 2);
        switch (sqlite3_column_int(raw, 1)) {
            case kStoredInt: {
                const sqlite3_int64 value = sqlite3_column_int64(raw, 2);
                if (type != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX)
                    fail("the file is damaged (bad integer under key '" + entry.key + "')");
                entry.kind = PreferenceKind::Int;
                entry.intValue = static_cast<int>(value);
                break;
            }
            case kStoredFloat:
                if (type != SQLITE_FLOAT && type != SQLITE_INTEGER && type != SQLITE_NULL)
                    fail("the file is damaged (bad float under key '" + entry.key + "')");
                entry.kind = PreferenceKind::Float;
                // SQLite keeps NaN as NULL.
                entry.floatValue = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                       : static_cast<float>(sqlite3_column_double(raw, 2));
                break;
            case kStoredString:
                if (type != SQLITE_BLOB && type != SQLITE_TEXT)
                    fail("the file is damaged (bad string under key '" + entry.key + "')");
                entry.kind = PreferenceKind::String;
                entry.stringValue = bytes(2);
                break;
            default:
                fail("the file is damaged (unknown value kind under key '" + entry.key + "')");
        }
    }
    if (rc != SQLITE_DONE) fail(sqlite3_errmsg(db));
    return saved;
}

}  // namespace

struct SqlitePreferenceBackend::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;

    ~Connection() {
        for (sqlite3_stmt* statement : {upsert, remove, clear}) sqlite3_finalize(statement);
        sqlite3_close_v2(db);
    }

    std::string Message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    // Runs a statement without parameters and returns its first column of its first row, if any.
    bool Query(const char* sql, std::string* firstValue = nullptr) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
        int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW && firstValue) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            firstValue->assign(text ? reinterpret_cast<const char*>(text) : "");
        }
        while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
        sqlite3_finalize(statement);
        return rc == SQLITE_DONE;
    }

    bool Prepare(const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
    }

    static bool Step(sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        return rc == SQLITE_DONE;
    }
};

SqlitePreferenceBackend::SqlitePreferenceBackend(std::string path, Options options)
    : path_(std::move(path)), db_(std::make_unique<Connection>()) {
    auto fail = [&](const std::string& reason) -> void {
        throw StorageError("Cannot read preference file " + Quote(path_) + ": " + reason);
    };
    Connection& c = *db_;
    if (sqlite3_open_v2(path_.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        fail(c.Message());
    // A file we end up refusing must not be written, not even by the checkpoint of closing.
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(c.db, options.busyTimeoutMs);

    // The first read checks the header (and rolls back the journal of a killed first commit).
    std::string applicationId, version, objects;
    if (!c.Query("PRAGMA application_id", &applicationId) || !c.Query("PRAGMA user_version", &version) ||
        !c.Query("SELECT count(*) FROM sqlite_master", &objects))
        fail(c.Message());
    struct stat info {};
    const bool emptyFile = stat(path_.c_str(), &info) != 0 || info.st_size == 0;

    if (emptyFile && applicationId == "0" && version == "0" && objects == "0") {
        // The header goes in with the table, in one commit, so that a half-made file cannot exist.
        const std::string schema =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
            "PRAGMA application_id = " +
            std::to_string(kApplicationId) + ";PRAGMA user_version = " + std::to_string(kFormatVersion) +
            ";COMMIT;";
        if (sqlite3_exec(c.db, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            const std::string reason = c.Message();
            if (!sqlite3_get_autocommit(c.db)) sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
            fail(reason);
        }
    } else {
        if (applicationId != std::to_string(kApplicationId)) fail("it is not a preference file");
        const long long format = std::stoll(version);
        if (format > kFormatVersion)
            fail("its format version " + version + " is newer than this build reads (" +
                 std::to_string(kFormatVersion) + ")");
        if (format < 1) fail("unknown format version " + version);
        std::string check;
        if (!c.Query("PRAGMA quick_check(1)", &check)) fail(c.Message());
        if (check != "ok") {
            std::replace(check.begin(), check.end(), '\n', ' ');
            fail("the file is damaged (" + check + ")");
        }
    }

    // SQLite quietly falls back to reading a file it may not write; saving would then fail forever.
    if (sqlite3_db_readonly(c.db, "main") == 1) fail("it is read-only");
    loaded_ = ReadAll(c.db, path_);

    // Only now, with the whole file read and checked, may anything be written.
    if (!c.Query("PRAGMA journal_mode = WAL")) fail(c.Message());
    // In WAL mode NORMAL never tears the file; a power cut may lose the last commits, a killed
    // process loses none.
    if (!c.Query("PRAGMA synchronous = NORMAL")) fail(c.Message());
    if (!c.Prepare("INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                   &c.upsert) ||
        !c.Prepare("DELETE FROM prefs WHERE key = ?1", &c.remove) ||
        !c.Prepare("DELETE FROM prefs", &c.clear))
        fail(c.Message());
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

SqlitePreferenceBackend::~SqlitePreferenceBackend() = default;

std::vector<PreferenceChange> SqlitePreferenceBackend::Load() {
    return std::move(loaded_);
}

void SqlitePreferenceBackend::Commit(const PreferenceBatch& batch) {
    Connection& c = *db_;
    auto fail = [&](const std::string& reason) -> void {
        if (!sqlite3_get_autocommit(c.db)) sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw StorageError("Cannot write preference file " + Quote(path_) + ": " + reason);
    };
    auto bindText = [&](sqlite3_stmt* statement, int index, std::string_view text) {
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
        return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                                 SQLITE_STATIC) == SQLITE_OK;
    };
    if (sqlite3_exec(c.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) fail(c.Message());
    if (batch.clearAll && !Connection::Step(c.clear)) fail(c.Message());
    for (const PreferenceChange& change : batch.changes) {
        if (change.kind == PreferenceKind::None) {
            if (!bindText(c.remove, 1, change.key) || !Connection::Step(c.remove)) fail(c.Message());
            continue;
        }
        bool bound = bindText(c.upsert, 1, change.key);
        switch (change.kind) {
            case PreferenceKind::Int:
                bound = bound && sqlite3_bind_int(c.upsert, 2, kStoredInt) == SQLITE_OK &&
                        sqlite3_bind_int(c.upsert, 3, change.intValue) == SQLITE_OK;
                break;
            case PreferenceKind::Float:
                bound = bound && sqlite3_bind_int(c.upsert, 2, kStoredFloat) == SQLITE_OK &&
                        (std::isnan(change.floatValue)
                             ? sqlite3_bind_null(c.upsert, 3)
                             : sqlite3_bind_double(c.upsert, 3, change.floatValue)) == SQLITE_OK;
                break;
            default: {
                const std::string& value = change.stringValue;
                bound = bound && value.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max()) &&
                        sqlite3_bind_int(c.upsert, 2, kStoredString) == SQLITE_OK &&
                        (value.empty()
                             ? sqlite3_bind_zeroblob(c.upsert, 3, 0)
                             : sqlite3_bind_blob(c.upsert, 3, value.data(), static_cast<int>(value.size()),
                                                 SQLITE_STATIC)) == SQLITE_OK;
                break;
            }
        }
        if (!bound || !Connection::Step(c.upsert)) fail(c.Message());
    }
    if (sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) fail(c.Message());
}

}  // namespace Platform
