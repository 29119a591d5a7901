/*
 * region.cpp: the shared region of pipes and alerts: creation and attach, the region lock,
 * session numbers, and the wait/wake service.
 *
 * Layout of the shared structure "dbms_pipe": the header (at most REGION_HEADER_RESERVE bytes),
 * the block pool over the rest of the region's size, then the wait area (condition variables).
 * At the default size the pool has exactly the bytes of the original fixed region.
 */
#include "region.h"

#include <sched.h>

extern "C" {
#include "catalog/namespace.h"
#include "storage/ipc.h"
#include "storage/shmem.h"
#include "utils/timestamp.h"
}

int zarvik_shared_memory_size = static_cast<int>(SHMEMMSGSZ);

namespace {

struct region_header
{
    int32 tranche_id;
    LWLock region_lock;
    void *tables[REGION_TABLE_IDS]; /* set last at creation: each module's tables */
    Size pool_size;                 /* bytes after the reserved header, all managed by the pool */
    pg_atomic_uint32 session_counter; /* the last session number handed out */
    pg_atomic_uint32 lock_waiters;    /* sessions queued for region_lock */
    pg_atomic_uint32 lock_grants;     /* counts the acquisitions of region_lock */
};

static_assert(sizeof(region_header) <= REGION_HEADER_RESERVE, "region header too large");

/* Channel numbers: space, idle, the name channels, then one per session lock entry. */
constexpr int NAME_CHANNELS = 64;
constexpr int SPACE_CHANNEL = 0;
constexpr int IDLE_CHANNEL = 1;
constexpr int FIRST_NAME_CHANNEL = 2;
constexpr int FIRST_SESSION_CHANNEL = FIRST_NAME_CHANNEL + NAME_CHANNELS;
constexpr int CHANNELS = FIRST_SESSION_CHANNEL + REGION_SESSION_CHANNELS;

/* A session's cache on a cache line of its own. */
static_assert(sizeof(block_cache) < PG_CACHE_LINE_SIZE, "block cache outgrows its line");
struct padded_cache
{
    block_cache cache;
    char padding[PG_CACHE_LINE_SIZE - sizeof(block_cache)];
};

struct wait_area
{
    ConditionVariable channels[CHANNELS];
    /* Processes registered on each channel: a wake with nobody registered writes nothing. */
    pg_atomic_uint32 waiters[CHANNELS];
};

/* After the wait area of a region larger than the default (at the default size everything is
 * done under the region lock, and the region fits the server's spare shared memory). */
struct large_area
{
    LWLockPadded pipe_locks[REGION_PIPE_LOCKS];
    padded_cache caches[BLOCK_CACHE_SLOTS + 1]; /* the last is the depot */
};

/* A sleep is cut into pieces of at most an hour: the server's latch wait takes an int timeout. */
constexpr long LONGEST_SLEEP_MS = 3600L * 1000L;

/* Set in the postmaster by the shared-memory request, so inherited by every backend. */
bool preloaded = false;

/* Process-local; tables[REGION_PIPES] of the cached header doubles as the "attached" flag. */
region_header *shared_region = nullptr;
wait_area *waits = nullptr;
large_area *large = nullptr; /* null at the default size */
LWLock *lock = nullptr;
bool attached = false;
int32 session_number = 0;

/* Wait events by kind, looked up on first use. */
uint32 wait_events[static_cast<int>(region_wait_kind::KINDS)];
bool wait_events_known = false;

constexpr const char *WAIT_EVENT_NAMES[] = {"DbmsPipeReceive", "DbmsPipeSend", "DbmsAlertWait"};
static_assert(sizeof(WAIT_EVENT_NAMES) / sizeof(WAIT_EVENT_NAMES[0]) ==
                  static_cast<size_t>(region_wait_kind::KINDS),
              "one name per wait kind");

Size region_size()
{
    return preloaded ? static_cast<Size>(zarvik_shared_memory_size) : SHMEMMSGSZ;
}

bool region_is_large()
{
    return region_size() > SHMEMMSGSZ;
}

Size structure_size()
{
    return region_size() + MAXALIGN(sizeof(wait_area)) +
           (region_is_large() ? MAXALIGN(sizeof(large_area)) : 0);
}

uint32 wait_event(region_wait_kind kind)
{
    if (!wait_events_known)
    {
        for (int i = 0; i < static_cast<int>(region_wait_kind::KINDS); i++)
            wait_events[i] = zarvik_wait_event(WAIT_EVENT_NAMES[i]);
        wait_events_known = true;
    }
    return wait_events[static_cast<int>(kind)];
}

void initialize_region(region_header *r)
{
    r->tranche_id = zarvik_new_lwlock_tranche("zarvik");
    LWLockInitialize(&r->region_lock, r->tranche_id);

    r->pool_size = region_size() - REGION_HEADER_RESERVE;
    pool_initialize(reinterpret_cast<char *>(r) + REGION_HEADER_RESERVE, r->pool_size);

    auto *w = reinterpret_cast<wait_area *>(reinterpret_cast<char *>(r) + region_size());
    for (ConditionVariable &cv : w->channels)
        ConditionVariableInit(&cv);
    for (pg_atomic_uint32 &c : w->waiters)
        pg_atomic_init_u32(&c, 0);
    if (region_is_large())
    {
        auto *l = reinterpret_cast<large_area *>(reinterpret_cast<char *>(w) + MAXALIGN(sizeof(wait_area)));
        for (LWLockPadded &pl : l->pipe_locks)
            LWLockInitialize(&pl.lock, r->tranche_id);
        for (padded_cache &c : l->caches)
        {
            memset(&c.cache, 0, sizeof(c.cache));
            SpinLockInit(&c.cache.mutex);
        }
    }

    /* The modules' tables, in this order, so that the default layout matches the original. */
    pg_atomic_init_u32(&r->session_counter, 0);
    pg_atomic_init_u32(&r->lock_waiters, 0);
    pg_atomic_init_u32(&r->lock_grants, 0);
    void *pipes = pipe_tables_create(r->pool_size);
    r->tables[REGION_ALERTS] = alert_tables_create(r->pool_size);
    r->tables[REGION_PIPES] = pipes;
}

/*
 * Finds or creates the region under the server's add-in initialisation lock, so that an
 * attaching process never sees a half-built header.
 */
void find_or_create_region()
{
    bool found = false;
    MemoryContext cxt = CurrentMemoryContext;

    LWLockAcquire(AddinShmemInitLock, LW_EXCLUSIVE);
    PG_TRY();
    {
        shared_region = static_cast<region_header *>(ShmemInitStruct("dbms_pipe", structure_size(), &found));
    }
    PG_CATCH();
    {
        /* Not preloaded and the server's spare shared memory is used up. */
        MemoryContextSwitchTo(cxt);
        FlushErrorState();
        shared_region = nullptr;
    }
    PG_END_TRY();

    if (shared_region == nullptr)
    {
        LWLockRelease(AddinShmemInitLock);
        ereport(FATAL,
                (errcode(ERRCODE_OUT_OF_MEMORY),
                 errmsg("out of memory"),
                 errdetail("Failed while allocation block %lu bytes in shared memory.",
                           static_cast<unsigned long>(region_size()))));
    }

    if (!found)
        initialize_region(shared_region);
    else
    {
        zarvik_attach_lwlock_tranche(shared_region->tranche_id, "zarvik");
        pool_attach(reinterpret_cast<char *>(shared_region) + REGION_HEADER_RESERVE);
    }

    waits = reinterpret_cast<wait_area *>(reinterpret_cast<char *>(shared_region) +
                                          REGION_HEADER_RESERVE + shared_region->pool_size);
    if (region_is_large())
        large = reinterpret_cast<large_area *>(reinterpret_cast<char *>(waits) + MAXALIGN(sizeof(wait_area)));
    lock = &shared_region->region_lock;
    LWLockRelease(AddinShmemInitLock);
}

/*
 * Wakes asked for while the lock is held go out once it is released: a woken process then finds
 * the lock free instead of waiting for it.  Error recovery releases the lock without sending
 * them: the next acquire sends what is left over.
 */
uint64 pending_wakes[(CHANNELS + 63) / 64];

/* The pipe lock this process holds, or -1.  Error recovery releases every lock without telling
 * us, so the server's own record decides. */
int held_pipe_lock = -1;

bool pipe_lock_held()
{
    return held_pipe_lock >= 0 && LWLockHeldByMe(&large->pipe_locks[held_pipe_lock].lock);
}

void broadcast_pending()
{
    for (int word = 0; word < (CHANNELS + 63) / 64; word++)
    {
        while (pending_wakes[word] != 0)
        {
            int bit = __builtin_ctzll(pending_wakes[word]);
            pending_wakes[word] &= pending_wakes[word] - 1;
            ConditionVariableBroadcast(&waits->channels[word * 64 + bit]);
        }
    }
}

constexpr int LOCK_SPINS = 256;

/* A hold lasts a microsecond or two: a short spin usually gets a busy lock without the sleep and
 * wake-up of its queue (the server's lock queues a waiter at once). */
bool spin_for(LWLock *l)
{
    for (int i = 0; i < LOCK_SPINS; i++)
    {
        pg_spin_delay();
        if (i % 8 == 7 && LWLockConditionalAcquire(l, LW_EXCLUSIVE))
            return true;
    }
    return false;
}

/*
 * Every critical section under the region lock is bounded by a constant (no scan of a table that
 * grows with the region, no walk of a pipe's queue or an inbox that has no fixed bound), so a
 * session that misses the lock joins the lock's wait queue and is woken in turn: it never polls
 * and the wait cannot be long.  A timeout of 0 asks for one conditional attempt only.
 */
bool acquire_lock(double timeout_seconds)
{
    if (!LWLockConditionalAcquire(lock, LW_EXCLUSIVE))
    {
        if (timeout_seconds == 0)
            return false;
        if (!spin_for(lock))
        {
            pg_atomic_fetch_add_u32(&shared_region->lock_waiters, 1);
            LWLockAcquire(lock, LW_EXCLUSIVE);
            pg_atomic_fetch_sub_u32(&shared_region->lock_waiters, 1);
        }
    }
    pg_atomic_fetch_add_u32(&shared_region->lock_grants, 1);
    return true;
}

/* How long region_lock_yield lets a queued session take its turn: it is woken at the release and
 * takes the lock as soon as it runs, tens of microseconds later when woken on another CPU. */
constexpr long YIELD_LIMIT_US = 500;

/* First use in this process: create or attach, and draw a session number. */
bool attach(double timeout_seconds)
{
    (void) region_session_number();
    if (!acquire_lock(timeout_seconds))
        return false;
    attached = true;
    return true;
}

} // namespace

Size region_shmem_request()
{
    preloaded = true;
    return structure_size();
}

bool region_is_preloaded()
{
    return preloaded;
}

/* The tables are in place once the region is found (creation completes under the server's
 * initialisation lock) and never move: no need for the region lock. */
void *region_tables(region_table_id id)
{
    if (shared_region == nullptr)
        find_or_create_region();
    return shared_region->tables[id];
}

Size region_total_size()
{
    return REGION_HEADER_RESERVE + shared_region->pool_size;
}

bool region_lock_acquire(double timeout_seconds)
{
    if (lock != nullptr && !LWLockHeldByMe(lock) && !pipe_lock_held())
        broadcast_pending();
    if (!attached)
        return attach(timeout_seconds);
    if (LWLockHeldByMe(lock))
        return true;
    return acquire_lock(timeout_seconds);
}

bool region_lock_for_attempt(double deadline)
{
    double remaining = deadline - region_deadline(0);
    return region_lock_acquire(remaining > 0.01 ? remaining : 0.01);
}

void region_lock_release()
{
    if (lock == nullptr || !LWLockHeldByMe(lock))
        return;
    if (pipe_lock_held())
        LWLockRelease(&large->pipe_locks[held_pipe_lock].lock);
    held_pipe_lock = -1;
    LWLockRelease(lock);
    broadcast_pending();
}

void region_pipe_lock(int32 slot)
{
    Assert(!pipe_lock_held());
    (void) region_tables(REGION_PIPES);
    if (large == nullptr)
        return; /* the default size: the region lock covers everything */
    held_pipe_lock = region_pipe_lock_index(slot);
    LWLock *l = &large->pipe_locks[held_pipe_lock].lock;
    if (!LWLockConditionalAcquire(l, LW_EXCLUSIVE) && !spin_for(l))
        LWLockAcquire(l, LW_EXCLUSIVE);
}

bool region_pipe_lock_held()
{
    return large != nullptr && pipe_lock_held();
}

void region_pipe_unlock()
{
    if (large == nullptr || !pipe_lock_held())
        return;
    LWLockRelease(&large->pipe_locks[held_pipe_lock].lock);
    held_pipe_lock = -1;
    if (!LWLockHeldByMe(lock))
        broadcast_pending();
}

block_cache *region_block_caches()
{
    (void) region_tables(REGION_PIPES);
    Assert(large != nullptr);
    return &large->caches[0].cache;
}

void region_lock_yield()
{
    Assert(LWLockHeldByMe(lock));
    uint32 grants = pg_atomic_read_u32(&shared_region->lock_grants);
    region_lock_release();
    /*
     * The lock's wait queue wakes a waiter at the release but lets anybody take the lock before
     * the woken one runs: without this pause a caller that releases and takes it again at once
     * would keep it in practice.  The pause gives up the CPU (the woken session may share it)
     * but does not sleep; it ends as soon as somebody else has had the lock or nobody waits.
     */
    TimestampTz limit = GetCurrentTimestamp() + YIELD_LIMIT_US;
    while (pg_atomic_read_u32(&shared_region->lock_waiters) > 0 &&
           pg_atomic_read_u32(&shared_region->lock_grants) == grants && GetCurrentTimestamp() < limit)
        sched_yield();
    CHECK_FOR_INTERRUPTS();
    (void) acquire_lock(-1);
}

int32 region_session_number()
{
    if (session_number == 0)
    {
        if (shared_region == nullptr)
            find_or_create_region();
        session_number = static_cast<int32>(pg_atomic_add_fetch_u32(&shared_region->session_counter, 1));
    }
    return session_number;
}

int region_space_channel()
{
    return SPACE_CHANNEL;
}

int region_idle_channel()
{
    return IDLE_CHANNEL;
}

int region_name_channel(const char *name, Size length)
{
    /* FNV-1a */
    uint32 h = 2166136261u;
    for (Size i = 0; i < length; i++)
        h = (h ^ static_cast<unsigned char>(name[i])) * 16777619u;
    return FIRST_NAME_CHANNEL + static_cast<int>(h % NAME_CHANNELS);
}

int region_session_channel(int slot)
{
    Assert(slot >= 0 && slot < REGION_SESSION_CHANNELS);
    return FIRST_SESSION_CHANNEL + slot;
}

/*
 * A waiter counts itself on its channel before its last attempt and stays counted until its wait
 * ends; the waker changes what the waiter looks at before it reads the count.  With a full barrier
 * on both sides, either the waiter's attempt sees the change or the waker sees the waiter.
 */
bool region_channel_has_waiters(int channel)
{
    if (waits == nullptr || channel == IDLE_CHANNEL)
        return false;
    pg_memory_barrier();
    return pg_atomic_read_u32(&waits->waiters[channel]) != 0;
}

void region_wake(int channel)
{
    if (!region_channel_has_waiters(channel))
        return;
    if (LWLockHeldByMe(lock) || pipe_lock_held())
        pending_wakes[channel / 64] |= UINT64CONST(1) << (channel % 64);
    else
        ConditionVariableBroadcast(&waits->channels[channel]);
}

namespace {

/* The channel this process is counted on, or -1.  A wait cut short by an error stays counted until
 * this process waits again or exits: its channel's wakes are then only sent without need. */
int counted_channel = -1;
bool uncount_at_exit_armed = false;

void count_as_waiter(int channel)
{
    if (channel == counted_channel || waits == nullptr)
        return;
    if (counted_channel >= 0)
        pg_atomic_fetch_sub_u32(&waits->waiters[counted_channel], 1);
    counted_channel = -1;
    if (channel < 0 || channel == IDLE_CHANNEL)
        return;
    if (!uncount_at_exit_armed)
    {
        before_shmem_exit([](int, Datum) { count_as_waiter(-1); }, 0);
        uncount_at_exit_armed = true;
    }
    pg_atomic_fetch_add_u32(&waits->waiters[channel], 1); /* a full barrier */
    counted_channel = channel;
}

} // namespace

double region_deadline(double timeout_seconds)
{
    return static_cast<double>(GetCurrentTimestamp()) / 1000000.0 + timeout_seconds;
}

bool region_sleep(int channel, double deadline, region_wait_kind kind)
{
    Assert(lock == nullptr || !LWLockHeldByMe(lock));
    double remaining = deadline - region_deadline(0);
    if (remaining <= 0)
        return false;
    count_as_waiter(channel);

    double ms = remaining * 1000.0 + 1.0; /* wake after the deadline, not just before it */
    long timeout = ms > LONGEST_SLEEP_MS ? LONGEST_SLEEP_MS : static_cast<long>(ms);
    (void) zarvik_cv_timed_sleep(&waits->channels[channel], timeout, wait_event(kind));
    return true;
}

void region_sleep_done()
{
    count_as_waiter(-1);
    zarvik_cv_cancel_sleep();
}

namespace {

/*
 * Valid text of one encoding converted to another.  A character the target has no equivalent for
 * (22P05 from the conversion) raises 22021 like any other text that cannot be shown here, with
 * the server's message naming the character.
 */
text *converted_text(const char *data, int size, int source_encoding, int target)
{
    MemoryContext caller = CurrentMemoryContext;
    text *volatile result = nullptr;

    PG_TRY();
    {
        /* The conversion wants a terminated string. */
        char *terminated = pnstrdup(data, size);
        char *bytes = reinterpret_cast<char *>(pg_do_encoding_conversion(
            reinterpret_cast<unsigned char *>(terminated), size, source_encoding, target));
        result = cstring_to_text(bytes);
    }
    PG_CATCH();
    {
        MemoryContextSwitchTo(caller);
        ErrorData *error = CopyErrorData();
        if (error->sqlerrcode != ERRCODE_UNTRANSLATABLE_CHARACTER &&
            error->sqlerrcode != ERRCODE_CHARACTER_NOT_IN_REPERTOIRE)
            PG_RE_THROW();
        FlushErrorState();
        error->sqlerrcode = ERRCODE_CHARACTER_NOT_IN_REPERTOIRE;
        ReThrowError(error);
    }
    PG_END_TRY();
    return result;
}

} // namespace

/*
 * Text written in a database of encoding source_encoding, as a text of this database: converted,
 * or verified when either side is SQL_ASCII (whose bytes carry no encoding).  Raises 22021 when
 * the bytes are not valid, a character has no equivalent or no conversion exists, so that no
 * database receives text invalid in its encoding.
 */
text *text_in_database_encoding(const char *data, int size, int source_encoding)
{
    int target = GetDatabaseEncoding();

    if (source_encoding != target && target != PG_SQL_ASCII)
    {
        int check = source_encoding == PG_SQL_ASCII ? target : source_encoding;
        if (pg_verify_mbstr_len(check, data, size, true) < 0 ||
            (source_encoding != PG_SQL_ASCII &&
             !OidIsValid(FindDefaultConversionProc(source_encoding, target))))
            ereport(ERROR,
                    (errcode(ERRCODE_CHARACTER_NOT_IN_REPERTOIRE),
                     errmsg("text of encoding \"%s\" cannot be converted to \"%s\"",
                            pg_encoding_to_char(source_encoding), pg_encoding_to_char(target)),
                     errdetail("The text comes from a database of another encoding and is not "
                               "valid in this one.")));
        if (source_encoding != PG_SQL_ASCII)
            return converted_text(data, size, source_encoding, target);
    }
    return cstring_to_text_with_len(data, size);
}

/*
 * As text_in_database_encoding, but text that cannot be shown in this database comes back in an
 * ASCII form instead of raising: printable ASCII as it is, a backslash doubled, every other byte
 * as \xNN.  For listings, where one such name must not hide all the others.
 */
text *text_in_database_encoding_or_escaped(const char *data, int size, int source_encoding)
{
    MemoryContext caller = CurrentMemoryContext;
    text *volatile result = nullptr;

    PG_TRY();
    {
        result = text_in_database_encoding(data, size, source_encoding);
    }
    PG_CATCH();
    {
        /* Only the refusals raised by the check and the conversion themselves are absorbed. */
        MemoryContextSwitchTo(caller);
        ErrorData *error = CopyErrorData();
        if (error->sqlerrcode != ERRCODE_CHARACTER_NOT_IN_REPERTOIRE)
            PG_RE_THROW();
        FlushErrorState();
        FreeErrorData(error);
    }
    PG_END_TRY();
    if (result != nullptr)
        return result;

    StringInfoData escaped;
    initStringInfo(&escaped);
    for (int i = 0; i < size; i++)
    {
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (c == '\\')
            appendStringInfoString(&escaped, "\\\\");
        else if (c >= 0x20 && c < 0x7f)
            appendStringInfoChar(&escaped, static_cast<char>(c));
        else
            appendStringInfo(&escaped, "\\x%02x", c);
    }
    return cstring_to_text_with_len(escaped.data, escaped.len);
}

/* One row: how full the region is.  Rows of counts, so readable by everybody. */
ZARVIK_FUNCTION(dbms_pipe_region_usage)
{
    TupleDesc desc;
    if (get_call_result_type(fcinfo, nullptr, &desc) != TYPEFUNC_COMPOSITE)
        elog(ERROR, "return type must be a row type");
    desc = BlessTupleDesc(desc);

    region_tables(REGION_PIPES);
    if (!region_lock_acquire(10.0))
        PG_RETURN_NULL();

    Size free_bytes;
    Size largest_free;
    int32 pipes_in_use, pipe_slots, events, event_slots, sessions, session_slots, undelivered;
    pipe_usage(&pipes_in_use, &pipe_slots); /* first: it gives back what dormant pipes hold */
    pool_report_usage(&free_bytes, &largest_free);
    alert_usage(&events, &event_slots, &sessions, &session_slots, &undelivered);
    Size total = region_total_size();
    region_lock_release();

    Datum values[10] = {
        Int64GetDatum(static_cast<int64>(total)),
        Int64GetDatum(static_cast<int64>(total - free_bytes)),
        Int64GetDatum(static_cast<int64>(largest_free)),
        Int32GetDatum(pipes_in_use),
        Int32GetDatum(pipe_slots),
        Int32GetDatum(events),
        Int32GetDatum(event_slots),
        Int32GetDatum(sessions),
        Int32GetDatum(session_slots),
        Int32GetDatum(undelivered),
    };
    bool nulls[10] = {};
    PG_RETURN_DATUM(HeapTupleGetDatum(heap_form_tuple(desc, values, nulls)));
}

int region_name_encoding()
{
    return GetDatabaseEncoding() == PG_SQL_ASCII ? PG_SQL_ASCII : PG_UTF8;
}

text *region_name(text *name)
{
    int encoding = GetDatabaseEncoding();
    if (encoding == PG_SQL_ASCII || encoding == PG_UTF8)
        return name;

    int size = static_cast<int>(VARSIZE_ANY_EXHDR(name));
    char *terminated = pnstrdup(VARDATA_ANY(name), size);
    char *converted = reinterpret_cast<char *>(pg_do_encoding_conversion(
        reinterpret_cast<unsigned char *>(terminated), size, encoding, PG_UTF8));
    return cstring_to_text(converted);
}
