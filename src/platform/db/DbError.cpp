#include "platform/db/DbError.h"

#include <algorithm>
#include <initializer_list>

namespace lv::db {

namespace {

// SQLite's primary result codes (the low byte of an extended one).
namespace sqlite_code {
constexpr int kAborted = 4;  // the transaction was rolled back under the statement
constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kNoMemory = 7;
constexpr int kReadOnly = 8;
constexpr int kInterrupted = 9;
constexpr int kIoError = 10;
constexpr int kCorrupt = 11;
constexpr int kFull = 13;
constexpr int kCannotOpen = 14;
constexpr int kLockProtocol = 15;
constexpr int kNotAuthorized = 23;
constexpr int kNotADatabase = 26;
// Extended codes, which the driver reports.
constexpr int kPrimaryKeyConstraint = 1555;
constexpr int kUniqueConstraint = 2067;
} // namespace sqlite_code

// SQL Server's message numbers.
namespace sql_server_error {
constexpr int kLockTimeout = 1222;        // another session holds the lock
constexpr int kDeadlockVictim = 1205;     // its transaction is rolled back
constexpr int kUncommittable = 3930;      // the transaction can only be rolled back
constexpr int kRolledBackAtBatchEnd = 3998;
constexpr int kReadIoError = 823;
constexpr int kPageChecksum = 824;
constexpr int kFilegroupFull = 1105;
constexpr int kNoSpaceForPage = 1101;
constexpr int kLogFull = 9002;
constexpr int kOutOfMemory = 701;
constexpr int kSessionKilled = 596;
constexpr int kBatchAborted = 3980;       // the client cancelled the request
constexpr int kDuplicateKey = 2627;       // a primary key or unique constraint
constexpr int kDuplicateIndexKey = 2601;  // a unique index
constexpr int kObjectExists = 2714;
constexpr int kCreatePermission = 262;
constexpr int kObjectPermission = 229;
constexpr int kColumnPermission = 230;
constexpr int kTruncated = 8152;
constexpr int kTruncatedNamed = 2628;  // the same, naming table, column and value
} // namespace sql_server_error

// The numbers the program reports as SQL Server does, on both back ends.
namespace program_error {
constexpr int kNoNumber = -1;
constexpr int kClosed = 3704;
constexpr int kDatabaseMissing = 911;
constexpr int kNoAccess = 916;
constexpr int kCannotOpenDatabase = 4060;
} // namespace program_error

bool isOneOf(int number, std::initializer_list<int> numbers)
{
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

} // namespace

bool failsEveryRow(Backend backend, const DbError& error)
{
    if (!error.isError())
        return false;
    const int number = error.number;
    if (isOneOf(number, {kErrTimeout, program_error::kNoNumber, program_error::kClosed,
                         program_error::kDatabaseMissing, program_error::kNoAccess,
                         program_error::kCannotOpenDatabase}))
        return true;
    if (backend == Backend::Embedded) {
        using namespace sqlite_code;
        return isOneOf(number & 0xFF, {kAborted, kBusy, kLocked, kNoMemory, kReadOnly, kInterrupted, kIoError, kCorrupt,
                                       kFull, kCannotOpen, kLockProtocol, kNotADatabase});
    }
    using namespace sql_server_error;
    return isOneOf(number, {kLockTimeout, kDeadlockVictim, kUncommittable, kRolledBackAtBatchEnd, kReadIoError,
                            kPageChecksum, kFilegroupFull, kNoSpaceForPage, kLogFull, kOutOfMemory, kSessionKilled,
                            kBatchAborted});
}

bool refusesDuplicateKey(Backend backend, const DbError& error)
{
    if (backend == Backend::Embedded)
        return isOneOf(error.number, {sqlite_code::kPrimaryKeyConstraint, sqlite_code::kUniqueConstraint});
    return isOneOf(error.number, {sql_server_error::kDuplicateKey, sql_server_error::kDuplicateIndexKey});
}

bool refusesExistingObject(Backend backend, const DbError& error)
{
    // SQLite: "table T already exists", with the generic error's code.
    if (backend == Backend::Embedded)
        return (error.number & 0xFF) == 1 && error.description.contains(QStringLiteral("already exists"));
    return error.number == sql_server_error::kObjectExists;
}

bool refusesForRights(Backend backend, const DbError& error)
{
    if (backend == Backend::Embedded)
        return (error.number & 0xFF) == sqlite_code::kNotAuthorized;
    using namespace sql_server_error;
    return isOneOf(error.number, {kCreatePermission, kObjectPermission, kColumnPermission});
}

bool refusesTooLong(Backend backend, const DbError& error)
{
    return backend == Backend::SqlServer
           && isOneOf(error.number, {sql_server_error::kTruncated, sql_server_error::kTruncatedNamed});
}

} // namespace lv::db
