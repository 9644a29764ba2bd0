/*
 * Stores members and study-group requests in SQLite through a pool of connections that several
 * threads can use at once. The constructor prepares the file and its tables first, because each
 * pooled connection compiles its statements against those tables. A public call then takes a
 * Lease, binds and steps one of the connection's prepared statements, and gives the connection
 * back when the Lease goes out of scope. The two writing calls wrap that in a transaction and
 * commit before they return. The mutex guards only the idle list, since a leased connection
 * belongs to one thread.
 */
#include "server/MemberStore.h"

#include "server/DatabaseError.h"
#include "server/Transaction.h"

#include <cstdio>
#include <ctime>

namespace tovel::server {

namespace {

// Long enough to sit out any queue of writers, short enough to answer a stuck disk.
constexpr std::chrono::milliseconds busyTimeout{10'000};

// The primary key on uid is what the insert's ON CONFLICT clause relies on. Requests get their own
// integer id instead, so two identical ones are both kept.
constexpr std::string_view schema = R"(
CREATE TABLE IF NOT EXISTS members (
    uid TEXT PRIMARY KEY NOT NULL,
    fname TEXT NOT NULL,
    mnum TEXT NOT NULL,
    registered_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS study_group_requests (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    phone TEXT NOT NULL,
    email TEXT NOT NULL,
    course TEXT NOT NULL,
    num TEXT NOT NULL,
    spec TEXT NOT NULL,
    received_at TEXT NOT NULL
);
)";

// The synchronous setting and the busy timeout belong to a connection, not to the file, so every
// connection has to be opened here.
Database openConnection(const std::string& path) {
    Database db(path, busyTimeout);
    // WAL lets readers go on while a writer commits; FULL syncs the log at every commit,
    // which is what makes an acknowledged row survive a power cut or a kill.
    db.execute("PRAGMA synchronous=FULL");
    return db;
}

} // namespace

struct MemberStore::Connection {
    explicit Connection(const std::string& path)
        : db(openConnection(path))
        , findMember(db.prepare("SELECT 1 FROM members WHERE uid = ?1"))
        , insertMember(db.prepare("INSERT INTO members (uid, fname, mnum, registered_at) "
                                  "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (uid) DO NOTHING "
                                  "RETURNING 1"))
        , insertRequest(db.prepare("INSERT INTO study_group_requests "
                                   "(name, phone, email, course, num, spec, received_at) "
                                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")) {}

    // Declared before the statements, so it is opened before they are prepared and destroyed after
    // them.
    Database db;
    Statement findMember;
    // Gives one row when the member was new and no row when the uid was already there.
    Statement insertMember;
    Statement insertRequest;
};

MemberStore::MemberStore(std::string path)
    : path_(std::move(path)) {
    // Used for the setup only and closed when the constructor ends. The journal mode comes before
    // the transaction because SQLite cannot switch to WAL inside one.
    Database db = openConnection(path_);
    // The journal mode belongs to the file, so setting it once is enough; a file system
    // without shared memory for WAL would silently keep the old mode.
    if (db.queryText("PRAGMA journal_mode=WAL") != "wal")
        throw DatabaseError(0, "the database file cannot use write-ahead logging", path_);
    {
        Transaction transaction(db);
        db.execute(schema);
        transaction.commit();
    }
    // Opening the first pooled connection here makes a statement that cannot be prepared fail at
    // startup, not at the first request.
    idle_.push_back(connect());
}

// Defined here because destroying the idle list needs the complete Connection type, which the
// header only declares.
MemberStore::~MemberStore() = default;

std::unique_ptr<MemberStore::Connection> MemberStore::connect() const {
    return std::make_unique<Connection>(path_);
}

MemberStore::Lease::Lease(MemberStore& store)
    : store_(store) {
    {
        const std::lock_guard lock(store_.mutex_);
        if (!store_.idle_.empty()) {
            connection_ = std::move(store_.idle_.back());
            store_.idle_.pop_back();
        }
    }
    // Opened after the lock is released, so a slow open does not hold up threads that are taking
    // or returning connections.
    if (!connection_)
        connection_ = store_.connect();
}

MemberStore::Lease::~Lease() {
    const std::lock_guard lock(store_.mutex_);
    store_.idle_.push_back(std::move(connection_));
}

bool MemberStore::isRegistered(std::string_view uid) {
    Lease connection(*this);
    // Declared after the Lease and so destroyed before it: the connection is back in the pool only
    // once this use of the statement is over.
    Statement::Use find(connection->findMember);
    find->bind(1, uid);
    return find->step();
}

MemberStore::Registration MemberStore::registerMember(const Member& member,
                                                      std::string_view arrivedAt) {
    Lease connection(*this);
    Transaction transaction(connection->db);
    // One statement both tests and inserts, so two threads registering the same uid cannot both
    // get Registered. An earlier answer from isRegistered plays no part.
    bool inserted = false;
    {
        Statement::Use insert(connection->insertMember);
        insert->bind(1, member.uid);
        insert->bind(2, member.fname);
        insert->bind(3, member.mnum);
        insert->bind(4, arrivedAt);
        inserted = insert->step();
        // Steps past the returned row so that the insert has run to its end; the inner scope then
        // ends its use before the commit.
        while (insert->step()) {
        }
    }
    transaction.commit();
    return inserted ? Registration::Registered : Registration::Exists;
}

void MemberStore::addStudyGroupRequest(const StudyGroupRequest& request,
                                       std::string_view arrivedAt) {
    Lease connection(*this);
    Transaction transaction(connection->db);
    {
        Statement::Use insert(connection->insertRequest);
        insert->bind(1, request.name);
        insert->bind(2, request.phone);
        insert->bind(3, request.email);
        insert->bind(4, request.course);
        insert->bind(5, request.num);
        insert->bind(6, request.spec);
        insert->bind(7, arrivedAt);
        insert->step();
    }
    transaction.commit();
}

std::string MemberStore::timestamp(std::chrono::system_clock::time_point time) {
    const auto since = time.time_since_epoch();
    // Rounding down, not toward zero, keeps the milliseconds within 0 to 999 even before 1970: -1
    // ms becomes second -1 plus 999 ms, written as 1969-12-31T23:59:59.999Z.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since - seconds);
    const std::time_t whole = seconds.count();
    std::tm utc{};
    gmtime_r(&whole, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis.count()));
    return text;
}

} // namespace tovel::server
