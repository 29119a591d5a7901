/*
 * lock.cpp: DBMS_LOCK on the server's lock manager.
 *
 * A lock is an advisory lock tag of the current database in a key space of its own (objsubid
 * LOCK_KEY_SPACE, the lock id as objid), so it never meets pg_advisory_lock's keys (objsubid 1
 * and 2).  Oracle's six modes map to the server's lock modes whose conflicts are Oracle's:
 *
 *     Oracle          server                  conflicts with
 *     1 NL  null      AccessShareLock         nothing
 *     2 SS  sub-share RowShareLock            X
 *     3 SX  sub-excl. RowExclusiveLock        S, SSX, X
 *     4 S   share     ShareLock               SX, SSX, X
 *     5 SSX share/SX  ShareRowExclusiveLock   SX, S, SSX, X
 *     6 X   exclusive ExclusiveLock           SS, SX, S, SSX, X
 *
 * so the server's wait queue, its deadlock detector and pg_locks serve them.  A lock released
 * on commit is a transaction lock, held by the top transaction (a rolled-back savepoint keeps
 * it); otherwise a session lock.  The session remembers which locks it holds, in which mode and
 * how, to answer "already held" and "not held" as Oracle does and to convert.
 *
 * A request tries once without waiting.  Only when that fails and the timeout allows, it waits
 * in the lock manager inside an internal subtransaction, with lock_timeout set to the timeout:
 * a lock timeout answers 1, a deadlock 2, and anything else (a cancel) is raised as it is.
 */
#include "zarvik.h"

extern "C" {
#include "access/xact.h"
#include "storage/lock.h"
#include "storage/lmgr.h"
#include "utils/hsearch.h"
#include "utils/resowner.h"
}

namespace {

constexpr uint16 LOCK_KEY_SPACE = 23115; /* objsubid of DBMS_LOCK's advisory locks */

constexpr int32 MAXWAIT = 32767;
constexpr int32 LOCK_ID_MAX = 1999999999;
constexpr int32 UNIQUE_ID_MIN = 1073741824; /* ids from allocate_unique */

enum result : int32
{
    SUCCESS = 0,
    TIMEOUT = 1,
    DEADLOCK = 2,
    PARAMETER_ERROR = 3,
    NOT_OWNED = 4, /* also "already owned" for request */
    ILLEGAL_HANDLE = 5
};

constexpr LOCKMODE SERVER_MODE[7] = {NoLock,    AccessShareLock,       RowShareLock, RowExclusiveLock,
                                     ShareLock, ShareRowExclusiveLock, ExclusiveLock};

struct held_lock
{
    int32 id; /* hash key */
    int32 mode;
    bool session;
};

HTAB *held = nullptr;
bool callback_registered = false;

void forget_transaction_locks(XactEvent event, void *)
{
    if (held == nullptr)
        return;
    switch (event)
    {
    case XACT_EVENT_COMMIT:
    case XACT_EVENT_ABORT:
    case XACT_EVENT_PREPARE:
    case XACT_EVENT_PARALLEL_COMMIT:
    case XACT_EVENT_PARALLEL_ABORT:
        break;
    default:
        return;
    }
    HASH_SEQ_STATUS scan;
    hash_seq_init(&scan, held);
    for (held_lock *h; (h = static_cast<held_lock *>(hash_seq_search(&scan))) != nullptr;)
        if (!h->session)
            (void) hash_search(held, &h->id, HASH_REMOVE, nullptr);
}

HTAB *held_locks()
{
    if (held == nullptr)
    {
        HASHCTL ctl;
        memset(&ctl, 0, sizeof(ctl));
        ctl.keysize = sizeof(int32);
        ctl.entrysize = sizeof(held_lock);
        ctl.hcxt = TopMemoryContext;
        held = hash_create("zarvik DBMS_LOCK locks", 16, &ctl, HASH_ELEM | HASH_BLOBS | HASH_CONTEXT);
    }
    if (!callback_registered)
    {
        RegisterXactCallback(forget_transaction_locks, nullptr);
        callback_registered = true;
    }
    return held;
}

void set_tag(LOCKTAG *tag, int32 id)
{
    SET_LOCKTAG_ADVISORY(*tag, MyDatabaseId, 0, static_cast<uint32>(id), LOCK_KEY_SPACE);
}

/*
 * The session's record of lock id, nullptr when it does not hold it.  The lock manager has the
 * last word: pg_advisory_unlock_all() and DISCARD ALL release every advisory lock of the
 * session, ours too, and a record they left behind is dropped here.
 */
held_lock *find_held(int32 id)
{
    if (held == nullptr)
        return nullptr;
    auto *h = static_cast<held_lock *>(hash_search(held, &id, HASH_FIND, nullptr));
    if (h == nullptr)
        return nullptr;
    LOCKTAG tag;
    set_tag(&tag, id);
    if (zarvik_lock_held_by_me(&tag, SERVER_MODE[h->mode]))
        return h;
    (void) hash_search(held, &id, HASH_REMOVE, nullptr);
    return nullptr;
}

/*
 * The lock manager call for a lock of this session: a transaction lock belongs to the top
 * transaction's resource owner, whatever subtransaction asks.
 */
LockAcquireResult acquire(const LOCKTAG *tag, int32 mode, bool session, bool dont_wait)
{
    ResourceOwner owner = CurrentResourceOwner;
    if (!session)
        CurrentResourceOwner = TopTransactionResourceOwner;
    LockAcquireResult r = LockAcquire(tag, SERVER_MODE[mode], session, dont_wait);
    CurrentResourceOwner = owner;
    return r;
}

void release(const LOCKTAG *tag, int32 mode, bool session)
{
    ResourceOwner owner = CurrentResourceOwner;
    if (!session)
        CurrentResourceOwner = TopTransactionResourceOwner;
    (void) LockRelease(tag, SERVER_MODE[mode], session);
    CurrentResourceOwner = owner;
}

/* Waits for the lock up to timeout seconds (MAXWAIT: for ever); a lock timeout or deadlock
 * comes back as its result, any other error is raised. */
result acquire_waiting(const LOCKTAG *tag, int32 mode, bool session, int32 timeout)
{
    MemoryContext caller = CurrentMemoryContext;
    ResourceOwner owner = CurrentResourceOwner;
    volatile result outcome = SUCCESS;

    BeginInternalSubTransaction(nullptr);
    MemoryContextSwitchTo(caller);
    PG_TRY();
    {
        int nest = NewGUCNestLevel();
        char value[32];
        snprintf(value, sizeof(value), "%lld",
                 timeout >= MAXWAIT ? 0LL : static_cast<long long>(timeout) * 1000);
        (void) set_config_option("lock_timeout", value, PGC_USERSET, PGC_S_SESSION,
                                 GUC_ACTION_SAVE, true, 0, false);
        (void) acquire(tag, mode, session, false);
        AtEOXact_GUC(true, nest);
        ReleaseCurrentSubTransaction();
        MemoryContextSwitchTo(caller);
        CurrentResourceOwner = owner;
    }
    PG_CATCH();
    {
        MemoryContextSwitchTo(caller);
        ErrorData *error = CopyErrorData();
        FlushErrorState();
        RollbackAndReleaseCurrentSubTransaction();
        MemoryContextSwitchTo(caller);
        CurrentResourceOwner = owner;
        if (error->sqlerrcode == ERRCODE_LOCK_NOT_AVAILABLE)
            outcome = TIMEOUT;
        else if (error->sqlerrcode == ERRCODE_T_R_DEADLOCK_DETECTED)
            outcome = DEADLOCK;
        else
            ReThrowError(error);
        FreeErrorData(error);
    }
    PG_END_TRY();
    return outcome;
}

result acquire_with_timeout(int32 id, int32 mode, bool session, int32 timeout)
{
    LOCKTAG tag;
    set_tag(&tag, id);
    if (acquire(&tag, mode, session, true) != LOCKACQUIRE_NOT_AVAIL)
        return SUCCESS;
    if (timeout == 0)
        return TIMEOUT;
    return acquire_waiting(&tag, mode, session, timeout);
}

bool valid_mode(int32 mode)
{
    return mode >= 1 && mode <= 6;
}

/* ---- Lock handles ----
 * A handle names a lock id of allocate_unique's range and carries a check, so that a string
 * that is no handle is told apart without a look-up: the id's ten digits twice, then the id
 * modulo 97 in two digits. */

constexpr int HANDLE_LENGTH = 22;

void format_handle(int32 id, char *handle)
{
    snprintf(handle, HANDLE_LENGTH + 1, "%010d%010d%02d", id, id, id % 97);
}

/* The lock id of a handle, or -1 when it is no handle of ours. */
int32 parse_handle(FunctionCallInfo fcinfo, int argno)
{
    if (PG_ARGISNULL(argno))
        return -1;
    text *handle = PG_GETARG_TEXT_PP(argno);
    if (VARSIZE_ANY_EXHDR(handle) != HANDLE_LENGTH)
        return -1;
    char digits[HANDLE_LENGTH + 1];
    memcpy(digits, VARDATA_ANY(handle), HANDLE_LENGTH);
    digits[HANDLE_LENGTH] = '\0';
    if (strspn(digits, "0123456789") != HANDLE_LENGTH)
        return -1;
    long long id = strtoll(pnstrdup(digits, 10), nullptr, 10);
    if (id < UNIQUE_ID_MIN || id > LOCK_ID_MAX)
        return -1;
    char expected[HANDLE_LENGTH + 1];
    format_handle(static_cast<int32>(id), expected);
    return strcmp(expected, digits) == 0 ? static_cast<int32>(id) : -1;
}

/* The lock id of argument 0: an id (3 when out of range) or a handle (5 when illegal). */
bool lock_argument(FunctionCallInfo fcinfo, bool by_handle, int32 *id, result *failure)
{
    if (by_handle)
    {
        *id = parse_handle(fcinfo, 0);
        *failure = ILLEGAL_HANDLE;
    }
    else
    {
        *id = PG_ARGISNULL(0) ? -1 : PG_GETARG_INT32(0);
        *failure = PARAMETER_ERROR;
    }
    return *id >= 0 && *id <= LOCK_ID_MAX;
}

result request(FunctionCallInfo fcinfo, bool by_handle)
{
    int32 id;
    result failure;
    if (!lock_argument(fcinfo, by_handle, &id, &failure))
        return failure;
    if (PG_ARGISNULL(1) || PG_ARGISNULL(2) || PG_ARGISNULL(3))
        return PARAMETER_ERROR;
    int32 mode = PG_GETARG_INT32(1);
    int32 timeout = PG_GETARG_INT32(2);
    bool session = !PG_GETARG_BOOL(3);
    if (!valid_mode(mode) || timeout < 0)
        return PARAMETER_ERROR;
    if (find_held(id) != nullptr)
        return NOT_OWNED;

    /* Entered first, so that a lock is never held unrecorded; taken back on failure. */
    bool found;
    auto *h = static_cast<held_lock *>(hash_search(held_locks(), &id, HASH_ENTER, &found));
    h->mode = mode;
    h->session = session;
    result r = SUCCESS;
    PG_TRY();
    {
        r = acquire_with_timeout(id, mode, session, timeout);
    }
    PG_CATCH();
    {
        (void) hash_search(held, &id, HASH_REMOVE, nullptr);
        PG_RE_THROW();
    }
    PG_END_TRY();
    if (r != SUCCESS)
        (void) hash_search(held, &id, HASH_REMOVE, nullptr);
    return r;
}

result convert(FunctionCallInfo fcinfo, bool by_handle)
{
    int32 id;
    result failure;
    if (!lock_argument(fcinfo, by_handle, &id, &failure))
        return failure;
    if (PG_ARGISNULL(1) || PG_ARGISNULL(2))
        return PARAMETER_ERROR;
    int32 mode = PG_GETARG_INT32(1);
    int32 timeout = PG_GETARG_INT32(2);
    if (!valid_mode(mode) || timeout < 0)
        return PARAMETER_ERROR;
    held_lock *h = find_held(id);
    if (h == nullptr)
        return NOT_OWNED;
    if (h->mode == mode)
        return SUCCESS;

    /* The new mode is granted next to the old one (a session never conflicts with itself). */
    result r = acquire_with_timeout(id, mode, h->session, timeout);
    if (r == SUCCESS)
    {
        LOCKTAG tag;
        set_tag(&tag, id);
        release(&tag, h->mode, h->session);
        h->mode = mode;
    }
    return r;
}

result release_lock(FunctionCallInfo fcinfo, bool by_handle)
{
    int32 id;
    result failure;
    if (!lock_argument(fcinfo, by_handle, &id, &failure))
        return failure;
    held_lock *h = find_held(id);
    if (h == nullptr)
        return NOT_OWNED;
    LOCKTAG tag;
    set_tag(&tag, id);
    release(&tag, h->mode, h->session);
    (void) hash_search(held, &id, HASH_REMOVE, nullptr);
    return SUCCESS;
}

uint32 lock_sleep_event()
{
    static uint32 event = 0;
    static bool known = false;
    if (!known)
    {
        event = zarvik_wait_event("DbmsLockSleep");
        known = true;
    }
    return event;
}

} // namespace

ZARVIK_FUNCTION(dbms_lock_request)
{
    PG_RETURN_INT32(request(fcinfo, false));
}

ZARVIK_FUNCTION(dbms_lock_request_text)
{
    PG_RETURN_INT32(request(fcinfo, true));
}

ZARVIK_FUNCTION(dbms_lock_convert)
{
    PG_RETURN_INT32(convert(fcinfo, false));
}

ZARVIK_FUNCTION(dbms_lock_convert_text)
{
    PG_RETURN_INT32(convert(fcinfo, true));
}

ZARVIK_FUNCTION(dbms_lock_release)
{
    PG_RETURN_INT32(release_lock(fcinfo, false));
}

ZARVIK_FUNCTION(dbms_lock_release_text)
{
    PG_RETURN_INT32(release_lock(fcinfo, true));
}

ZARVIK_FUNCTION(dbms_lock_sleep)
{
    zarvik_sleep(zarvik_sleep_seconds(fcinfo, 0), lock_sleep_event());
    PG_RETURN_VOID();
}

/* The handle of a lock id of allocate_unique's range (support of allocate_unique). */
ZARVIK_FUNCTION(dbms_lock_handle)
{
    int32 id = PG_GETARG_INT32(0);
    if (id < UNIQUE_ID_MIN || id > LOCK_ID_MAX)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid parameter"),
                        errdetail("Lock id %d is outside %d to %d.", id, UNIQUE_ID_MIN, LOCK_ID_MAX)));
    char handle[HANDLE_LENGTH + 1];
    format_handle(id, handle);
    PG_RETURN_TEXT_P(cstring_to_text(handle));
}
