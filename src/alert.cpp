/*
 * alert.cpp: DBMS_ALERT, events signalled by one session and awaited by others.
 *
 * Shared data (all in the region's pool, touched only under the region lock):
 *   - the event table: one entry per event somebody is registered for, with the registered
 *     session numbers and the event's pending alerts, oldest first;
 *   - the session lock table: one entry per registered session, holding its inbox, the
 *     alerts waiting for it in signalling order.
 * A pending alert keeps the list of sessions registered when it was signalled; each of them
 * has exactly one inbox entry pointing at it until it takes or drops it, and the last one to
 * do so frees the alert.
 *
 * Signals are transactional: dbms_alert.signal only inserts a row into the session's
 * temporary table ora_alerts; the deferred constraint trigger on it checks the row and records
 * the signal with the transaction.  At pre-commit, after everything else that can make the
 * commit fail, all of the transaction's signals are queued in shared memory at once (or none),
 * marked as not yet committed: nobody can take them.  Once the commit is visible they are marked
 * committed and their recipients woken, so that a woken session reading the database finds what
 * the signalling transaction wrote.  An abort after pre-commit takes them back.
 *
 * A session's registrations, inbox and lock entry are released when its backend exits, so
 * that alerts for dead sessions do not pile up in the pool and the lock table counts only
 * sessions that are alive.
 */
#include "zarvik.h"
#include "region.h"

extern "C" {
#include "access/xact.h"
#include "access/xlog.h"
#include "catalog/dependency.h"
#include "catalog/namespace.h"
#include "catalog/pg_extension.h"
#include "commands/extension.h"
#include "commands/trigger.h"
#include "executor/spi.h"
#include "storage/ipc.h"
#include "utils/rel.h"
}

namespace {

constexpr int MAX_EVENTS = 30; /* entries of the alert event table */
constexpr int MAX_LOCKS = 256; /* entries of the alert session lock table */
static_assert(MAX_LOCKS <= REGION_SESSION_CHANNELS, "one wake-up channel per lock entry");

/* event_index of an alert whose event entry was freed while it was still uncommitted */
constexpr uint8 NO_EVENT = 255;

struct pending_alert
{
    char *text; /* pool string; null when the signal had no message */
    pending_alert *next;
    pending_alert *prev;
    uint8 event_index;
    uint8 text_encoding; /* of the signalling database */
    bool committed;      /* takeable; until then only the signalling session may free it */
    int32 signaller;     /* session number of the signaller while not committed, else 0 */
    int32 *recipients;   /* session numbers; -1 once that session has taken the alert */
    int32 recipient_count;
};

struct inbox_entry
{
    pending_alert *alert;
    uint8 event_index;
    inbox_entry *next;
};

/* An entry of the alert event table; a null name marks a free entry. */
struct alert_event
{
    char *name;                  /* pool string */
    uint8 registered_capacity;   /* slots in registered_sessions: 0, 16, 32, ... 240 */
    uint8 name_encoding;         /* region_name_encoding() of the first registering database */
    int32 *registered_sessions;  /* pool array of session numbers, -1 marks a free slot */
    int32 registered_count;      /* slots holding a session */
    pending_alert *pending;      /* oldest first */
};

/* An entry of the alert session lock table; session_number -1 marks a free entry. */
struct alert_lock
{
    int32 session_number;
    inbox_entry *inbox; /* in signalling order */
};

/*
 * The event table's pool block also holds the address of the lock table, so that the two
 * tables cost the pool what they always did.
 */
struct alert_tables
{
    alert_lock *locks;
    alert_event events[MAX_EVENTS];
};

static_assert(sizeof(alert_tables) <= 1760 && MAX_LOCKS * sizeof(alert_lock) <= 4608,
              "alert tables outgrow their size classes");

/* This process's cached addresses of the two tables. */
alert_event *event_table = nullptr;
alert_lock *session_lock_table = nullptr;
int32 session_number = 0;

constexpr int MAX_REGISTERED_CAPACITY = 240; /* registered_capacity is 8 bits wide */
constexpr int REGISTERED_GROWTH = 16;
constexpr double LOCK_TIMEOUT = 2.0;         /* seconds, for every bounded lock wait */
constexpr double DEFAULT_TIMEOUT = 86400000; /* 1000 days: a NULL wait timeout */

const int ERRCODE_ALERT_LOCK = MAKE_SQLSTATE('3', '0', '0', '0', '1');

/* The kept statement that deletes a spent signal row, and the table it was made for. */
SPIPlanPtr spent_row_plan = nullptr;
Oid spent_row_table = InvalidOid;

/* This session's lock entry, once registration has created it. */
alert_lock *own_lock = nullptr;
bool exit_cleanup_armed = false;

/* ---- errors ---- */

void raise_null_event_name()
{
    ereport(ERROR,
            (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED),
             errmsg("event name is NULL"),
             errdetail("Eventname may not be NULL.")));
}

/*
 * A signal is kept in a table and delivered by the commit: a read-only transaction (a hot
 * standby's included) can do neither.  Refused up front, whether or not the session's signal
 * table exists yet, naming the alert rather than the internal table.
 */
void refuse_read_only_signal(text *event)
{
    if (!XactReadOnly)
        return;
    ereport(ERROR,
            (errcode(ERRCODE_READ_ONLY_SQL_TRANSACTION),
             errmsg("cannot signal alert \"%s\" in a read-only transaction", text_to_cstring(event)),
             errdetail("An alert is signalled by the commit of a read-write transaction."),
             errhint(RecoveryInProgress() ? "Signal it on the primary server."
                                          : "Signal it in a read-write transaction.")));
}

void raise_lock_table_full()
{
    ereport(ERROR,
            (errcode(ERRCODE_ALERT_LOCK),
             errmsg("lock request error"),
             errdetail("Failed to create session lock."),
             errhint("There are too many collaborating sessions. Increase MAX_LOCKS in 'pipe'.")));
}

void raise_lock_timeout()
{
    ereport(ERROR,
            (errcode(ERRCODE_ALERT_LOCK),
             errmsg("lock request error"),
             errdetail("Failed exclusive locking of shared memory."),
             errhint("Restart PostgreSQL server.")));
}

/* Attaches the tables and draws this session's number on first use. */
void attach_tables()
{
    if (event_table != nullptr)
        return;
    auto *tables = static_cast<alert_tables *>(region_tables(REGION_ALERTS));
    session_number = region_session_number();
    session_lock_table = tables->locks;
    event_table = tables->events;
}

/* The bounded wait of register, remove, removeall, the commit of signals and exit cleanup. */
bool lock_region_bounded()
{
    attach_tables();
    return region_lock_acquire(LOCK_TIMEOUT);
}

void lock_region_or_fail()
{
    if (!lock_region_bounded())
        raise_lock_timeout();
}

/* ---- shared data, all under the region lock ---- */

bool name_matches(const text *name, const char *str)
{
    int len = VARSIZE_ANY_EXHDR(name);

    return strncmp(VARDATA_ANY(name), str, len) == 0 && str[len] == '\0';
}

/* Equal messages: both absent, or both present with the same bytes. */
bool same_message(const text *message, const char *str)
{
    if (message == nullptr || str == nullptr)
        return message == nullptr && str == nullptr;
    return name_matches(message, str);
}

void release_session(int code, Datum arg);

alert_lock *find_lock(int32 sn, bool create)
{
    if (own_lock != nullptr)
        return own_lock;

    alert_lock *free_entry = nullptr;
    for (int i = 0; i < MAX_LOCKS; i++)
    {
        alert_lock *entry = &session_lock_table[i];
        if (entry->session_number == sn)
            return entry;
        if (free_entry == nullptr && entry->session_number == -1)
            free_entry = entry;
    }

    if (!create)
        return nullptr;
    if (free_entry == nullptr)
        raise_lock_table_full();

    free_entry->session_number = sn;
    free_entry->inbox = nullptr;
    own_lock = free_entry;
    return free_entry;
}

alert_event *find_event(const text *name, bool create, int *event_index)
{
    for (int i = 0; i < MAX_EVENTS; i++)
    {
        alert_event *ev = &event_table[i];
        if (ev->name != nullptr && name_matches(name, ev->name))
        {
            *event_index = i;
            return ev;
        }
    }

    if (!create)
        return nullptr;

    for (int i = 0; i < MAX_EVENTS; i++)
    {
        alert_event *ev = &event_table[i];
        if (ev->name == nullptr)
        {
            ev->name = ora_scstring(name);
            ev->name_encoding = static_cast<uint8>(region_name_encoding());
            ev->registered_capacity = 0;
            ev->registered_sessions = nullptr;
            ev->pending = nullptr;
            ev->registered_count = 0;
            *event_index = i;
            return ev;
        }
    }

    ereport(ERROR,
            (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED),
             errmsg("event registeration error"),
             errdetail("Too many registered events."),
             errhint("There are too many collaborating sessions. Increase MAX_EVENTS in 'pipe'.")));
    return nullptr; /* not reached */
}

/*
 * Frees an event entry nobody is registered for.  Its committed alerts are gone by then; alerts
 * still uncommitted stay with their signalling session, which frees them, and are detached.
 */
void free_event(alert_event *ev)
{
    for (pending_alert *p = ev->pending; p != nullptr; p = p->next)
    {
        p->event_index = NO_EVENT;
        p->prev = nullptr;
    }
    ev->pending = nullptr;
    if (ev->registered_sessions != nullptr)
        ora_sfree(ev->registered_sessions);
    ora_sfree(ev->name);
    ev->registered_sessions = nullptr;
    ev->name = nullptr;
    ev->registered_count = 0;
}

void register_event(const text *name)
{
    find_lock(session_number, true);

    int event_index;
    alert_event *ev = find_event(name, true, &event_index);

    int free_slot = -1;
    for (int i = 0; i < ev->registered_capacity; i++)
    {
        if (ev->registered_sessions[i] == session_number)
            return;
        if (free_slot < 0 && ev->registered_sessions[i] == -1)
            free_slot = i;
    }

    if (free_slot >= 0)
    {
        ev->registered_sessions[free_slot] = session_number;
        ev->registered_count++;
        return;
    }

    /* A new event entry must not stay behind, named but empty, when growing fails. */
    if (ev->registered_capacity >= MAX_REGISTERED_CAPACITY)
    {
        if (ev->registered_count == 0)
            free_event(ev);
        raise_lock_table_full();
    }

    int capacity = ev->registered_capacity + REGISTERED_GROWTH;
    Size size = capacity * sizeof(int32);
    auto *slots = static_cast<int32 *>(alloc_block(size));
    if (slots == nullptr)
    {
        if (ev->registered_count == 0)
            free_event(ev);
        raise_pool_exhausted(size);
    }

    for (int i = 0; i < capacity; i++)
        slots[i] = i < ev->registered_capacity ? ev->registered_sessions[i] : -1;
    if (ev->registered_sessions != nullptr)
        ora_sfree(ev->registered_sessions);

    slots[ev->registered_capacity] = session_number;
    ev->registered_sessions = slots;
    ev->registered_capacity = static_cast<uint8>(capacity);
    ev->registered_count++;
}

void unregister_session(int event_index)
{
    alert_event *ev = &event_table[event_index];

    if (ev->registered_count <= 0)
        return;
    for (int i = 0; i < ev->registered_capacity; i++)
    {
        if (ev->registered_sessions[i] == session_number)
        {
            ev->registered_sessions[i] = -1;
            ev->registered_count--;
            break;
        }
    }
    if (ev->registered_count == 0)
        free_event(ev);
}

/* Unlinks an alert from its event's pending list and frees its blocks. */
void free_alert(pending_alert *alert)
{
    if (alert->event_index != NO_EVENT)
    {
        alert_event *ev = &event_table[alert->event_index];
        if (alert->prev != nullptr)
            alert->prev->next = alert->next;
        else
            ev->pending = alert->next;
        if (alert->next != nullptr)
            alert->next->prev = alert->prev;
    }

    ora_sfree(alert->recipients);
    if (alert->text != nullptr)
        ora_sfree(alert->text);
    ora_sfree(alert);
}

/* This session is done with the alert; the last recipient frees it once it is committed. */
void release_recipient(pending_alert *alert)
{
    bool others = false;

    for (int i = 0; i < alert->recipient_count; i++)
    {
        if (alert->recipients[i] == session_number)
            alert->recipients[i] = -1;
        else if (alert->recipients[i] != -1)
            others = true;
    }
    if (others || !alert->committed)
        return;

    free_alert(alert);
}

/* Modes of take_pending_alert, combined as bits. */
constexpr int TAKE_PLAIN = 0;
constexpr int TAKE_ANY = 1;             /* stop at the first entry whatever its event */
constexpr int TAKE_DISCARD_ALL = 2;     /* consume every entry considered, stop at none */
constexpr int TAKE_ONLY_THIS_EVENT = 4; /* leave entries of other events in place */

/*
 * Consumes inbox entries of this session from the oldest on and stops at the first one
 * wanted (of event_index, or any with TAKE_ANY).  Returns whether it stopped at one; its
 * message (null when the signal had none) and, if asked, its event name are copied into the
 * caller's memory context before anything is freed.
 */
bool take_pending_alert(int event_index, int flags, text **message, char **event_name)
{
    *message = nullptr;
    if (event_name != nullptr)
        *event_name = nullptr;

    alert_lock *lock = find_lock(session_number, false);
    if (lock == nullptr)
        return false;

    inbox_entry *kept = nullptr; /* the last entry left in place */
    inbox_entry *entry = lock->inbox;
    while (entry != nullptr)
    {
        inbox_entry *next = entry->next;

        /* Entries of other events, and alerts not yet committed, unless discarding: keep. */
        if (((flags & TAKE_ONLY_THIS_EVENT) && entry->event_index != event_index) ||
            (!(flags & TAKE_DISCARD_ALL) && !entry->alert->committed))
        {
            kept = entry;
            entry = next;
            continue;
        }

        bool wanted = !(flags & TAKE_DISCARD_ALL) &&
                      ((flags & TAKE_ANY) || entry->event_index == event_index);
        if (wanted)
        {
            /* Converted before anything is consumed: a failure leaves the alert in place. */
            const pending_alert *alert = entry->alert;
            if (alert->text != nullptr)
                *message = text_in_database_encoding(alert->text, static_cast<int>(strlen(alert->text)),
                                                     alert->text_encoding);
            const alert_event *ev = &event_table[entry->event_index];
            if (event_name != nullptr && ev->name != nullptr)
                *event_name = text_to_cstring(text_in_database_encoding(
                    ev->name, static_cast<int>(strlen(ev->name)), ev->name_encoding));
        }

        release_recipient(entry->alert);
        if (kept != nullptr)
            kept->next = next;
        else
            lock->inbox = next;
        ora_sfree(entry);

        if (wanted)
            return true;
        entry = next;
    }
    return false;
}

/* What dbms_alert.removeall does for this session. */
void remove_all_registrations()
{
    text *unused;

    for (int i = 0; i < MAX_EVENTS; i++)
    {
        if (event_table[i].name == nullptr)
            continue;
        take_pending_alert(i, TAKE_DISCARD_ALL | TAKE_ONLY_THIS_EVENT, &unused, nullptr);
        unregister_session(i);
    }
}

/*
 * Exit callback of a registered backend: drops its registrations and inbox as removeall
 * does and frees its lock entry.  The lock wait is bounded, so exit is never held up for
 * long; if the lock cannot be had, the entries stay behind.
 */
void release_session(int code, Datum arg)
{
    if (own_lock == nullptr || !lock_region_bounded())
        return;

    text *unused;
    remove_all_registrations();
    /* Entries of events nobody is registered for any more cannot exist; drop any anyway. */
    take_pending_alert(-1, TAKE_DISCARD_ALL, &unused, nullptr);
    own_lock->session_number = -1;
    own_lock->inbox = nullptr;
    own_lock = nullptr;
    region_lock_release();
}

/* Registered before the first lock entry exists, outside the region lock. */
void arm_exit_cleanup()
{
    if (exit_cleanup_armed)
        return;
    before_shmem_exit(release_session, 0);
    exit_cleanup_armed = true;
}

/* Frees the blocks of a partly built alert; nulls are skipped. */
void free_blocks(void **blocks, int n)
{
    for (int i = 0; i < n; i++)
        if (blocks[i] != nullptr)
            ora_sfree(blocks[i]);
}

/* A request the pool can never serve, so that nothing is allocated before it would fail. */
bool any_too_large(const Size *sizes, int n, Size *failed)
{
    for (int i = 0; i < n; i++)
    {
        if (!pool_request_fits(sizes[i]))
        {
            *failed = sizes[i];
            return true;
        }
    }
    return false;
}

/*
 * Puts a committed signal into shared memory for every session registered for the event.
 * Every block is allocated before anything is linked and nothing here raises, so a request
 * the pool cannot serve leaves the shared data as it was: the result is false with the size
 * that failed in *failed.  *queued receives the new alert, or null when the signal left no
 * trace (nobody registered, or merged into an equal pending alert).
 */
bool queue_alert(const text *event, const text *message, pending_alert **queued, Size *failed)
{
    *queued = nullptr;

    int event_index;
    alert_event *ev = find_event(event, false, &event_index);

    if (ev == nullptr || ev->registered_count <= 0)
        return true;

    pending_alert *last = nullptr;
    /* Merged only into an alert that cannot be taken back: committed, or of this same commit. */
    for (pending_alert *p = ev->pending; p != nullptr; p = p->next)
    {
        if ((p->committed || p->signaller == session_number) && same_message(message, p->text))
            return true;
        last = p;
    }

    int count = ev->registered_count;
    Size text_size = message != nullptr ? VARSIZE_ANY_EXHDR(message) + 1 : 0;
    const Size sizes[] = {sizeof(pending_alert), count * sizeof(int32), sizeof(inbox_entry),
                          text_size};
    if (any_too_large(sizes, message != nullptr ? 4 : 3, failed))
        return false;

    /* blocks: the alert, its recipients, its text, then one inbox entry per recipient */
    auto **blocks = static_cast<void **>(palloc0((count + 3) * sizeof(void *)));
    auto **boxes = static_cast<alert_lock **>(palloc0(count * sizeof(alert_lock *)));
    auto take = [&](int slot, Size size) {
        blocks[slot] = alloc_block(size);
        if (blocks[slot] == nullptr)
            *failed = size;
        return blocks[slot] != nullptr;
    };

    bool ok = take(0, sizeof(pending_alert)) && take(1, count * sizeof(int32)) &&
              (message == nullptr || take(2, text_size));

    /* Only sessions with a lock entry become recipients: only they can take the alert. */
    int filled = 0;
    auto *recipients = static_cast<int32 *>(blocks[1]);
    for (int i = 0; ok && i < ev->registered_capacity && filled < count; i++)
    {
        int32 sn = ev->registered_sessions[i];
        if (sn == -1)
            continue;
        for (int j = 0; j < MAX_LOCKS; j++)
        {
            if (session_lock_table[j].session_number == sn)
            {
                ok = take(3 + filled, sizeof(inbox_entry));
                boxes[filled] = &session_lock_table[j];
                recipients[filled] = sn;
                filled++;
                break;
            }
        }
    }
    if (!ok)
    {
        free_blocks(blocks, count + 3);
        pfree(blocks);
        pfree(boxes);
        return false;
    }

    auto *alert = static_cast<pending_alert *>(blocks[0]);
    char *copy = static_cast<char *>(blocks[2]);
    if (copy != nullptr)
    {
        memcpy(copy, VARDATA_ANY(message), text_size - 1);
        copy[text_size - 1] = '\0';
    }
    for (int i = filled; i < count; i++)
        recipients[i] = -1;

    alert->text = copy;
    alert->text_encoding = static_cast<uint8>(GetDatabaseEncoding());
    alert->committed = false;
    alert->signaller = session_number;
    alert->event_index = static_cast<uint8>(event_index);
    alert->recipients = recipients;
    alert->recipient_count = count;
    alert->next = nullptr;
    alert->prev = last;

    for (int i = 0; i < filled; i++)
    {
        auto *entry = static_cast<inbox_entry *>(blocks[3 + i]);
        entry->alert = alert;
        entry->event_index = alert->event_index;
        entry->next = nullptr;

        inbox_entry **tail = &boxes[i]->inbox;
        while (*tail != nullptr)
            tail = &(*tail)->next;
        *tail = entry;
    }

    if (last != nullptr)
        last->next = alert;
    else
        ev->pending = alert;

    pfree(blocks);
    pfree(boxes);
    *queued = alert;
    return true;
}

/* Takes back an alert that is not committed: nobody can have taken it. */
void unqueue_alert(pending_alert *alert)
{
    for (int i = 0; i < alert->recipient_count; i++)
    {
        int32 sn = alert->recipients[i];
        if (sn == -1)
            continue;
        for (int j = 0; j < MAX_LOCKS; j++)
        {
            if (session_lock_table[j].session_number != sn)
                continue;
            for (inbox_entry **link = &session_lock_table[j].inbox; *link != nullptr;
                 link = &(*link)->next)
            {
                inbox_entry *entry = *link;
                if (entry->alert == alert)
                {
                    *link = entry->next;
                    ora_sfree(entry);
                    break;
                }
            }
            break;
        }
    }

    free_alert(alert);
}

/* ---- signals of the running transaction ---- */

/*
 * The trigger only records its row here; the whole transaction's signals go to shared memory
 * together once the commit can no longer fail for other reasons (after every deferred
 * trigger, foreign-key checks included), or not at all.  Entries live in
 * TopTransactionContext and carry the nesting level of the (sub)transaction that fired the
 * trigger, so that a rolled-back savepoint takes its signals with it.
 */
struct transaction_signal
{
    text *event;
    text *message; /* null for a NULL message */
    int nest_level;
    transaction_signal *next;
};

transaction_signal *signals_head = nullptr;
transaction_signal *signals_tail = nullptr;
int signals_count = 0;
bool transaction_callbacks_armed = false;

void forget_signals()
{
    signals_head = nullptr;
    signals_tail = nullptr;
    signals_count = 0;
}

text *copy_to_transaction(const text *value)
{
    if (value == nullptr)
        return nullptr;
    Size size = VARSIZE_ANY(value);
    auto *copy = static_cast<text *>(MemoryContextAlloc(TopTransactionContext, size));
    memcpy(copy, value, size);
    return copy;
}

void record_signal(const text *event, const text *message)
{
    auto *entry = static_cast<transaction_signal *>(
        MemoryContextAlloc(TopTransactionContext, sizeof(transaction_signal)));
    entry->event = copy_to_transaction(event);
    entry->message = copy_to_transaction(message);
    entry->nest_level = GetCurrentTransactionNestLevel();
    entry->next = nullptr;
    if (signals_tail != nullptr)
        signals_tail->next = entry;
    else
        signals_head = entry;
    signals_tail = entry;
    signals_count++;
}

/*
 * The alerts queued at pre-commit, not yet committed; in TopMemoryContext, allocated before the
 * lock is taken, so that committing or taking them back allocates nothing.  The array is set up
 * before anything is queued and counts each alert as it is linked in, so that whatever ends the
 * flush (an error part way, a lock timeout) leaves the abort event exactly the alerts in the
 * region to take back, and the array to free.
 */
pending_alert **uncommitted = nullptr;
int uncommitted_count = 0;

/*
 * Queues the transaction's signals in insertion order, all or none: when the pool fails part
 * way, the alerts already queued by this flush are taken back before the lock is released.
 */
void flush_signals()
{
    if (signals_head == nullptr)
        return;

    uncommitted = static_cast<pending_alert **>(
        MemoryContextAlloc(TopMemoryContext, signals_count * sizeof(pending_alert *)));
    uncommitted_count = 0;
    Size failed = 0;
    bool ok = true;

    lock_region_or_fail();
    for (transaction_signal *s = signals_head; s != nullptr; s = s->next)
    {
        pending_alert *alert;
        if (!queue_alert(s->event, s->message, &alert, &failed))
        {
            ok = false;
            break;
        }
        if (alert != nullptr)
            uncommitted[uncommitted_count++] = alert;
    }
    if (!ok)
        while (uncommitted_count > 0)
            unqueue_alert(uncommitted[--uncommitted_count]);
    region_lock_release();

    forget_signals();
    if (ok)
        return;
    if (!pool_request_fits(failed))
        raise_request_too_large(failed);
    raise_pool_exhausted(failed);
}

/*
 * At the commit (or prepare) event, once the commit is visible: the queued alerts become
 * takeable and their recipients are woken.  At abort they are taken back.  Neither may fail, so
 * the lock wait has no bound here (the lock is only ever held for short moments).
 */
void settle_uncommitted(bool commit)
{
    if (uncommitted == nullptr)
        return;
    if (uncommitted_count == 0)
    {
        /* Nothing reached the region (none queued, or the flush failed before): no lock. */
        pfree(uncommitted);
        uncommitted = nullptr;
        return;
    }

    region_lock_acquire(-1);
    for (int i = 0; i < uncommitted_count; i++)
    {
        pending_alert *alert = uncommitted[i];
        if (!commit)
        {
            unqueue_alert(alert);
            continue;
        }

        alert->committed = true;
        alert->signaller = 0;
        bool any = false;
        for (int r = 0; r < alert->recipient_count; r++)
        {
            int32 sn = alert->recipients[r];
            if (sn == -1)
                continue;
            any = true;
            for (int j = 0; j < MAX_LOCKS; j++)
                if (session_lock_table[j].session_number == sn)
                {
                    region_wake(region_session_channel(j));
                    break;
                }
        }
        /* Every recipient dropped it meanwhile (remove, exit): nobody is left to free it. */
        if (!any)
            free_alert(alert);
    }
    region_lock_release();

    pfree(uncommitted);
    uncommitted = nullptr;
    uncommitted_count = 0;
}

void on_transaction_event(XactEvent event, void *arg)
{
    switch (event)
    {
        case XACT_EVENT_PRE_COMMIT:
        /* Signals of a table that may be prepared go out at PREPARE, as they always did. */
        case XACT_EVENT_PRE_PREPARE:
            flush_signals();
            break;
        case XACT_EVENT_COMMIT:
        case XACT_EVENT_PARALLEL_COMMIT:
        case XACT_EVENT_PREPARE:
            settle_uncommitted(true);
            forget_signals();
            break;
        case XACT_EVENT_ABORT:
        case XACT_EVENT_PARALLEL_ABORT:
            settle_uncommitted(false);
            forget_signals();
            break;
        default:
            break;
    }
}

/* A committed savepoint hands its signals to its parent; a rolled-back one drops them. */
void on_subtransaction_event(SubXactEvent event, SubTransactionId, SubTransactionId, void *arg)
{
    if (event != SUBXACT_EVENT_COMMIT_SUB && event != SUBXACT_EVENT_ABORT_SUB)
        return;

    int level = GetCurrentTransactionNestLevel();
    transaction_signal *kept_tail = nullptr;
    int kept = 0;
    for (transaction_signal **link = &signals_head; *link != nullptr;)
    {
        transaction_signal *s = *link;
        if (s->nest_level >= level)
        {
            if (event == SUBXACT_EVENT_ABORT_SUB)
            {
                *link = s->next;
                pfree(s);
                continue;
            }
            s->nest_level = level - 1;
        }
        kept_tail = s;
        kept++;
        link = &s->next;
    }
    signals_tail = kept_tail;
    signals_count = kept;
}

void arm_transaction_callbacks()
{
    if (transaction_callbacks_armed)
        return;
    RegisterXactCallback(on_transaction_event, nullptr);
    RegisterSubXactCallback(on_subtransaction_event, nullptr);
    transaction_callbacks_armed = true;
}

/* ---- results ---- */

Datum build_row(FunctionCallInfo fcinfo, char **values)
{
    TupleDesc tupdesc;

    if (get_call_result_type(fcinfo, nullptr, &tupdesc) != TYPEFUNC_COMPOSITE)
        elog(ERROR, "return type must be a row type");
    AttInMetadata *meta = TupleDescGetAttInMetadata(BlessTupleDesc(tupdesc));
    return HeapTupleGetDatum(BuildTupleFromCStrings(meta, values));
}

double wait_timeout(FunctionCallInfo fcinfo, int arg)
{
    return PG_ARGISNULL(arg) ? DEFAULT_TIMEOUT : PG_GETARG_FLOAT8(arg);
}

/*
 * The wait of waitone and waitany: take(), under the lock, until it succeeds or the timeout
 * passes, sleeping on this session's lock entry channel, which a commit delivering to the
 * session wakes.  A session without a lock entry (never registered) can receive nothing and
 * just waits out its timeout.
 */
template <typename Take>
bool wait_for_alert(double timeout, Take take)
{
    attach_tables();
    double deadline = region_deadline(timeout);
    return region_wait(timeout, region_wait_kind::ALERT_WAIT, [&](int *channel) {
        if (!region_lock_for_attempt(deadline))
            return false;
        alert_lock *own = find_lock(session_number, false);
        *channel = own != nullptr ? region_session_channel(static_cast<int>(own - session_lock_table))
                                  : region_idle_channel();
        bool taken = take();
        region_lock_release();
        return taken;
    });
}

/* ---- signalling through the session's temporary table ---- */

/*
 * The table is looked up in this session's own temporary schema and named through pg_temp,
 * so a table of the same name elsewhere on the search path can neither swallow the signals
 * nor receive them.
 */
/*
 * The statements below run in the caller's session under the caller's search_path: every
 * operator, function and type is schema-qualified, so that nothing a user can create in a schema
 * of that path (an operator public.= on name or tid, say) is ever called in their place.
 */
constexpr const char *FIND_SIGNAL_TABLE =
    "SELECT 1 FROM pg_catalog.pg_class c "
    "WHERE c.relnamespace OPERATOR(pg_catalog.=) pg_catalog.pg_my_temp_schema() "
    "AND c.relkind OPERATOR(pg_catalog.=) 'r'::pg_catalog.\"char\" "
    "AND c.relname OPERATOR(pg_catalog.=) 'ora_alerts'::pg_catalog.name";
constexpr const char *CREATE_SIGNAL_TABLE[] = {
    "CREATE TEMP TABLE ora_alerts(event pg_catalog.text, message pg_catalog.text)",
    "REVOKE ALL ON TABLE pg_temp.ora_alerts FROM PUBLIC",
};
/*
 * The trigger function lives in zarvik_internal from 1.1 on; a database still on the 1.0
 * catalog (the library replaced, ALTER EXTENSION UPDATE not yet run) has it in dbms_alert.
 */
constexpr const char *FIND_TRIGGER_FUNCTION =
    "SELECT pg_catalog.to_regprocedure('zarvik_internal.defered_signal()') IS NOT NULL";
constexpr const char *CREATE_SIGNAL_TRIGGER[] = {
    "CREATE CONSTRAINT TRIGGER ora_alert_signal AFTER INSERT ON pg_temp.ora_alerts "
    "INITIALLY DEFERRED FOR EACH ROW EXECUTE PROCEDURE zarvik_internal.defered_signal()",
    "CREATE CONSTRAINT TRIGGER ora_alert_signal AFTER INSERT ON pg_temp.ora_alerts "
    "INITIALLY DEFERRED FOR EACH ROW EXECUTE PROCEDURE dbms_alert.defered_signal()",
};
constexpr const char *INSERT_SIGNAL =
    "INSERT INTO pg_temp.ora_alerts(event, message) VALUES ($1, $2)";

void raise_spi_execute(const char *sql)
{
    ereport(ERROR,
            (errcode(ERRCODE_INTERNAL_ERROR),
             errmsg("SPI execute error"),
             errdetail("Can't execute %s.", sql)));
}

/* Creates the table and its trigger at the session's first signal (again if dropped). */
void ensure_signal_table()
{
    if (SPI_execute(FIND_SIGNAL_TABLE, false, 1) != SPI_OK_SELECT)
        raise_spi_execute(FIND_SIGNAL_TABLE);
    if (SPI_processed > 0)
        return;

    if (SPI_execute(FIND_TRIGGER_FUNCTION, false, 1) != SPI_OK_SELECT || SPI_processed != 1)
        raise_spi_execute(FIND_TRIGGER_FUNCTION);
    bool isnull;
    bool internal = DatumGetBool(
        SPI_getbinval(SPI_tuptable->vals[0], SPI_tuptable->tupdesc, 1, &isnull));
    const char *trigger = CREATE_SIGNAL_TRIGGER[internal ? 0 : 1];

    for (const char *sql : CREATE_SIGNAL_TABLE)
        if (SPI_execute(sql, false, 0) != SPI_OK_UTILITY)
            raise_spi_execute(sql);
    if (SPI_execute(trigger, false, 0) != SPI_OK_UTILITY)
        raise_spi_execute(trigger);

    /*
     * The table (and with it its trigger, which calls the extension's trigger function) goes with
     * the extension: DROP EXTENSION drops every session's signal table instead of being refused
     * because of it.  A later signal after CREATE EXTENSION makes the table again.
     */
    ObjectAddress table = {RelationRelationId,
                           get_relname_relid("ora_alerts", LookupCreationNamespace("pg_temp")), 0};
    ObjectAddress extension = {ExtensionRelationId, get_extension_oid("zarvik", false), 0};
    if (!OidIsValid(table.objectId))
        raise_spi_execute(CREATE_SIGNAL_TABLE[0]);
    recordDependencyOn(&table, &extension, DEPENDENCY_AUTO);
}

void raise_trigger_error(const char *message)
{
    ereport(ERROR, (errcode(ERRCODE_TRIGGERED_ACTION_EXCEPTION), errmsg("%s", message)));
}

/* A column of the trigger's table, by name; system columns do not count. */
int trigger_column(TupleDesc tupdesc, const char *name, const char *missing)
{
    int column = SPI_fnumber(tupdesc, name);
    if (column <= 0)
        raise_trigger_error(missing);
    return column;
}

/* The column's value as text, whatever the column's type; null for NULL. */
text *trigger_value(HeapTuple tuple, TupleDesc tupdesc, int column)
{
    char *value = SPI_getvalue(tuple, tupdesc, column);
    return value == nullptr ? nullptr : cstring_to_text(value);
}

} // namespace

ZARVIK_FUNCTION(dbms_alert_register)
{
    text *name = region_name(PG_GETARG_TEXT_PP(0));

    arm_exit_cleanup();
    lock_region_or_fail();
    register_event(name);
    region_lock_release();
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_alert_remove)
{
    text *name = region_name(PG_GETARG_TEXT_PP(0));
    int event_index;
    text *unused;

    lock_region_or_fail();
    if (find_event(name, false, &event_index) != nullptr)
    {
        take_pending_alert(event_index, TAKE_DISCARD_ALL | TAKE_ONLY_THIS_EVENT, &unused, nullptr);
        unregister_session(event_index);
    }
    region_lock_release();
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_alert_removeall)
{
    lock_region_or_fail();
    remove_all_registrations();
    region_lock_release();
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_alert_waitone)
{
    if (PG_ARGISNULL(0))
        raise_null_event_name();

    text *name = region_name(PG_GETARG_TEXT_PP(0));
    text *message = nullptr;
    double timeout = wait_timeout(fcinfo, 1);

    bool received = wait_for_alert(timeout, [&]() {
        int event_index;
        return find_event(name, false, &event_index) != nullptr &&
               take_pending_alert(event_index, TAKE_PLAIN, &message, nullptr);
    });

    char *values[2] = {
        received && message != nullptr ? text_to_cstring(message) : nullptr,
        const_cast<char *>(received ? "0" : "1"),
    };
    return build_row(fcinfo, values);
}

ZARVIK_FUNCTION(dbms_alert_waitany)
{
    text *message = nullptr;
    char *event_name = nullptr;
    double timeout = wait_timeout(fcinfo, 0);

    bool received = wait_for_alert(timeout, [&]() {
        return take_pending_alert(-1, TAKE_ANY, &message, &event_name);
    });

    char *values[3] = {
        received ? event_name : nullptr,
        received && message != nullptr ? text_to_cstring(message) : nullptr,
        const_cast<char *>(received ? "0" : "1"),
    };
    return build_row(fcinfo, values);
}

ZARVIK_FUNCTION(dbms_alert_set_defaults)
{
    ereport(ERROR,
            (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
             errmsg("feature not supported"),
             errdetail("Sensitivity isn't supported.")));
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_alert_signal)
{
    if (PG_ARGISNULL(0))
        raise_null_event_name();
    refuse_read_only_signal(PG_GETARG_TEXT_PP(0));

    if (SPI_connect() < 0)
        ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR), errmsg("SPI_connect failed")));

    ensure_signal_table();

    Oid argtypes[2] = {TEXTOID, TEXTOID};
    SPIPlanPtr plan = SPI_prepare(INSERT_SIGNAL, 2, argtypes);
    if (plan == nullptr)
        ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR), errmsg("SPI_prepare failed")));

    Datum values[2] = {PG_GETARG_DATUM(0), PG_ARGISNULL(1) ? Datum(0) : PG_GETARG_DATUM(1)};
    char nulls[2] = {' ', PG_ARGISNULL(1) ? 'n' : ' '};
    if (SPI_execute_plan(plan, values, nulls, false, 1) != SPI_OK_INSERT)
        ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR), errmsg("can't execute sql")));

    SPI_finish();
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_alert_defered_signal)
{
    if (!CALLED_AS_TRIGGER(fcinfo))
        raise_trigger_error("not called by trigger manager");

    auto *trigdata = reinterpret_cast<TriggerData *>(fcinfo->context);
    /* A statement-level call has no row to read. */
    if (!TRIGGER_FIRED_BY_INSERT(trigdata->tg_event) || !TRIGGER_FIRED_FOR_ROW(trigdata->tg_event))
        raise_trigger_error("not called on valid event");

    if (SPI_connect() < 0)
        raise_trigger_error("SPI_connect failed");

    Relation rel = trigdata->tg_relation;
    if (strcmp(RelationGetRelationName(rel), "ora_alerts") != 0)
        raise_trigger_error("not called with valid relation");

    TupleDesc tupdesc = RelationGetDescr(rel);
    HeapTuple row = trigdata->tg_trigtuple;
    int event_column = trigger_column(tupdesc, "event", "attribute event not found");
    int message_column = trigger_column(tupdesc, "message", "attribute message not found");

    text *event = trigger_value(row, tupdesc, event_column);
    if (event == nullptr)
        raise_null_event_name();
    text *message = trigger_value(row, tupdesc, message_column);

    arm_transaction_callbacks();
    record_signal(region_name(event), message);

    /*
     * The row is spent: remove it from the very table the trigger fired on.  The statement is
     * prepared once per table and kept: this runs in every signalling commit.
     */
    if (spent_row_plan == nullptr || spent_row_table != RelationGetRelid(rel))
    {
        const char *table = quote_qualified_identifier(
            get_namespace_name(RelationGetNamespace(rel)), RelationGetRelationName(rel));
        char *sql = psprintf("DELETE FROM %s WHERE ctid OPERATOR(pg_catalog.=) $1", table);
        Oid argtypes[1] = {TIDOID};
        SPIPlanPtr fresh = SPI_prepare(sql, 1, argtypes);
        if (fresh == nullptr || SPI_keepplan(fresh) != 0)
            raise_trigger_error("SPI_prepare failed");
        if (spent_row_plan != nullptr)
            SPI_freeplan(spent_row_plan);
        spent_row_plan = fresh;
        spent_row_table = RelationGetRelid(rel);
    }
    SPIPlanPtr plan = spent_row_plan;

    Datum values[1] = {PointerGetDatum(&row->t_self)};
    if (SPI_execute_plan(plan, values, nullptr, false, 1) != SPI_OK_DELETE)
        raise_trigger_error("can't execute sql");

    SPI_finish();
    return PointerGetDatum(row);
}

/* ---- The region's alert tables and their usage ---- */

void *alert_tables_create(Size pool_size)
{
    auto *tables = static_cast<alert_tables *>(pool_table_block(sizeof(alert_tables)));
    auto *locks = static_cast<alert_lock *>(pool_table_block(MAX_LOCKS * sizeof(alert_lock)));
    if (tables == nullptr || locks == nullptr)
        elog(ERROR, "shared region too small for its tables");

    for (alert_event &ev : tables->events)
    {
        ev.name = nullptr;
        ev.registered_capacity = 0;
        ev.name_encoding = 0;
        ev.registered_sessions = nullptr;
        ev.registered_count = 0;
        ev.pending = nullptr;
    }
    for (int i = 0; i < MAX_LOCKS; i++)
    {
        locks[i].session_number = -1;
        locks[i].inbox = nullptr;
    }
    tables->locks = locks;
    return tables;
}

/* Counts for the region's usage view; the lock is held. */
void alert_usage(int32 *events, int32 *event_slots, int32 *sessions, int32 *session_slots,
                 int32 *undelivered)
{
    attach_tables();
    *events = 0;
    *sessions = 0;
    *undelivered = 0;
    *event_slots = MAX_EVENTS;
    *session_slots = MAX_LOCKS;
    for (int i = 0; i < MAX_EVENTS; i++)
    {
        if (event_table[i].name == nullptr)
            continue;
        (*events)++;
        for (const pending_alert *p = event_table[i].pending; p != nullptr; p = p->next)
            (*undelivered)++;
    }
    for (int i = 0; i < MAX_LOCKS; i++)
        if (session_lock_table[i].session_number != -1)
            (*sessions)++;
}
