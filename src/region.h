/*
 * region.h: the shared region of pipes and alerts (region.cpp) and its block pool (shmmc.cpp).
 *
 * One region, registered with the server as "dbms_pipe", holds everything pipes and alerts
 * share.  It is guarded by one lightweight lock, taken only in exclusive mode and only through
 * region_lock_acquire, whose every hold is short and bounded; a region larger than the default
 * adds a lock per pipe (by slot) and session block caches, so that sessions on different pipes
 * need not take the region lock at all for most messages.  Addresses stored in the region are
 * absolute: the server maps shared memory at the same address in every process.  Each module
 * keeps its tables in the region's pool and creates them when the region is created.
 *
 * Next to the region lies its wait area: condition variables on which waiting operations sleep
 * until something they wait for may have changed.
 */
#ifndef ZARVIK_REGION_H
#define ZARVIK_REGION_H

#include "zarvik.h"
#include "shmmc.h"

extern "C" {
#include "storage/spin.h"
}

/* ---- Size ---- */

/* zarvik.shared_memory_size (defined in extension.cpp): region bytes when preloaded. */
extern int zarvik_shared_memory_size;
constexpr int REGION_SIZE_MAX = 64 * 1024 * 1024;

/* Bytes to reserve at server start (preloading only); marks the region as preloaded. */
Size region_shmem_request();

/* Whether the region is sized by the setting: only when the library was preloaded. */
bool region_is_preloaded();

/* ---- The modules' tables ---- */

enum region_table_id
{
    REGION_PIPES,
    REGION_ALERTS,
    REGION_TABLE_IDS
};

/*
 * Called once, while the region is being created, with the pool ready (and nothing else in it):
 * each module allocates and initialises its tables, sized for a pool of pool_size bytes, and
 * returns their address, which region_tables then hands out in every process.
 */
void *pipe_tables_create(Size pool_size);
void *alert_tables_create(Size pool_size);

/* Counts of the modules' tables, for the usage view; the lock is held. */
void pipe_usage(int32 *in_use, int32 *slots);
void alert_usage(int32 *events, int32 *event_slots, int32 *sessions, int32 *session_slots,
                 int32 *undelivered);

/* The tables of a module; attaches to (or creates) the region on first use. */
void *region_tables(region_table_id id);

/* Bytes of the region (header and pool, not the wait area). */
Size region_total_size();

/* ---- The lock ---- */

/*
 * Takes the region lock, attaching first if needed.  A timeout of 0 makes one conditional
 * attempt; otherwise the session queues for the lock (every hold is short and bounded, so the
 * wait is too).  True when the lock is held, also when this process held it already (so that
 * exit and error cleanup may call it after a statement left with the lock held).
 */
bool region_lock_acquire(double timeout_seconds);
void region_lock_release();

/*
 * Between the bounded steps of a long operation: releases the lock, lets a session queued for it
 * have its turn, honours interrupts, and takes the lock again.
 */
void region_lock_yield();

/*
 * The lock for one attempt of a wait ending at deadline: waits until the deadline, but at least
 * 10 ms, so that the one attempt of a timeout of 0 is not lost to a moment's contention.
 */
bool region_lock_for_attempt(double deadline);

/*
 * Pipe locks.  A pipe's queue and counts are guarded by the lock of its slot (slots share the
 * REGION_PIPE_LOCKS locks by number), so that sessions on different pipes do not wait for each
 * other; the region lock guards the name table, the pool and everything else.  A session holds
 * at most one pipe lock, and takes the region lock only before it, never while holding one.  A
 * pipe's identity (its slot being taken, its name and owner) changes only under both, so either
 * lock is enough to read it.  Releasing the region lock releases a pipe lock held with it.  Every
 * hold is short and bounded, so a session waits in the lock's queue.
 */
constexpr int REGION_PIPE_LOCKS = 128;
void region_pipe_lock(int32 slot);
void region_pipe_unlock();
bool region_pipe_lock_held();
inline int region_pipe_lock_index(int32 slot)
{
    return static_cast<int>(slot % REGION_PIPE_LOCKS);
}

/* This process's session number: drawn from the region's counter at its first use. */
int32 region_session_number();

/* ---- Waiting and waking ---- */

/* What a wait is for; shown as its wait event (of type Extension) in pg_stat_activity. */
enum class region_wait_kind
{
    PIPE_RECEIVE,
    PIPE_SEND,
    ALERT_WAIT,
    KINDS
};

/*
 * Wake-up channels.  Senders wait on the space channel, woken by anything that frees pool
 * space, a pipe slot or room under a pipe's limit; receivers wait on their pipe name's channel,
 * woken by a send to a name of that channel; an alert waiter waits on the channel of its session
 * lock entry, woken by a commit that delivers to it.  Channels are shared by hashing, so a wake
 * may be spurious: a woken waiter just tries again.  The idle channel is never woken.
 */
constexpr int REGION_SESSION_CHANNELS = 256;
int region_space_channel();
int region_idle_channel();
int region_name_channel(const char *name, Size length);
int region_session_channel(int slot);

/*
 * Wakes every process waiting on the channel; cheap when nobody waits (no shared line is written).
 * Under a lock the wake goes out once the last lock is released.
 */
void region_wake(int channel);

/* Whether any process is waiting on the channel now (or about to check before it sleeps). */
bool region_channel_has_waiters(int channel);

double region_deadline(double timeout_seconds);

/*
 * Sleeps on the channel until woken or the deadline; the first call for a channel only
 * registers this process as its waiter and returns, so that the caller's next attempt is made
 * after registering and no wake-up is lost.  False (without sleeping) once the deadline has
 * passed.  Interrupts are honoured at once.
 */
bool region_sleep(int channel, double deadline, region_wait_kind kind);

/* Ends the registration of region_sleep (also done by error recovery). */
void region_sleep_done();

/*
 * The wait of every blocking operation: attempt(&channel) returns true when it succeeded;
 * otherwise it names the channel to sleep on and returns false without holding the region lock.
 * A timeout of 0 makes exactly one attempt.  Returns true when an attempt succeeded, false when
 * the timeout passed.
 *
 *     bool got = region_wait(timeout, region_wait_kind::PIPE_RECEIVE,
 *                            [&](int *channel) { return try_once(channel); });
 */
template <typename Attempt>
bool region_wait(double timeout_seconds, region_wait_kind kind, Attempt attempt)
{
    double deadline = region_deadline(timeout_seconds);
    bool done = false;

    for (;;)
    {
        int channel = region_idle_channel();
        if (attempt(&channel))
        {
            done = true;
            break;
        }
        if (!region_sleep(channel, deadline, kind))
            break;
    }
    region_sleep_done();
    return done;
}

/* ---- Text in the region ----
 * Text kept in the region (pipe items and names, alert names and messages) carries the encoding
 * of the database that wrote it: sessions of databases with other encodings convert it. */

/* The bytes as a text of this database; ERROR 22021 when that cannot be done. */
text *text_in_database_encoding(const char *data, int size, int source_encoding);
/* The same, but text that cannot be done comes back escaped in ASCII (bytes as \xNN). */
text *text_in_database_encoding_or_escaped(const char *data, int size, int source_encoding);

/*
 * Names (of pipes and events) are kept in one encoding so that sessions of all databases find
 * them: UTF8, or the bytes as they are from a SQL_ASCII database.  region_name gives a name of
 * this database in that form, region_name_encoding the encoding it is then in.
 */
text *region_name(text *name);
int region_name_encoding();

/* ---- The block pool (shmmc.cpp); every call expects the region lock to be held ---- */

void *alloc_block(Size size);           /* null when nothing fits; ERROR 53200 when too large */
bool pool_request_fits(Size size);      /* false for a request above the largest size class */
[[noreturn]] void raise_request_too_large(Size size); /* alloc_block's ERROR for such a request */
void *salloc(Size size);                /* ERROR 53200 when nothing fits */
[[noreturn]] void raise_pool_exhausted(Size size); /* that ERROR, for callers of alloc_block */
void ora_sfree(void *ptr);              /* ERROR XX000 for an address that is no block */
/* Takes back a block the caller has just allocated and not yet used: as ora_sfree, but wakes
 * nobody (no space is free that was not free before; a failed attempt must not wake itself). */
void ora_sfree_unused(void *ptr);
char *ora_sstrcpy(const char *str);     /* pool copy of a NUL-terminated string */
char *ora_scstring(const text *str);    /* pool copy of a text's bytes plus a NUL */

/* A table block: a pool block when the size has a class, else carved off a fresh pool. */
void *pool_table_block(Size size);

/* Free bytes of the pool and its largest free run. */
void pool_report_usage(Size *free_bytes, Size *largest_free);

/*
 * Block caches of a large region (one that merges at once): each session keeps a few blocks of the
 * smallest size classes for itself, and hands surplus blocks on, a chain at a time, to a depot
 * from which sessions that run out refill, so that passing small messages takes no region lock
 * most of the time.  Caches and depot live in the region's wait area, so that an allocation that
 * finds the pool full empties all of them first: a cached block is never lost to others.  At the
 * default size nothing is cached and every placement is the pool's own.
 */
constexpr int BLOCK_CACHE_CLASSES = 4; /* size classes 32, 64, 96 and 160 */
constexpr int BLOCK_CACHE_SLOTS = 128; /* sessions share them by process number */
struct block_cache
{
    slock_t mutex;
    int32 count[BLOCK_CACHE_CLASSES];  /* blocks; in the depot, chains */
    char *head[BLOCK_CACHE_CLASSES];   /* linked through each block's first bytes; in the depot,
                                        * chains linked through their first block's second
                                        * pointer */
};
/* BLOCK_CACHE_SLOTS session caches, then the depot. */
block_cache *region_block_caches();

/* Whether the pool caches blocks for sessions. */
bool block_cache_enabled();
/* A block of that size from this session's cache, refilled under the region lock when empty;
 * null when the size is not cached or the pool has nothing (the caller takes the ordinary path).
 * No lock may be held. */
void *block_cache_take(Size size);
/* Keeps a block of that size in this session's cache; false when it may not be kept (the caller
 * frees it under the region lock).  Returns blocks to the pool when the cache is full, and keeps
 * nothing while a session waits for space.  No lock may be held. */
bool block_cache_give(void *block, Size size);
/* Bytes in all caches (counted as free by the usage view). */
Size block_cache_bytes();

/* Region setup (region.cpp, under the creation lock): the pool manages exactly the length bytes
 * at start.  Initialise makes one free block of the whole data area; attach only caches the
 * pool's address in this process. */
void pool_initialize(void *start, Size length);
void pool_attach(void *start);

#endif /* ZARVIK_REGION_H */
