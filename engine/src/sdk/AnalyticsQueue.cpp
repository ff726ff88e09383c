/*
 * Keeps a bounded first-in, first-out list of text payloads, plus a small key-value table, in an
 * SQLite file. Push stores one payload and trims the oldest in the same transaction; Peek reads
 * from the old end without deleting, and Remove deletes by id once the caller has finished with
 * the entries. Open creates the file and tables and must succeed first, since the other methods
 * work on its connection.
 */
#include "engine/sdk/AnalyticsQueue.hpp"

#include <sqlite3.h>

#include "engine/core/Log.hpp"

namespace engine::sdk {

struct AnalyticsQueue::Impl {
    sqlite3* db = nullptr;
    // sqlite3_open_v2 can leave a handle even when it fails, so this also closes the connection
    // when Open returns early.
    ~Impl() {
        if (db) sqlite3_close_v2(db);
    }

    bool Exec(const char* sql, std::string* error = nullptr) const {
        char* message = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            if (error)
                *error = message ? message : sqlite3_errstr(rc);
            else
                log::Error("analytics queue: {}", message ? message : sqlite3_errstr(rc));
        }
        sqlite3_free(message);
        return rc == SQLITE_OK;
    }

    // One prepared statement, finalised on scope exit.
    struct Statement {
        sqlite3_stmt* s = nullptr;
        Statement(sqlite3* db, const char* sql) {
            if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
                log::Error("analytics queue: {}", sqlite3_errmsg(db));
                s = nullptr;
            }
        }
        ~Statement() { sqlite3_finalize(s); }
        explicit operator bool() const { return s != nullptr; }
    };
};

std::unique_ptr<AnalyticsQueue> AnalyticsQueue::Open(const std::filesystem::path& file,
                                                     std::size_t maxEntries, std::string& error) {
    std::unique_ptr<AnalyticsQueue> q(new AnalyticsQueue());
    q->impl_ = std::make_unique<Impl>();
    q->maxEntries_ = maxEntries;
    std::error_code ec;
    // A directory that cannot be created is not reported here; opening the file then fails with
    // the message.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (sqlite3_open_v2(file.string().c_str(), &q->impl_->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        error = "the analytics queue " + file.string() +
                " cannot be opened: " + (q->impl_->db ? sqlite3_errmsg(q->impl_->db) : "out of memory");
        return nullptr;
    }
    // Waits up to two seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(q->impl_->db, 2000);
    // WAL with full sync: a committed push survives a killed process and a lost machine alike.
    if (!q->impl_->Exec("PRAGMA journal_mode=WAL", &error) ||
        !q->impl_->Exec("PRAGMA synchronous=FULL", &error) ||
        !q->impl_->Exec(
            "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, payload TEXT NOT "
            "NULL);"
            "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);",
            &error)) {
        error = "the analytics queue " + file.string() + " cannot be used: " + error;
        return nullptr;
    }
    return q;
}

AnalyticsQueue::~AnalyticsQueue() = default;

bool AnalyticsQueue::Push(const std::string& payload) {
    sqlite3* db = impl_->db;
    // Takes the write lock up front, so a busy database fails here, before anything is inserted.
    if (!impl_->Exec("BEGIN IMMEDIATE")) return false;
    bool ok = false;
    {
        Impl::Statement insert(db, "INSERT INTO events(payload) VALUES(?1)");
        if (insert) {
            sqlite3_bind_text(insert.s, 1, payload.data(), static_cast<int>(payload.size()),
                              SQLITE_TRANSIENT);
            ok = sqlite3_step(insert.s) == SQLITE_DONE;
        }
    }
    int trimmed = 0;
    if (ok) {
        // Works on ids, not on a row count: with maxEntries_ 3 and newest id 10, ids up to 7 go
        // and 8, 9 and 10 stay. Ids removed earlier leave gaps, so fewer than maxEntries_ rows may
        // remain.
        Impl::Statement trim(db, "DELETE FROM events WHERE id <= (SELECT MAX(id) FROM events) - ?1");
        if (trim) {
            sqlite3_bind_int64(trim.s, 1, static_cast<sqlite3_int64>(maxEntries_));
            ok = sqlite3_step(trim.s) == SQLITE_DONE;
            trimmed = sqlite3_changes(db);
        }
    }
    // Insert and trim commit together or are both rolled back, so a failed push leaves the queue
    // as it was.
    if (!ok || !impl_->Exec("COMMIT")) {
        log::Error("analytics queue: an event could not be stored: {}", sqlite3_errmsg(db));
        impl_->Exec("ROLLBACK");
        return false;
    }
    // Counted only after the commit, since a rollback would bring the rows back.
    if (trimmed > 0) {
        dropped_ += static_cast<std::uint64_t>(trimmed);
        log::Warn("analytics queue full ({} events): the oldest {} dropped, {} in all", maxEntries_, trimmed,
                  dropped_);
    }
    return true;
}

std::vector<AnalyticsQueue::Entry> AnalyticsQueue::Peek(std::size_t count) const {
    std::vector<Entry> out;
    Impl::Statement q(impl_->db, "SELECT id, payload FROM events ORDER BY id LIMIT ?1");
    if (!q) return out;
    sqlite3_bind_int64(q.s, 1, static_cast<sqlite3_int64>(count));
    while (sqlite3_step(q.s) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 1));
        out.push_back({sqlite3_column_int64(q.s, 0), text ? text : ""});
    }
    return out;
}

void AnalyticsQueue::Remove(const std::vector<std::int64_t>& ids) {
    // One transaction for the whole batch means one synced commit instead of one per id.
    if (ids.empty() || !impl_->Exec("BEGIN IMMEDIATE")) return;
    {
        Impl::Statement del(impl_->db, "DELETE FROM events WHERE id = ?1");
        for (std::int64_t id : ids) {
            if (!del) break;
            // An id already trimmed by Push matches no row and is harmless; AUTOINCREMENT never
            // gives it to a newer event.
            sqlite3_bind_int64(del.s, 1, id);
            sqlite3_step(del.s);
            // A stepped statement must be reset before it can be bound again.
            sqlite3_reset(del.s);
        }
    }
    impl_->Exec("COMMIT");
}

std::size_t AnalyticsQueue::size() const {
    Impl::Statement q(impl_->db, "SELECT COUNT(*) FROM events");
    if (!q || sqlite3_step(q.s) != SQLITE_ROW) return 0;
    return static_cast<std::size_t>(sqlite3_column_int64(q.s, 0));
}

std::string AnalyticsQueue::GetMeta(const std::string& key) const {
    Impl::Statement q(impl_->db, "SELECT value FROM meta WHERE key = ?1");
    // A missing key and a failed read both return an empty string.
    if (!q) return "";
    sqlite3_bind_text(q.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(q.s) != SQLITE_ROW) return "";
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
    return text ? text : "";
}

void AnalyticsQueue::SetMeta(const std::string& key, const std::string& value) {
    Impl::Statement q(impl_->db, "INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)");
    if (!q) return;
    sqlite3_bind_text(q.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(q.s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    sqlite3_step(q.s);
}

}  // namespace engine::sdk
