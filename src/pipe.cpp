/*
 * pipe.cpp: the shared region (creation, attach, lock, session numbers, the poll loop) and
 * DBMS_PIPE: the packing buffer with its typed items, and named pipes in shared memory.
 *
 * Messages are byte-for-byte copies of the sender's packing buffer.  There are no wake-ups:
 * waiting operations poll the region every 10 ms, taking the lock for one attempt at a time.
 */
#include "zarvik.h"

extern "C" {
#include "storage/ipc.h"
#include "storage/lwlock.h"
#include "storage/shmem.h"
#include "utils/timestamp.h"
}

namespace {

constexpr int PIPE_TABLE_SLOTS = 30;

struct queue_node;

struct pipe_entry
{
    bool in_use;
    bool is_explicit;    /* made by create_pipe; implicit pipes vanish when emptied */
    char *name;          /* pool string */
    char *owner_name;    /* pool string; null for a public pipe */
    Oid owner_id;        /* creating role of a private pipe; InvalidOid - 1 (all bits) otherwise */
    queue_node *queue;   /* oldest first */
    int16 message_count;
    int16 message_limit; /* -1: no limit */
    int32 queued_bytes;  /* sum of the queued messages' total_size */
};

struct queue_node
{
    char *message; /* pool block of exactly the message's total_size */
    queue_node *next;
};

struct region_header
{
    int32 tranche_id;
    LWLock region_lock;
    pipe_entry *pipe_table;
    alert_event *event_table;
    alert_lock *session_lock_table;
    Size pool_size;        /* bytes after the header, all managed by the pool */
    int32 session_counter; /* the last session number handed out */
};

constexpr Size REGION_HEADER_SIZE = MAXALIGN(sizeof(region_header));
constexpr Oid NO_OWNER = static_cast<Oid>(-1);

/* Process-local; pipe_table doubles as the "attached" flag and is set last. */
region_header *shared_region = nullptr;
LWLock *region_lock = nullptr;
pipe_entry *pipe_table = nullptr;

/* Table blocks never fail on a fresh pool; a null here would mean the pool is broken. */
void *table_block(Size size)
{
    void *block = alloc_block(size);
    if (block == nullptr)
        elog(ERROR, "shared region too small for its tables");
    return block;
}

void initialize_region(region_header *r)
{
    r->tranche_id = LWLockNewTrancheId();
    LWLockInitialize(&r->region_lock, r->tranche_id);
    LWLockRegisterTranche(r->tranche_id, "zarvik");

    r->pool_size = SHMEMMSGSZ - REGION_HEADER_SIZE;
    pool_initialize(reinterpret_cast<char *>(r) + REGION_HEADER_SIZE, r->pool_size);

    auto *pipes = static_cast<pipe_entry *>(table_block(PIPE_TABLE_SLOTS * sizeof(pipe_entry)));
    auto *events = static_cast<alert_event *>(table_block(MAX_EVENTS * sizeof(alert_event)));
    auto *locks = static_cast<alert_lock *>(table_block(MAX_LOCKS * sizeof(alert_lock)));

    for (int i = 0; i < PIPE_TABLE_SLOTS; i++)
    {
        pipes[i].in_use = false;
        pipes[i].is_explicit = false;
        pipes[i].name = nullptr;
        pipes[i].owner_name = nullptr;
        pipes[i].owner_id = NO_OWNER;
        pipes[i].queue = nullptr;
        pipes[i].message_count = 0;
        pipes[i].message_limit = -1;
        pipes[i].queued_bytes = 0;
    }
    for (int i = 0; i < MAX_EVENTS; i++)
    {
        events[i].name = nullptr;
        events[i].registered_capacity = 0;
        events[i].registered_sessions = nullptr;
        events[i].registered_count = 0;
        events[i].pending = nullptr;
    }
    for (int i = 0; i < MAX_LOCKS; i++)
    {
        locks[i].session_number = -1;
        locks[i].inbox = nullptr;
    }

    r->event_table = events;
    r->session_lock_table = locks;
    r->pipe_table = pipes;
    r->session_counter = 1;
}

/*
 * Finds or creates the region under the server's add-in initialisation lock, so that an
 * attaching process never sees a half-built header.  Returns whether this process created it.
 */
bool find_or_create_region()
{
    bool found = false;
    MemoryContext cxt = CurrentMemoryContext;

    LWLockAcquire(AddinShmemInitLock, LW_EXCLUSIVE);
    PG_TRY();
    {
        shared_region = static_cast<region_header *>(ShmemInitStruct("dbms_pipe", SHMEMMSGSZ, &found));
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
                           static_cast<unsigned long>(SHMEMMSGSZ))));
    }

    if (!found)
        initialize_region(shared_region);
    else
    {
        LWLockRegisterTranche(shared_region->tranche_id, "zarvik");
        pool_attach(reinterpret_cast<char *>(shared_region) + REGION_HEADER_SIZE,
                    shared_region->pool_size);
    }

    region_lock = &shared_region->region_lock;
    event_table = shared_region->event_table;
    session_lock_table = shared_region->session_lock_table;
    LWLockRelease(AddinShmemInitLock);
    return !found;
}

/* First use in this process: create or attach, draw a session number, hold the lock. */
bool attach_and_lock()
{
    bool created = find_or_create_region();

    LWLockAcquire(region_lock, LW_EXCLUSIVE);
    if (created)
        session_number = 1;
    else
        session_number = ++shared_region->session_counter;

    if (shared_region->pipe_table == nullptr)
    {
        LWLockRelease(region_lock);
        return false;
    }
    pipe_table = shared_region->pipe_table;
    return true;
}

} // namespace

int32 session_number = 0;
alert_event *event_table = nullptr;
alert_lock *session_lock_table = nullptr;

bool ora_lock_shmem()
{
    if (pipe_table == nullptr)
        return attach_and_lock();
    if (!LWLockHeldByMe(region_lock))
        LWLockAcquire(region_lock, LW_EXCLUSIVE);
    return true;
}

bool ora_try_lock_shmem()
{
    if (pipe_table == nullptr)
        return attach_and_lock();
    if (LWLockHeldByMe(region_lock))
        return true;
    return LWLockConditionalAcquire(region_lock, LW_EXCLUSIVE);
}

void ora_unlock_shmem()
{
    if (region_lock != nullptr && LWLockHeldByMe(region_lock))
        LWLockRelease(region_lock);
}

double ora_poll_deadline(double timeout_seconds)
{
    return static_cast<double>(GetCurrentTimestamp()) / 1000000.0 + timeout_seconds;
}

bool ora_poll_expired(double deadline)
{
    return static_cast<double>(GetCurrentTimestamp()) / 1000000.0 >= deadline;
}

void ora_poll_pause(int32 *attempts)
{
    Assert(region_lock == nullptr || !LWLockHeldByMe(region_lock));
    if (*attempts % 100 == 0)
        CHECK_FOR_INTERRUPTS();
    (*attempts)++;
    pg_usleep(10000L);
}
