#include "engine/store/KeyValueStore.hpp"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <system_error>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/DataFolder.hpp"

namespace engine {

namespace {

// The kind is stored beside the value so a read of another kind gives the caller's default.
enum class Kind : int { Int = 1, Float = 2, Text = 3 };

std::filesystem::path g_dataDir;
std::unique_ptr<KeyValueStore> g_default;
const StaticReset g_reset([] { g_default.reset(); });

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv(key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT "
    "ROWID";
constexpr const char* kPut =
    "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kGet = "SELECT value, kind FROM kv WHERE key = ?1";
constexpr const char* kDel = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kDelAll = "DELETE FROM kv";

// A journal belongs to the database beside it; left behind, a stale write-ahead log would be
// replayed into the fresh store. "-shm" is only an index SQLite rebuilds.
constexpr const char* kJournals[] = {"-wal", "-journal"};

// SQLite binds a null pointer as NULL, so empty views need a real address.
const char* Bytes(std::string_view s) {
    return s.data() ? s.data() : "";
}
int Length(std::string_view s) {
    return static_cast<int>(s.size());
}

// SQLite takes lengths as ints; longer input is refused whole rather than cut.
bool TooLong(std::string_view s) {
    return s.size() > static_cast<std::size_t>(std::numeric_limits<int>::max());
}

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

std::string Stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames the unreadable file (and its journals) to "<file>.corrupt-<timestamp>"; the player's data
// is never deleted. Empty on failure, with `why` set.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& why) {
    namespace fs = std::filesystem;
    const std::string base = ".corrupt-" + Stamp();
    fs::path target = WithSuffix(file, base);
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(WithSuffix(target, "-wal"), ec); ++n)
        target = WithSuffix(file, base + "-" + std::to_string(n));
    fs::rename(file, target, ec);
    if (ec) {
        why = ec.message();
        return {};
    }
    fs::remove(WithSuffix(file, "-shm"), ec);
    for (const char* s : kJournals) {
        const fs::path side = WithSuffix(file, s);
        if (!fs::exists(side, ec)) continue;
        // An empty journal holds nothing; one we cannot move or remove must not meet the fresh store.
        if (fs::file_size(side, ec) == 0 && fs::remove(side, ec)) continue;
        fs::rename(side, WithSuffix(target, s), ec);
        if (ec) {
            why = "cannot move " + side.string() + ": " + ec.message();
            return {};
        }
    }
    return target;
}

}  // namespace

struct KeyValueStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    std::string name;  // for log lines
    bool readOnly = false;
    bool toldReadOnly = false;
    int txDepth = 0;
    bool txFailed = false;

    ~Impl() { Close(); }

    void Close() {
        for (sqlite3_stmt** s : {&put, &get, &del, &delAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    void KeepFilesOnClose(bool keep) {
        int on = keep ? 1 : 0;
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on, nullptr);
        sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &on);
    }

    int Fail(int rc, std::string& why) {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return rc;
    }

    // Opens `target` and checks it is a sound database of ours before changing anything in it;
    // SQLITE_OK, or the error with `why` set (SQLITE_FORMAT: a database, but not one of ours).
    int Connect(const std::string& target, bool readOnlyOpen, std::string& why) {
        readOnly = readOnlyOpen;
        const int flags = readOnlyOpen ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                                       : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        int rc = sqlite3_open_v2(target.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, why);
        sqlite3_extended_result_codes(db, 1);
        // Until the file is known to be sound, closing must neither fold its log into it nor delete
        // the log: both belong to the player and go aside with the file.
        KeepFilesOnClose(true);
        // Another copy of the game on the same folder waits briefly rather than failing a write.
        sqlite3_busy_timeout(db, 2000);
        if ((rc = QuickCheck(why)) != SQLITE_OK) return rc;
        bool hasTable = false;
        if ((rc = CheckSchema(hasTable, why)) != SQLITE_OK) return rc;
        if (!readOnlyOpen) {
            // FULL syncs the log on every commit, so an acknowledged write survives a crash or power loss.
            for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"})
                if ((rc = sqlite3_exec(db, pragma, nullptr, nullptr, nullptr)) != SQLITE_OK)
                    return Fail(rc, why);
            KeepFilesOnClose(false);
            if ((rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK)
                return Fail(rc, why);
        } else if (!hasTable) {
            why = "it holds no saved settings";
            return SQLITE_CANTOPEN;
        }
        for (auto [sql, stmt] : {std::pair{kPut, &put}, {kGet, &get}, {kDel, &del}, {kDelAll, &delAll}})
            if ((rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr)) != SQLITE_OK)
                return Fail(rc, why);
        return SQLITE_OK;
    }

    int QuickCheck(std::string& why) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &s, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, why);
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            const std::string result = text ? text : "";
            rc = result == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
            if (rc != SQLITE_OK) why = result;
        } else {
            Fail(rc, why);
        }
        sqlite3_finalize(s);
        return rc;
    }

    // Ours is user_version 0 with the one table kv(key, kind, value), or an empty file.
    int CheckSchema(bool& hasTable, std::string& why) {
        auto rows = [&](const char* sql, auto&& each) {
            sqlite3_stmt* s = nullptr;
            int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
            if (rc != SQLITE_OK) return Fail(rc, why);
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) each(s);
            sqlite3_finalize(s);
            return rc == SQLITE_DONE ? SQLITE_OK : Fail(rc, why);
        };
        auto text = [](sqlite3_stmt* s, int i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
            return std::string(t ? t : "");
        };
        long long version = 0;
        std::vector<std::string> objects, columns;
        int rc = rows("PRAGMA user_version", [&](sqlite3_stmt* s) { version = sqlite3_column_int64(s, 0); });
        if (rc == SQLITE_OK)
            rc = rows(
                "SELECT type || ' ' || name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                [&](sqlite3_stmt* s) { objects.push_back(text(s, 0)); });
        if (rc == SQLITE_OK)
            rc = rows("PRAGMA table_info(kv)", [&](sqlite3_stmt* s) { columns.push_back(text(s, 1)); });
        if (rc != SQLITE_OK) return rc;
        if (version != 0) {
            why = "schema version " + std::to_string(version) + " is not ours (0)";
            return SQLITE_FORMAT;
        }
        for (const std::string& o : objects)
            if (o != "table kv") {
                why = "it holds " + o + ", which is not ours";
                return SQLITE_FORMAT;
            }
        hasTable = !objects.empty();
        if (hasTable && columns != std::vector<std::string>{"key", "kind", "value"}) {
            std::string list;
            for (auto& c : columns) list += (list.empty() ? "" : ", ") + c;
            why = "its table kv has the columns (" + list + "), not (key, kind, value)";
            return SQLITE_FORMAT;
        }
        return SQLITE_OK;
    }

    struct Row {
        std::string key;
        int kind = 0;
        int type = SQLITE_NULL;
        sqlite3_int64 i = 0;
        double d = 0;
        std::string text;
    };

    // Every row a damaged file still gives up, read from both ends so one bad page in the middle
    // costs only what sits on it.
    std::map<std::string, Row> Salvage() {
        std::map<std::string, Row> out;
        if (!db) return out;
        for (const char* sql : {"SELECT key, kind, value FROM kv ORDER BY key ASC",
                                "SELECT key, kind, value FROM kv ORDER BY key DESC"}) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) continue;
            while (sqlite3_step(s) == SQLITE_ROW) {
                Row r;
                const auto* k = static_cast<const char*>(sqlite3_column_blob(s, 0));
                r.key.assign(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
                r.kind = sqlite3_column_int(s, 1);
                r.type = sqlite3_column_type(s, 2);
                if (r.type == SQLITE_INTEGER) r.i = sqlite3_column_int64(s, 2);
                if (r.type == SQLITE_FLOAT) r.d = sqlite3_column_double(s, 2);
                if (r.type == SQLITE_TEXT || r.type == SQLITE_BLOB) {
                    const auto* t = static_cast<const char*>(sqlite3_column_blob(s, 2));
                    r.text.assign(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 2)));
                }
                out.emplace(r.key, std::move(r));
            }
            sqlite3_finalize(s);
        }
        return out;
    }

    bool Restore(const std::map<std::string, Row>& rows) {
        return Together([&] {
            for (auto& [key, r] : rows) {
                BindKey(put, r.key);
                sqlite3_bind_int(put, 2, r.kind);
                if (r.type == SQLITE_INTEGER) sqlite3_bind_int64(put, 3, r.i);
                if (r.type == SQLITE_FLOAT) sqlite3_bind_double(put, 3, r.d);
                if (r.type == SQLITE_TEXT)
                    sqlite3_bind_text(put, 3, r.text.data(), Length(r.text), SQLITE_STATIC);
                if (r.type == SQLITE_BLOB)
                    sqlite3_bind_blob(put, 3, r.text.data(), Length(r.text), SQLITE_STATIC);
                Write(put, "write");
            }
        });
    }

    bool Refused(std::string_view what) {
        if (readOnly) {
            if (!toldReadOnly) log::Error("store: {} is read-only this session; {} not saved", name, what);
            toldReadOnly = true;
        } else {
            log::Error("store: {} failed in {}: {}", what, name, db ? sqlite3_errmsg(db) : "not open");
        }
        if (txDepth > 0) txFailed = true;
        return false;
    }

    // Runs a write to its end; outside WriteTogether each one is its own committed transaction.
    bool Write(sqlite3_stmt* s, std::string_view what) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE || Refused(what);
    }

    bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    bool Together(const std::function<void()>& writes) {
        if (txDepth > 0) {
            writes();
            return !txFailed;
        }
        if (readOnly) return Refused("a write");
        if (!Exec("BEGIN IMMEDIATE")) return Refused("a write");
        txDepth = 1;
        txFailed = false;
        try {
            writes();
        } catch (...) {
            txDepth = 0;
            Exec("ROLLBACK");
            throw;
        }
        txDepth = 0;
        if (!txFailed && Exec("COMMIT")) return true;
        if (!txFailed) Refused("a commit");
        Exec("ROLLBACK");
        return false;
    }

    // Bound without a copy: every statement is reset (and unbound) before the call returns.
    void BindKey(sqlite3_stmt* s, std::string_view key) {
        sqlite3_bind_blob(s, 1, Bytes(key), Length(key), SQLITE_STATIC);
    }

    template <class BindValue>
    bool Put(std::string_view key, Kind kind, BindValue bindValue) {
        if (TooLong(key)) {
            log::Error("store: a key of {} bytes is too long to save", key.size());
            if (txDepth > 0) txFailed = true;
            return false;
        }
        BindKey(put, key);
        sqlite3_bind_int(put, 2, static_cast<int>(kind));
        bindValue(put, 3);
        return Write(put, "write");
    }

    // Looks `key` up; calls `read(stmt)` when a value of `kind` is there (or of any kind when
    // `kind` is empty). True when it was called.
    template <class Read>
    bool Get(std::string_view key, std::optional<Kind> kind, Read read) {
        if (TooLong(key)) return false;  // never saved
        BindKey(get, key);
        const int rc = sqlite3_step(get);
        bool found = false;
        if (rc == SQLITE_ROW) {
            found = !kind || sqlite3_column_int(get, 1) == static_cast<int>(*kind);
            if (found) read(get);
        } else if (rc != SQLITE_DONE) {
            log::Error("store: read failed in {}: {}", name, sqlite3_errmsg(db));
        }
        sqlite3_reset(get);
        sqlite3_clear_bindings(get);
        return found;
    }
};

KeyValueStore::~KeyValueStore() = default;

namespace {
std::string ReadOnlyUri(const std::filesystem::path& file, bool immutable) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-') {
            uri += char(c);
        } else {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

// Failures that mean "cannot write here" rather than "this is not a database".
bool CannotWrite(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL ||
           primary == SQLITE_IOERR || primary == SQLITE_PERM;
}
}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Absolute, so a file named like one of SQLite's special names stays a file.
    const fs::path path = fs::absolute(file, ec);
    if (ec || file.empty()) {
        log::Error("store: cannot open \"{}\": not a usable path", file.string());
        return nullptr;
    }
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);

    std::unique_ptr<KeyValueStore> store(new KeyValueStore);
    store->impl_ = std::make_unique<Impl>();
    Impl& impl = *store->impl_;
    impl.name = path.string();
    std::string why;
    int rc = impl.Connect(path.string(), false, why);
    if (rc != SQLITE_OK && IsCorruption(rc)) {
        auto rows = impl.Salvage();
        impl.Close();
        std::string moveWhy;
        const fs::path aside = MoveAside(path, moveWhy);
        if (aside.empty()) {
            log::Error(
                "store: {} is not a readable database ({}) and could not be moved aside ({}); not opened",
                path.string(), why, moveWhy);
            return nullptr;
        }
        rc = impl.Connect(path.string(), false, why);
        const bool restored = rc == SQLITE_OK && !rows.empty() && impl.Restore(rows);
        if (restored)
            log::Error(
                "store: {} is damaged ({}); moved it to {} and carried the {} values that still read "
                "into a fresh store",
                path.string(), why, aside.string(), rows.size());
        else
            log::Error("store: {} is not a readable database ({}); moved it to {} and started a fresh store",
                       path.string(), why, aside.string());
    }
    if (rc != SQLITE_OK && (rc & 0xff) == SQLITE_FORMAT) {
        log::Error("store: {} is not a store of this game ({}); left as it is and not opened", path.string(),
                   why);
        return nullptr;
    }
    if (rc != SQLITE_OK && CannotWrite(rc) && fs::is_regular_file(path, ec)) {
        impl.Close();
        std::string readWhy;
        // A log SQLite cannot index here (no -shm, folder not writable) can only be read as an
        // unchanging file, which is right when there is no log with writes in it.
        const bool logHoldsWrites = fs::file_size(WithSuffix(path, "-wal"), ec) > 0 && !ec;
        bool opened = impl.Connect(ReadOnlyUri(path, false), true, readWhy) == SQLITE_OK;
        if (!opened && !logHoldsWrites) {
            impl.Close();
            opened = impl.Connect(ReadOnlyUri(path, true), true, readWhy) == SQLITE_OK;
        }
        if (opened) {
            log::Error(
                "store: {} cannot be written ({}); playing from it read-only, progress cannot be saved "
                "this session",
                path.string(), why);
            return store;
        }
        why += "; read-only: " + readWhy;
    }
    if (rc != SQLITE_OK) {
        log::Error("store: cannot open {}: {}", path.string(), why);
        return nullptr;
    }
    return store;
}

bool KeyValueStore::WriteTogether(const std::function<void()>& writes) {
    return impl_->Together(writes);
}

bool KeyValueStore::readOnly() const {
    return impl_->readOnly;
}

bool KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    return impl_->Put(key, Kind::Int, [value](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, i, value); });
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL; the read side turns it back.
    return impl_->Put(key, Kind::Float,
                      [value](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, value); });
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    if (TooLong(value)) {
        log::Error("store: text of {} bytes is too long to save", value.size());
        if (impl_->txDepth > 0) impl_->txFailed = true;
        return false;
    }
    return impl_->Put(key, Kind::Text, [value](sqlite3_stmt* s, int i) {
        sqlite3_bind_text(s, i, Bytes(value), Length(value), SQLITE_STATIC);
    });
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t def) const {
    std::int32_t out = def;
    impl_->Get(key, Kind::Int, [&](sqlite3_stmt* s) {
        const sqlite3_int64 v = sqlite3_column_int64(s, 0);
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
            out = static_cast<std::int32_t>(v);
        else
            log::Error("store: \"{}\" holds {}, beyond a 32-bit integer; reading {} instead", key, v, def);
    });
    return out;
}

float KeyValueStore::GetFloat(std::string_view key, float def) const {
    float out = def;
    impl_->Get(key, Kind::Float, [&](sqlite3_stmt* s) {
        out = sqlite3_column_type(s, 0) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                       : static_cast<float>(sqlite3_column_double(s, 0));
    });
    return out;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view def) const {
    std::string out(def);
    impl_->Get(key, Kind::Text, [&](sqlite3_stmt* s) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        out.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    });
    return out;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return impl_->Get(key, std::nullopt, [](sqlite3_stmt*) {});
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    if (TooLong(key)) return false;
    impl_->BindKey(impl_->del, key);
    return impl_->Write(impl_->del, "delete");
}

bool KeyValueStore::DeleteAll() {
    return impl_->Write(impl_->delAll, "delete all");
}

KeyValueStore& KeyValueStore::Default() {
    if (g_default) return *g_default;
    const std::filesystem::path dir = DataDir();
    g_default = Open(dir / "prefs.sqlite");
    if (!g_default) {
        // The game keeps running; only this session's settings are lost.
        log::Error("store: saved settings in {} are unavailable; using a store in memory this session",
                   dir.string());
        g_default.reset(new KeyValueStore);
        g_default->impl_ = std::make_unique<Impl>();
        g_default->impl_->name = "memory";
        // Without even that, every call fails softly: SQLite treats the missing statements as misuse.
        std::string why;
        if (g_default->impl_->Connect(":memory:", false, why) != SQLITE_OK)
            log::Error("store: cannot open a store in memory: {}", why);
    }
    return *g_default;
}

void KeyValueStore::SetDataDir(std::filesystem::path dir) {
    if (dir != g_dataDir) g_default.reset();
    g_dataDir = std::move(dir);
}

std::filesystem::path KeyValueStore::DataDir() {
    if (!g_dataDir.empty()) return g_dataDir;
    const std::filesystem::path dir = DataFolder::Default();
    if (dir.empty()) return "shardfall";  // no home folder at all: beside the game
    return DataFolder::CarryOverOld(dir);
}

}  // namespace engine
