#include "platform/prefs/sqlite_backend.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/text_escape.hpp"

namespace Platform {
namespace {

// Value kinds as stored in the file; part of the format, independent of the enum's values.
constexpr int kStoredInt = 1;
constexpr int kStoredFloat = 2;
constexpr int kStoredString = 3;

// The schema of each format, exactly as the file holds it. Anything else in the file means it was
// damaged or altered, and is refused rather than guessed at.
constexpr const char* kValuesV1 =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kValuesV2 =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, checksum INTEGER NOT "
    "NULL) WITHOUT ROWID";
// One row: how many values the table holds and the XOR of their checksums, updated by every commit,
// so that a value lost from the table is noticed as surely as a damaged one.
constexpr const char* kSealV2 =
    "CREATE TABLE seal(id INTEGER PRIMARY KEY CHECK (id = 1), rows INTEGER NOT NULL, digest INTEGER NOT "
    "NULL)";

constexpr std::string_view kDatabaseMagic{"SQLite format 3\0", 16};
constexpr std::size_t kHeaderSize = 100;
constexpr std::size_t kApplicationIdOffset = 68;

std::string Quote(const std::string& path) {
    return "'" + path + "'";
}

// A key as it can be shown in a message: a damaged key may hold any byte.
std::string Printable(std::string_view key) {
    std::string shown;
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (Platform::IsControlByte(byte) || c == '\\') {
            Platform::AppendHexEscape(shown, byte);
        } else {
            shown += c;
        }
    }
    return shown;
}

// CRC-64 (ECMA-182, reflected): catches every error burst of up to 64 bits, so every damaged byte.
class Crc64 {
  public:
    void AddBytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) crc_ = kTable[(crc_ ^ bytes[i]) & 0xff] ^ (crc_ >> 8);
    }
    void AddWord(std::uint64_t value) {
        unsigned char bytes[8];
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(value);
            value >>= 8;
        }
        AddBytes(bytes, sizeof bytes);
    }
    void AddText(std::string_view text) {
        AddWord(text.size());
        AddBytes(text.data(), text.size());
    }
    std::uint64_t Value() const { return ~crc_; }

  private:
    static constexpr std::array<std::uint64_t, 256> kTable = [] {
        std::array<std::uint64_t, 256> table{};
        for (std::uint64_t i = 0; i < 256; ++i) {
            std::uint64_t crc = i;
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) ? 0xC96C5795D7870F42ull : 0);
            table[i] = crc;
        }
        return table;
    }();
    std::uint64_t crc_ = ~0ull;
};

// A value's checksum covers its key, its kind and its value as stored, so a value that is damaged,
// changes kind or turns up under another key fails it.
std::uint64_t Checksum(const PreferenceChange& value) {
    Crc64 crc;
    crc.AddText(value.key);
    switch (value.kind) {
        case PreferenceKind::Int:
            crc.AddWord(kStoredInt);
            crc.AddWord(static_cast<std::uint64_t>(static_cast<std::int64_t>(value.intValue)));
            break;
        case PreferenceKind::Float: {
            crc.AddWord(kStoredFloat);
            // NaN is stored as NULL, its payload not kept.
            if (std::isnan(value.floatValue)) {
                crc.AddWord(0);
            } else {
                crc.AddWord(1);
                crc.AddWord(std::bit_cast<std::uint64_t>(static_cast<double>(value.floatValue)));
            }
            break;
        }
        default:
            crc.AddWord(kStoredString);
            crc.AddText(value.stringValue);
            break;
    }
    return crc.Value();
}

// The state of the file and its write-ahead log as the file system has them, before SQLite sees
// them: SQLite deletes a log that lies beside an empty file, even on a read-only connection.
struct OnDisk {
    bool exists = false;
    off_t size = 0;
    std::string header;  // the first bytes, up to the header's size
    off_t walSize = -1;  // -1: no log
};

struct SideFiles {
    bool wal = false;
    bool shm = false;

    static SideFiles Of(const std::string& path) {
        struct stat info {};
        return {stat((path + "-wal").c_str(), &info) == 0, stat((path + "-shm").c_str(), &info) == 0};
    }

    // A read-only connection to a log-mode file creates an empty log and its index if they are
    // missing; a refused file is left as it was found.
    void RemoveCreatedSince(const std::string& path) const {
        struct stat info {};
        const std::string walPath = path + "-wal";
        const bool walCreated = !wal && stat(walPath.c_str(), &info) == 0;
        if (walCreated && info.st_size == 0) unlink(walPath.c_str());
        if (!shm && (wal || walCreated)) unlink((path + "-shm").c_str());
    }
};

class Database {
  public:
    sqlite3* db = nullptr;

    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { sqlite3_close_v2(db); }

    std::string Message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    // Opens the file without creating it; a file we end up refusing must not be written, not even
    // by the checkpoint of closing.
    bool Open(const std::string& path, int flags, int busyTimeoutMs) {
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) return false;
        sqlite3_extended_result_codes(db, 1);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db, busyTimeoutMs);
        return true;
    }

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

    bool Exec(const std::string& sql) {
        return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    bool Prepare(const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
    }

    static bool Step(sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        return rc == SQLITE_DONE;
    }

    static bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
        return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                                 SQLITE_STATIC) == SQLITE_OK;
    }

    // Binds (kind, value, checksum) of a saved value at `first`, `first` + 1 and `first` + 2.
    static bool BindValue(sqlite3_stmt* statement, int first, const PreferenceChange& change,
                          std::uint64_t checksum) {
        bool bound =
            sqlite3_bind_int64(statement, first + 2, static_cast<sqlite3_int64>(checksum)) == SQLITE_OK;
        switch (change.kind) {
            case PreferenceKind::Int:
                return bound && sqlite3_bind_int(statement, first, kStoredInt) == SQLITE_OK &&
                       sqlite3_bind_int(statement, first + 1, change.intValue) == SQLITE_OK;
            case PreferenceKind::Float:
                return bound && sqlite3_bind_int(statement, first, kStoredFloat) == SQLITE_OK &&
                       (std::isnan(change.floatValue)
                            ? sqlite3_bind_null(statement, first + 1)
                            : sqlite3_bind_double(statement, first + 1, change.floatValue)) == SQLITE_OK;
            default: {
                const std::string& value = change.stringValue;
                return bound && value.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max()) &&
                       sqlite3_bind_int(statement, first, kStoredString) == SQLITE_OK &&
                       (value.empty()
                            ? sqlite3_bind_zeroblob(statement, first + 1, 0)
                            : sqlite3_bind_blob(statement, first + 1, value.data(),
                                                static_cast<int>(value.size()), SQLITE_STATIC)) == SQLITE_OK;
            }
        }
    }
};

[[noreturn]] void Refuse(const std::string& path, const std::string& reason) {
    throw StorageError("Cannot read preference file " + Quote(path) + ": " + reason);
}

OnDisk Inspect(const std::string& path) {
    OnDisk disk;
    struct stat info {};
    if (stat((path + "-wal").c_str(), &info) == 0) disk.walSize = info.st_size;
    if (stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) Refuse(path, std::strerror(errno));
        return disk;
    }
    disk.exists = true;
    if (S_ISDIR(info.st_mode)) Refuse(path, "it is a folder, not a file");
    if (!S_ISREG(info.st_mode)) Refuse(path, "it is not a regular file");
    disk.size = info.st_size;
    if (disk.size == 0) return disk;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Refuse(path, std::strerror(errno));
    disk.header.resize(kHeaderSize);
    const ssize_t got = pread(fd, disk.header.data(), kHeaderSize, 0);
    const int readError = errno;
    close(fd);
    if (got < 0) Refuse(path, std::strerror(readError));
    disk.header.resize(static_cast<std::size_t>(got));
    return disk;
}

// The application id as the file's first page holds it. It is written with the first commit and
// never changes, so a file that lacks it is not ours and is not handed to SQLite at all: opening
// another program's database could roll back that program's unfinished transaction.
bool HasOurApplicationId(const std::string& header) {
    if (header.size() < kHeaderSize || header.compare(0, kDatabaseMagic.size(), kDatabaseMagic) != 0)
        return false;
    std::uint32_t id = 0;
    for (std::size_t i = 0; i < 4; ++i)
        id = (id << 8) | static_cast<unsigned char>(header[kApplicationIdOffset + i]);
    return static_cast<std::int32_t>(id) == SqlitePreferenceBackend::kApplicationId;
}

// The database's page size as its header gives it; 0 when the header holds no valid one.
std::uint32_t PageSizeOf(const std::string& header) {
    if (header.size() < kHeaderSize) return 0;
    const std::uint32_t raw =
        (std::uint32_t{static_cast<unsigned char>(header[16])} << 8) | static_cast<unsigned char>(header[17]);
    const std::uint32_t size = raw == 1 ? 65536 : raw;
    return size >= 512 && size <= 65536 && std::has_single_bit(size) ? size : 0;
}

// The write-ahead log, read as SQLite reads it (a header, then frames of a page each, every frame
// carrying the log's salts and a checksum that runs on from the frame before it) to tell apart
// what SQLite cannot: it keeps the frames up to the first one that fails and drops the rest
// silently. A crash that cut the last write short leaves only frames that never reach a commit
// after the failing one; that is recovery. A frame that fails with whole commits after it (a
// frame that checks out on its own, seeded by the checksum stored before it) is damage that would
// silently turn the save back to an earlier commit; it is refused.
class WriteAheadLog {
  public:
    static constexpr std::size_t kHeaderBytes = 32;
    static constexpr std::size_t kFrameHeaderBytes = 24;

    WriteAheadLog(std::string bytes, std::uint32_t pageSize)
        : bytes_(std::move(bytes)), pageSize_(pageSize) {}

    // Why the log is damaged, or nothing when SQLite reads what was last committed.
    std::optional<std::string> Damage() const {
        if (bytes_.size() < kHeaderBytes) return std::nullopt;  // never written whole: holds nothing
        const std::size_t frames = (bytes_.size() - kHeaderBytes) / FrameBytes();
        const std::uint32_t magic = Big(0);
        const bool magicValid = magic == kMagic || magic == kMagic + 1;
        bool headerValid = magicValid && Big(4) == kVersion && Big(8) == pageSize_;
        if (headerValid) {
            const Sum sum = Checksum(magic & 1, {0, 0}, 0, 24);
            headerValid = sum.a == Big(24) && sum.b == Big(28);
        }
        std::size_t firstBad = 0;
        if (headerValid) {
            const bool big = (magic & 1) != 0;
            Sum sum{Big(24), Big(28)};
            for (; firstBad < frames; ++firstBad) {
                if (!FrameChecks(firstBad, big, sum, Big(16), Big(20))) break;
                sum = Stored(firstBad);
            }
            if (firstBad == frames) return std::nullopt;
        } else if (frames == 0) {
            return std::nullopt;
        }
        // A damaged header leaves the salts and the byte order in doubt: the first frame was
        // written with the header, so its salts are the log's, and both orders are tried.
        const std::uint32_t salt1 = headerValid ? Big(16) : Big(kHeaderBytes + 8);
        const std::uint32_t salt2 = headerValid ? Big(20) : Big(kHeaderBytes + 12);
        for (std::size_t j = headerValid ? firstBad + 1 : 0; j < frames; ++j) {
            if (Big(FrameAt(j) + 4) == 0) continue;  // not a commit
            for (const bool big : {false, true}) {
                if (headerValid && big != ((magic & 1) != 0)) continue;
                // Seeded by the checksum stored before it, or (that checksum being the damaged
                // bytes) by the one the frame before it should have stored.
                const Sum before = j < 2 ? Sum{Big(24), Big(28)} : Stored(j - 2);
                const bool checks = j == 0
                                        ? FrameChecks(j, big, before, salt1, salt2)
                                        : FrameChecks(j, big, Stored(j - 1), salt1, salt2) ||
                                              FrameChecks(j, big, FrameSum(j - 1, big, before), salt1, salt2);
                if (!checks) continue;
                const std::string what =
                    headerValid ? "frame " + std::to_string(firstBad + 1) + " of " + std::to_string(frames)
                                : "the header";
                return what + " of its write-ahead log fails its checksum, and commits follow it";
            }
        }
        return std::nullopt;
    }

  private:
    static constexpr std::uint32_t kMagic = 0x377f0682;
    static constexpr std::uint32_t kVersion = 3007000;

    struct Sum {
        std::uint32_t a = 0, b = 0;
    };

    std::size_t FrameBytes() const { return kFrameHeaderBytes + pageSize_; }
    std::size_t FrameAt(std::size_t frame) const { return kHeaderBytes + frame * FrameBytes(); }

    std::uint32_t Big(std::size_t at) const {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes_[at + i]);
        return value;
    }
    std::uint32_t Little(std::size_t at) const {
        std::uint32_t value = 0;
        for (std::size_t i = 4; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes_[at + i]);
        return value;
    }
    Sum Stored(std::size_t frame) const { return {Big(FrameAt(frame) + 16), Big(FrameAt(frame) + 20)}; }

    // SQLite's running checksum over `size` bytes (a multiple of 8) from `at`, in 32-bit words of
    // the log's byte order.
    Sum Checksum(bool big, Sum sum, std::size_t at, std::size_t size) const {
        for (std::size_t i = at; i < at + size; i += 8) {
            sum.a += (big ? Big(i) : Little(i)) + sum.b;
            sum.b += (big ? Big(i + 4) : Little(i + 4)) + sum.a;
        }
        return sum;
    }

    // The checksum frame `frame` should store after a frame whose checksum is `sum`.
    Sum FrameSum(std::size_t frame, bool big, Sum sum) const {
        const std::size_t at = FrameAt(frame);
        return Checksum(big, Checksum(big, sum, at, 8), at + kFrameHeaderBytes, pageSize_);
    }

    // Whether frame `frame` checks out after a frame whose checksum is `sum`.
    bool FrameChecks(std::size_t frame, bool big, Sum sum, std::uint32_t salt1, std::uint32_t salt2) const {
        const std::size_t at = FrameAt(frame);
        if (Big(at) == 0 || Big(at + 8) != salt1 || Big(at + 12) != salt2) return false;
        const Sum computed = FrameSum(frame, big, sum);
        const Sum stored = Stored(frame);
        return computed.a == stored.a && computed.b == stored.b;
    }

    std::string bytes_;
    std::uint32_t pageSize_;
};

// Refuses a save whose write-ahead log was damaged before later commits.
void CheckWriteAheadLog(const std::string& path, const OnDisk& disk) {
    const std::uint32_t pageSize = PageSizeOf(disk.header);
    // Without a page size SQLite refuses the file itself; a log too short for a frame holds none.
    if (pageSize == 0 || disk.walSize < static_cast<off_t>(WriteAheadLog::kHeaderBytes)) return;
    const std::string walPath = path + "-wal";
    const int fd = open(walPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Refuse(path, walPath + ": " + std::strerror(errno));
    std::string bytes(static_cast<std::size_t>(disk.walSize), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int readError = errno;
            close(fd);
            Refuse(path, walPath + ": " + std::strerror(readError));
        }
        if (n == 0) break;  // shorter than it was a moment ago: read what is there
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    bytes.resize(got);
    if (const auto damage = WriteAheadLog(std::move(bytes), pageSize).Damage())
        Refuse(path, "the file is damaged (" + *damage + ")");
}

// What the read-only pass found.
struct Checked {
    bool hotJournal = false;  // an unfinished transaction waits to be rolled back
    int format = 0;
    std::vector<PreferenceChange> values;
};

void CheckSchema(sqlite3* db, const std::string& path, int format) {
    std::vector<std::string> expected = {std::string("table prefs prefs ") +
                                         (format == 1 ? kValuesV1 : kValuesV2)};
    if (format >= 2) expected.push_back(std::string("table seal seal ") + kSealV2);
    std::vector<std::string> found;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT type || ' ' || name || ' ' || tbl_name || ' ' || sql FROM sqlite_master "
                           "ORDER BY name",
                           -1, &raw, nullptr) != SQLITE_OK)
        Refuse(path, sqlite3_errmsg(db));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> select(raw, sqlite3_finalize);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(raw, 0);
        found.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    if (rc != SQLITE_DONE) Refuse(path, sqlite3_errmsg(db));
    if (found != expected)
        Refuse(path, "the file is damaged (its tables are not those of format version " +
                         std::to_string(format) + ")");
}

// Reads every value, checking each against the rules of its format. The scan walks the table's
// tree, so its keys must rise strictly: writes find a key's row by that order, and a row out of
// place would be passed by and written again beside itself.
std::vector<PreferenceChange> ReadValues(sqlite3* db, const std::string& path, int format) {
    auto damaged = [&](const std::string& what) { Refuse(path, "the file is damaged (" + what + ")"); };
    const bool checked = format >= 2;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(
            db,
            checked ? "SELECT key, kind, value, checksum FROM prefs" : "SELECT key, kind, value FROM prefs",
            -1, &raw, nullptr) != SQLITE_OK)
        Refuse(path, sqlite3_errmsg(db));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> select(raw, sqlite3_finalize);
    auto bytes = [&](int column) {
        const void* data = sqlite3_column_blob(raw, column);
        const int size = sqlite3_column_bytes(raw, column);
        return size > 0 ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                        : std::string();
    };
    std::vector<PreferenceChange> saved;
    std::uint64_t digest = 0;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        PreferenceChange& entry = saved.emplace_back();
        entry.key = bytes(0);
        const std::string key = "'" + Printable(entry.key) + "'";
        if (sqlite3_column_type(raw, 0) != SQLITE_TEXT) damaged("a key that is not text: " + key);
        if (saved.size() > 1 && !(saved[saved.size() - 2].key < entry.key))
            damaged("key " + key + " out of order");
        const int type = sqlite3_column_type(raw, 2);
        switch (sqlite3_column_int(raw, 1)) {
            case kStoredInt: {
                const sqlite3_int64 value = sqlite3_column_int64(raw, 2);
                if (type != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX)
                    damaged("bad integer under key " + key);
                entry.kind = PreferenceKind::Int;
                entry.intValue = static_cast<int>(value);
                break;
            }
            case kStoredFloat:
                // Older files may hold a whole float as an integer; this format writes only reals.
                if (type != SQLITE_FLOAT && type != SQLITE_NULL && (checked || type != SQLITE_INTEGER))
                    damaged("bad float under key " + key);
                entry.kind = PreferenceKind::Float;
                // SQLite keeps NaN as NULL.
                entry.floatValue = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                       : static_cast<float>(sqlite3_column_double(raw, 2));
                if (checked && type == SQLITE_FLOAT &&
                    static_cast<double>(entry.floatValue) != sqlite3_column_double(raw, 2))
                    damaged("bad float under key " + key);
                break;
            case kStoredString:
                if (type != SQLITE_BLOB && (checked || type != SQLITE_TEXT))
                    damaged("bad string under key " + key);
                entry.kind = PreferenceKind::String;
                entry.stringValue = bytes(2);
                break;
            default:
                damaged("unknown value kind under key " + key);
        }
        if (checked) {
            if (sqlite3_column_type(raw, 3) != SQLITE_INTEGER ||
                static_cast<std::uint64_t>(sqlite3_column_int64(raw, 3)) != Checksum(entry))
                damaged("the value under key " + key + " fails its checksum");
            digest ^= Checksum(entry);
        }
    }
    if (rc != SQLITE_DONE) Refuse(path, sqlite3_errmsg(db));
    if (!checked) return saved;

    sqlite3_stmt* rawSeal = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT id, rows, digest FROM seal", -1, &rawSeal, nullptr) != SQLITE_OK)
        Refuse(path, sqlite3_errmsg(db));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> seal(rawSeal, sqlite3_finalize);
    bool sealed = sqlite3_step(rawSeal) == SQLITE_ROW && sqlite3_column_type(rawSeal, 1) == SQLITE_INTEGER &&
                  sqlite3_column_type(rawSeal, 2) == SQLITE_INTEGER &&
                  sqlite3_column_int64(rawSeal, 0) == 1 &&
                  sqlite3_column_int64(rawSeal, 1) == static_cast<sqlite3_int64>(saved.size()) &&
                  static_cast<std::uint64_t>(sqlite3_column_int64(rawSeal, 2)) == digest;
    sealed = sealed && sqlite3_step(rawSeal) == SQLITE_DONE;
    if (!sealed) damaged("its values do not match its seal: a value is missing or was added");
    return saved;
}

// Every check that needs nothing written, on a connection that cannot write.
Checked ReadChecked(Database& c, const std::string& path) {
    Checked result;
    std::string version, applicationId;
    if (!c.Query("PRAGMA user_version", &version)) {
        if (sqlite3_extended_errcode(c.db) == SQLITE_READONLY_ROLLBACK) {
            result.hotJournal = true;
            return result;
        }
        Refuse(path, c.Message());
    }
    if (!c.Query("PRAGMA application_id", &applicationId)) Refuse(path, c.Message());
    if (applicationId != std::to_string(SqlitePreferenceBackend::kApplicationId))
        Refuse(path, "it is not a preference file");
    const long long format = std::stoll(version);
    if (format > SqlitePreferenceBackend::kFormatVersion)
        Refuse(path, "its format version " + version + " is newer than this build reads (" +
                         std::to_string(SqlitePreferenceBackend::kFormatVersion) + ")");
    if (format < SqlitePreferenceBackend::kOldestFormatVersion)
        Refuse(path, "unknown format version " + version);
    std::string check;
    if (!c.Query("PRAGMA quick_check(1)", &check)) Refuse(path, c.Message());
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');
        Refuse(path, "the file is damaged (" + check + ")");
    }
    result.format = static_cast<int>(format);
    CheckSchema(c.db, path, result.format);
    result.values = ReadValues(c.db, path, result.format);
    return result;
}

}  // namespace

struct SqlitePreferenceBackend::Connection : Database {
    sqlite3_stmt* lookup = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;
    sqlite3_stmt* readSeal = nullptr;
    sqlite3_stmt* writeSeal = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        for (sqlite3_stmt* statement : {lookup, upsert, remove, clear, readSeal, writeSeal})
            sqlite3_finalize(statement);
    }
};

SqlitePreferenceBackend::SqlitePreferenceBackend(std::string path, Options options) : path_(std::move(path)) {
    lock_.emplace(path_);  // before anything reads the file: another run may be writing it
    const SideFiles before = SideFiles::Of(path_);
    try {
        Open(options);
    } catch (const StorageError&) {
        db_.reset();
        before.RemoveCreatedSince(path_);
        lock_.reset();
        throw;
    }
}

void SqlitePreferenceBackend::Open(const Options& options) {
    // At most one unfinished transaction of our own is rolled back; the file is then looked at anew.
    for (int pass = 0;; ++pass) {
        const OnDisk disk = Inspect(path_);
        if (disk.size == 0) {
            // Every commit of ours writes the file itself before its log is used, so an empty file
            // with a log that holds data lost its contents.
            if (disk.walSize > 0)
                Refuse(path_, std::string("the file is damaged (it is ") +
                                  (disk.exists ? "empty" : "missing") + ", but its write-ahead log holds " +
                                  std::to_string(disk.walSize) + " bytes)");
            Create(options);
            return;
        }
        if (!HasOurApplicationId(disk.header)) Refuse(path_, "it is not a preference file");
        CheckWriteAheadLog(path_, disk);

        Checked found;
        {
            Database reader;
            if (!reader.Open(path_, SQLITE_OPEN_READONLY, options.busyTimeoutMs))
                Refuse(path_, reader.Message());
            found = ReadChecked(reader, path_);
        }
        if (found.hotJournal) {
            // Our own commit was cut short (a killed first save): rolling it back is how the file
            // gets to its last whole state.
            if (pass > 0) Refuse(path_, "an unfinished transaction in its journal could not be rolled back");
            Database recover;
            if (!recover.Open(path_, SQLITE_OPEN_READWRITE, options.busyTimeoutMs))
                Refuse(path_, recover.Message());
            if (sqlite3_db_readonly(recover.db, "main") == 1) Refuse(path_, "it is read-only");
            if (!recover.Query("SELECT count(*) FROM sqlite_master")) Refuse(path_, recover.Message());
            continue;
        }
        OpenForWriting(options, SQLITE_OPEN_READWRITE);
        if (found.format < kFormatVersion) Migrate(found.values);
        loaded_ = std::move(found.values);
        PrepareStatements();
        return;
    }
}

void SqlitePreferenceBackend::OpenForWriting(const Options& options, int flags) {
    db_ = std::make_unique<Connection>();
    if (!db_->Open(path_, flags, options.busyTimeoutMs)) Refuse(path_, db_->Message());
    // SQLite quietly falls back to reading a file it may not write; saving would then fail forever.
    if (sqlite3_db_readonly(db_->db, "main") == 1) Refuse(path_, "it is read-only");
}

void SqlitePreferenceBackend::Create(const Options& options) {
    OpenForWriting(options, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    Connection& c = *db_;
    std::string applicationId, version, objects;
    if (!c.Query("PRAGMA application_id", &applicationId) || !c.Query("PRAGMA user_version", &version) ||
        !c.Query("SELECT count(*) FROM sqlite_master", &objects))
        Refuse(path_, c.Message());
    struct stat info {};
    if (stat(path_.c_str(), &info) != 0 || info.st_size != 0 || applicationId != "0" || version != "0" ||
        objects != "0")
        Refuse(path_, "it changed while it was being opened");
    // The header goes in with the tables, in one commit, so that a half-made file cannot exist.
    // The file is in rollback mode until then, so this commit writes the file itself.
    const std::string schema =
        std::string("BEGIN IMMEDIATE;") + kValuesV2 + ";" + kSealV2 +
        ";INSERT INTO seal VALUES(1, 0, 0);PRAGMA application_id = " + std::to_string(kApplicationId) +
        ";PRAGMA user_version = " + std::to_string(kFormatVersion) + ";COMMIT;";
    if (!c.Exec(schema)) {
        const std::string reason = c.Message();
        if (!sqlite3_get_autocommit(c.db)) c.Exec("ROLLBACK");
        Refuse(path_, reason);
    }
    PrepareStatements();
}

void SqlitePreferenceBackend::Migrate(const std::vector<PreferenceChange>& values) {
    Connection& c = *db_;
    auto fail = [&]() {
        const std::string reason = c.Message();
        if (!sqlite3_get_autocommit(c.db)) c.Exec("ROLLBACK");
        Refuse(path_,
               "it could not be brought to format version " + std::to_string(kFormatVersion) + ": " + reason);
    };
    // A log-mode file commits the whole migration or none of it, whenever the process dies.
    if (!c.Query("PRAGMA journal_mode = WAL")) fail();
    if (!c.Exec(std::string("BEGIN IMMEDIATE;DROP TABLE prefs;") + kValuesV2 + ";" + kSealV2)) fail();
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(c.db, "INSERT INTO prefs(key, kind, value, checksum) VALUES(?1, ?2, ?3, ?4)", -1,
                           &raw, nullptr) != SQLITE_OK)
        fail();
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> insert(raw, sqlite3_finalize);
    std::uint64_t digest = 0;
    for (const PreferenceChange& value : values) {
        const std::uint64_t checksum = Checksum(value);
        digest ^= checksum;
        if (!Database::BindText(raw, 1, value.key) || !Database::BindValue(raw, 2, value, checksum) ||
            !Database::Step(raw))
            fail();
    }
    if (!c.Exec("INSERT INTO seal VALUES(1, " + std::to_string(values.size()) + ", " +
                std::to_string(static_cast<sqlite3_int64>(digest)) +
                ");PRAGMA user_version = " + std::to_string(kFormatVersion) + ";COMMIT"))
        fail();
}

void SqlitePreferenceBackend::PrepareStatements() {
    Connection& c = *db_;
    // Only now, with the whole file read and checked, may anything be written.
    if (!c.Query("PRAGMA journal_mode = WAL")) Refuse(path_, c.Message());
    // In WAL mode NORMAL never tears the file; a power cut may lose the last commits, a killed
    // process loses none.
    if (!c.Query("PRAGMA synchronous = NORMAL")) Refuse(path_, c.Message());
    if (!c.Prepare("SELECT checksum FROM prefs WHERE key = ?1", &c.lookup) ||
        !c.Prepare("INSERT INTO prefs(key, kind, value, checksum) VALUES(?1, ?2, ?3, ?4) "
                   "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value, "
                   "checksum = excluded.checksum",
                   &c.upsert) ||
        !c.Prepare("DELETE FROM prefs WHERE key = ?1", &c.remove) ||
        !c.Prepare("DELETE FROM prefs", &c.clear) ||
        !c.Prepare("SELECT rows, digest FROM seal WHERE id = 1", &c.readSeal) ||
        !c.Prepare("UPDATE seal SET rows = ?1, digest = ?2 WHERE id = 1", &c.writeSeal))
        Refuse(path_, c.Message());
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

SqlitePreferenceBackend::~SqlitePreferenceBackend() = default;

std::vector<PreferenceChange> SqlitePreferenceBackend::Load() {
    return std::move(loaded_);
}

void SqlitePreferenceBackend::Commit(const PreferenceBatch& batch) {
    Connection& c = *db_;
    auto fail = [&](const std::string& reason) -> void {
        if (!sqlite3_get_autocommit(c.db)) c.Exec("ROLLBACK");
        throw StorageError("Cannot write preference file " + Quote(path_) + ": " + reason);
    };
    if (!c.Exec("BEGIN IMMEDIATE")) fail(c.Message());
    // The seal is read and written inside the transaction, so it always matches what is committed.
    if (sqlite3_step(c.readSeal) != SQLITE_ROW) {
        sqlite3_reset(c.readSeal);
        fail(c.Message());
    }
    sqlite3_int64 rows = sqlite3_column_int64(c.readSeal, 0);
    auto digest = static_cast<std::uint64_t>(sqlite3_column_int64(c.readSeal, 1));
    sqlite3_reset(c.readSeal);
    if (batch.clearAll) {
        if (!Database::Step(c.clear)) fail(c.Message());
        rows = 0;
        digest = 0;
    }
    for (const PreferenceChange& change : batch.changes) {
        if (!Database::BindText(c.lookup, 1, change.key)) fail("a key too long to save");
        const int found = sqlite3_step(c.lookup);
        if (found == SQLITE_ROW) {
            --rows;
            digest ^= static_cast<std::uint64_t>(sqlite3_column_int64(c.lookup, 0));
        }
        sqlite3_reset(c.lookup);
        if (found != SQLITE_ROW && found != SQLITE_DONE) fail(c.Message());
        if (change.kind == PreferenceKind::None) {
            if (found == SQLITE_ROW &&
                (!Database::BindText(c.remove, 1, change.key) || !Database::Step(c.remove)))
                fail(c.Message());
            continue;
        }
        const std::uint64_t checksum = Checksum(change);
        if (!Database::BindText(c.upsert, 1, change.key) ||
            !Database::BindValue(c.upsert, 2, change, checksum) || !Database::Step(c.upsert))
            fail(c.Message());
        ++rows;
        digest ^= checksum;
    }
    if (sqlite3_bind_int64(c.writeSeal, 1, rows) != SQLITE_OK ||
        sqlite3_bind_int64(c.writeSeal, 2, static_cast<sqlite3_int64>(digest)) != SQLITE_OK ||
        !Database::Step(c.writeSeal))
        fail(c.Message());
    if (!c.Exec("COMMIT")) fail(c.Message());
}

void SqlitePreferenceBackend::Checkpoint() {
    if (sqlite3_wal_checkpoint_v2(db_->db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK)
        throw StorageError("Cannot write preference file " + Quote(path_) + ": " + db_->Message());
}

}  // namespace Platform
