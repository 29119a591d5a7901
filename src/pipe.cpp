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
#include "utils/acl.h"
#include "utils/date.h"
#include "utils/syscache.h"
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
    Oid owner_id;        /* creating role of a private pipe; all bits set otherwise */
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
    r->tranche_id = zarvik_new_lwlock_tranche("zarvik");
    LWLockInitialize(&r->region_lock, r->tranche_id);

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
        zarvik_attach_lwlock_tranche(shared_region->tranche_id, "zarvik");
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

/* ---- The packing buffer and item encoding ---- */

namespace {

constexpr int32 LOCALMSGSZ = 8192;
/* A message may use the buffer less one item header's worth of slack. */
constexpr int32 MESSAGE_LIMIT = LOCALMSGSZ - 16;

enum item_type : int32
{
    ITEM_NONE = 0,
    ITEM_NUMBER = 9,
    ITEM_TEXT = 11,
    ITEM_DATE = 12,
    ITEM_TIMESTAMP = 13,
    ITEM_BYTEA = 23,
    ITEM_RECORD = 24,
};

/* Native byte order; the same bytes in the packing buffer, the pipe and the received copy. */
struct message_header
{
    int32 total_size; /* including this header; a multiple of 8 */
    int32 item_count; /* received copy: items not yet taken */
    char *cursor;     /* next item to write or take; meaningless inside a pipe */
};

struct item_header
{
    int32 data_size;
    int32 item_type;
    uint32 record_type; /* composite type of a record item, 0 otherwise */
    int32 reserved;
};

static_assert(sizeof(message_header) == 16 && sizeof(item_header) == 16, "item layout");

constexpr int32 align8(int32 n)
{
    return (n + 7) & ~7;
}

/* Both in TopMemoryContext. */
message_header *packing_buffer = nullptr;
message_header *received_message = nullptr;

char *first_item(message_header *m)
{
    return reinterpret_cast<char *>(m) + sizeof(message_header);
}

void clear_packing_buffer()
{
    memset(packing_buffer, 0, LOCALMSGSZ);
    packing_buffer->total_size = sizeof(message_header);
    packing_buffer->item_count = 0;
    packing_buffer->cursor = first_item(packing_buffer);
}

message_header *check_buffer()
{
    if (packing_buffer != nullptr)
        return packing_buffer;

    void *buffer = MemoryContextAllocExtended(TopMemoryContext, LOCALMSGSZ, MCXT_ALLOC_NO_OOM);
    if (buffer == nullptr)
        ereport(ERROR,
                (errcode(ERRCODE_OUT_OF_MEMORY),
                 errmsg("out of memory"),
                 errdetail("Failed while allocation block %d bytes in memory.", LOCALMSGSZ)));
    packing_buffer = static_cast<message_header *>(buffer);
    clear_packing_buffer();
    return packing_buffer;
}

void free_received_message()
{
    if (received_message != nullptr)
    {
        pfree(received_message);
        received_message = nullptr;
    }
}

void pack_field(item_type type, int32 size, const void *data, Oid record_type)
{
    message_header *buffer = check_buffer();
    int32 item_length = align8(size) + static_cast<int32>(sizeof(item_header));

    if (static_cast<int64>(align8(buffer->total_size)) + item_length > MESSAGE_LIMIT)
        ereport(ERROR,
                (errcode(ERRCODE_OUT_OF_MEMORY),
                 errmsg("out of memory"),
                 errdetail("Packed message is bigger than local buffer."),
                 errhint("Increase LOCALMSGSZ in 'pipe' and recompile library.")));

    auto *item = reinterpret_cast<item_header *>(buffer->cursor);
    item->data_size = size;
    item->item_type = type;
    item->record_type = record_type;
    item->reserved = 0;
    if (size > 0)
        memcpy(buffer->cursor + sizeof(item_header), data, size);

    buffer->total_size += item_length;
    buffer->item_count += 1;
    buffer->cursor += item_length;
}

void pack_varlena(item_type type, const struct varlena *value)
{
    pack_field(type, VARSIZE_ANY_EXHDR(value), VARDATA_ANY(value), InvalidOid);
}

/* The item at the cursor of the received message, or null when none is left. */
item_header *next_item()
{
    if (received_message == nullptr || received_message->item_count <= 0 ||
        received_message->cursor == nullptr)
        return nullptr;
    auto *item = reinterpret_cast<item_header *>(received_message->cursor);
    return item->item_type == ITEM_NONE ? nullptr : item;
}

struct varlena *make_varlena(const char *data, int32 size)
{
    auto *result = static_cast<struct varlena *>(palloc(size + VARHDRSZ));
    SET_VARSIZE(result, size + VARHDRSZ);
    memcpy(VARDATA(result), data, size);
    return result;
}

Datum item_value(const item_header *item)
{
    const char *data = reinterpret_cast<const char *>(item) + sizeof(item_header);

    switch (item->item_type)
    {
        case ITEM_NUMBER:
        case ITEM_TEXT:
        case ITEM_BYTEA:
            return PointerGetDatum(make_varlena(data, item->data_size));
        case ITEM_DATE:
        {
            DateADT d;
            memcpy(&d, data, sizeof(d));
            return DateADTGetDatum(d);
        }
        case ITEM_TIMESTAMP:
        {
            Timestamp t;
            memcpy(&t, data, sizeof(t));
            return TimestampGetDatum(t);
        }
        case ITEM_RECORD:
        {
            Oid receive;
            Oid ioparam;
            StringInfoData buf;

            /* The receive functions expect a terminated buffer of their own. */
            initStringInfo(&buf);
            appendBinaryStringInfo(&buf, data, item->data_size);
            /* Type identifiers are per database: the sender's type may be gone or foreign here. */
            if (!SearchSysCacheExists1(TYPEOID, ObjectIdGetDatum(item->record_type)))
                ereport(ERROR,
                        (errcode(ERRCODE_UNDEFINED_OBJECT),
                         errmsg("type with OID %u does not exist", item->record_type),
                         errdetail("The record's type was dropped or belongs to another database.")));
            getTypeBinaryInputInfo(item->record_type, &receive, &ioparam);
            return OidReceiveFunctionCall(receive, &buf, ioparam, -1);
        }
        default:
            elog(ERROR, "unknown pipe item type %d", item->item_type);
    }
    return (Datum) 0;
}

Datum dbms_pipe_unpack_message(FunctionCallInfo fcinfo, item_type expected)
{
    item_header *item = next_item();
    if (item == nullptr)
        PG_RETURN_NULL();

    if (item->item_type != expected)
        ereport(ERROR,
                (errcode(ERRCODE_DATATYPE_MISMATCH),
                 errmsg("datatype mismatch"),
                 errdetail("unpack unexpected type: %d", item->item_type)));

    /* Build the value before taking the item, so a failing record input leaves it in place. */
    Datum result = item_value(item);

    received_message->item_count -= 1;
    if (received_message->item_count > 0)
        received_message->cursor += sizeof(item_header) + align8(item->data_size);
    else
        received_message->cursor = nullptr;

    if (received_message->item_count == 0)
        free_received_message();

    PG_RETURN_DATUM(result);
}

} // namespace

ZARVIK_FUNCTION(dbms_pipe_pack_message_text)
{
    pack_varlena(ITEM_TEXT, PG_GETARG_VARLENA_PP(0));
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_pipe_pack_message_date)
{
    DateADT d = PG_GETARG_DATEADT(0);
    pack_field(ITEM_DATE, sizeof(d), &d, InvalidOid);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_pipe_pack_message_timestamp)
{
    Timestamp t = PG_GETARG_TIMESTAMP(0);
    pack_field(ITEM_TIMESTAMP, sizeof(t), &t, InvalidOid);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_pipe_pack_message_number)
{
    pack_varlena(ITEM_NUMBER, PG_GETARG_VARLENA_PP(0));
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_pipe_pack_message_integer)
{
    Datum n = DirectFunctionCall1(int4_numeric, PG_GETARG_DATUM(0));
    pack_varlena(ITEM_NUMBER, PG_DETOAST_DATUM_PACKED(n));
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_pipe_pack_message_bigint)
{
    Datum n = DirectFunctionCall1(int8_numeric, PG_GETARG_DATUM(0));
    pack_varlena(ITEM_NUMBER, PG_DETOAST_DATUM_PACKED(n));
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_pipe_pack_message_bytea)
{
    pack_varlena(ITEM_BYTEA, PG_GETARG_VARLENA_PP(0));
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_pipe_pack_message_record)
{
    HeapTupleHeader rec = PG_GETARG_HEAPTUPLEHEADER(0);
    Oid type = HeapTupleHeaderGetTypeId(rec);
    Oid send;
    bool is_varlena;

    getTypeBinaryOutputInfo(type, &send, &is_varlena);
    bytea *form = OidSendFunctionCall(send, PointerGetDatum(rec));
    pack_field(ITEM_RECORD, VARSIZE(form) - VARHDRSZ, VARDATA(form), type);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_pipe_unpack_message_text)
{
    return dbms_pipe_unpack_message(fcinfo, ITEM_TEXT);
}

ZARVIK_FUNCTION(dbms_pipe_unpack_message_date)
{
    return dbms_pipe_unpack_message(fcinfo, ITEM_DATE);
}

ZARVIK_FUNCTION(dbms_pipe_unpack_message_timestamp)
{
    return dbms_pipe_unpack_message(fcinfo, ITEM_TIMESTAMP);
}

ZARVIK_FUNCTION(dbms_pipe_unpack_message_number)
{
    return dbms_pipe_unpack_message(fcinfo, ITEM_NUMBER);
}

ZARVIK_FUNCTION(dbms_pipe_unpack_message_bytea)
{
    return dbms_pipe_unpack_message(fcinfo, ITEM_BYTEA);
}

ZARVIK_FUNCTION(dbms_pipe_unpack_message_record)
{
    return dbms_pipe_unpack_message(fcinfo, ITEM_RECORD);
}

ZARVIK_FUNCTION(dbms_pipe_next_item_type)
{
    item_header *item = next_item();
    PG_RETURN_INT32(item == nullptr ? ITEM_NONE : item->item_type);
}

ZARVIK_FUNCTION(dbms_pipe_reset_buffer)
{
    if (packing_buffer != nullptr)
    {
        pfree(packing_buffer);
        packing_buffer = nullptr;
    }
    free_received_message();
    PG_RETURN_VOID();
}

/* ---- The pipe registry and message transfer ---- */

namespace {

constexpr int32 DEFAULT_TIMEOUT = 31536000; /* 365 days, for a NULL timeout */
constexpr double FIXED_TIMEOUT = 10.0;      /* create, purge, remove, listing */

void check_pipename(FunctionCallInfo fcinfo)
{
    if (PG_ARGISNULL(0))
        ereport(ERROR,
                (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED),
                 errmsg("pipe name is NULL"),
                 errdetail("Pipename may not be NULL.")));
}

/* The limit is 16 bits wide: clamp rather than let a large value wrap to a small one. */
int16 clamp_limit(int32 limit)
{
    if (limit > PG_INT16_MAX)
        return PG_INT16_MAX;
    if (limit < PG_INT16_MIN)
        return PG_INT16_MIN;
    return static_cast<int16>(limit);
}

bool name_equals(const char *pool_name, const text *name)
{
    Size n = VARSIZE_ANY_EXHDR(name);
    return strncmp(pool_name, VARDATA_ANY(name), n) == 0 && pool_name[n] == '\0';
}

void release_entry(pipe_entry *p)
{
    ora_sfree(p->name);
    if (p->owner_name != nullptr)
        ora_sfree(p->owner_name);
    p->name = nullptr;
    p->owner_name = nullptr;
    p->owner_id = NO_OWNER;
    p->is_explicit = false;
    p->message_limit = -1;
    p->in_use = false;
}

/*
 * With the region lock held: the pipe of that name, a new implicit pipe, or null (only_check,
 * or the table is full).  A private pipe of another role releases the lock and raises.
 */
pipe_entry *find_pipe(const text *name, bool *created, bool only_check)
{
    *created = false;

    for (int i = 0; i < PIPE_TABLE_SLOTS; i++)
    {
        pipe_entry *p = &pipe_table[i];
        if (!p->in_use || !name_equals(p->name, name))
            continue;
        if (p->owner_name != nullptr && p->owner_id != GetUserId())
        {
            ora_unlock_shmem();
            ereport(ERROR,
                    (errcode(ERRCODE_INSUFFICIENT_PRIVILEGE),
                     errmsg("insufficient privilege"),
                     errdetail("Insufficient privilege to access pipe")));
        }
        return p;
    }

    if (only_check)
        return nullptr;

    for (int i = 0; i < PIPE_TABLE_SLOTS; i++)
    {
        pipe_entry *p = &pipe_table[i];
        if (p->in_use)
            continue;
        p->name = ora_scstring(name);
        p->owner_name = nullptr;
        p->owner_id = NO_OWNER;
        p->queue = nullptr;
        p->message_count = 0;
        p->message_limit = -1;
        p->queued_bytes = 0;
        p->is_explicit = false;
        p->in_use = true;
        *created = true;
        return p;
    }
    return nullptr;
}

bool append_to_queue(pipe_entry *p, char *message)
{
    if (p->message_limit != -1 && p->message_count >= p->message_limit)
        return false;

    auto *node = static_cast<queue_node *>(alloc_block(sizeof(queue_node)));
    if (node == nullptr)
        return false;
    node->message = message;
    node->next = nullptr;

    queue_node **tail = &p->queue;
    while (*tail != nullptr)
        tail = &(*tail)->next;
    *tail = node;
    p->message_count += 1;
    return true;
}

/* Frees every queued message; an implicit pipe goes with its queue. */
void empty_queue(pipe_entry *p)
{
    while (p->queue != nullptr)
    {
        queue_node *node = p->queue;
        p->queue = node->next;
        ora_sfree(node->message);
        ora_sfree(node);
    }
    p->queued_bytes = 0;
    p->message_count = 0;
}

/* One receive attempt: a private copy of the oldest message, or null. */
message_header *take_message(const text *name)
{
    if (!ora_lock_shmem())
        return nullptr;

    bool created;
    message_header *copy = nullptr;
    pipe_entry *p = find_pipe(name, &created, false);

    if (p != nullptr && !created && p->queue != nullptr)
    {
        queue_node *node = p->queue;
        auto *shared = reinterpret_cast<message_header *>(node->message);
        int32 size = shared->total_size;

        /* Copy before unlinking: running out of local memory must not lose the message. */
        copy = static_cast<message_header *>(MemoryContextAlloc(TopMemoryContext, size));
        memcpy(copy, shared, size);

        p->queue = node->next;
        p->message_count -= 1;
        p->queued_bytes -= size;
        ora_sfree(node);
        ora_sfree(shared);
        if (p->queue == nullptr && !p->is_explicit)
            release_entry(p);
    }

    ora_unlock_shmem();
    return copy;
}

/* One send attempt: queue a copy of the packing buffer. */
bool put_message(const text *name, int16 limit, bool limit_given)
{
    if (!ora_lock_shmem())
        return false;

    bool created;
    pipe_entry *p = find_pipe(name, &created, false);
    if (p == nullptr)
    {
        ora_unlock_shmem();
        return false;
    }

    /* A limit given with a send only ever raises the pipe's limit (or sets a first one). */
    if (limit_given && (created || p->message_limit < limit))
        p->message_limit = limit;

    int32 size = packing_buffer->total_size;
    char *message = static_cast<char *>(alloc_block(size));
    if (message != nullptr)
    {
        memcpy(message, packing_buffer, size);
        if (append_to_queue(p, message))
        {
            p->queued_bytes += size;
            ora_unlock_shmem();
            return true;
        }
        ora_sfree(message);
    }

    if (created)
        release_entry(p);
    ora_unlock_shmem();
    return false;
}

int32 timeout_argument(FunctionCallInfo fcinfo, int n)
{
    return PG_ARGISNULL(n) ? DEFAULT_TIMEOUT : PG_GETARG_INT32(n);
}

/* Create with an explicit limit (-1: none) and privacy. */
void create_pipe(const text *name, int16 limit, bool is_private)
{
    pipe_entry *p = nullptr;
    bool created = false;

    bool got = ora_poll_loop(FIXED_TIMEOUT, [&]() {
        if (!ora_lock_shmem())
            return false;
        p = find_pipe(name, &created, false);
        if (p == nullptr)
            ora_unlock_shmem();
        return p != nullptr;
    });
    if (!got)
        return;

    if (!created)
    {
        ora_unlock_shmem();
        ereport(ERROR,
                (errcode(ERRCODE_DUPLICATE_OBJECT),
                 errmsg("pipe creation error"),
                 errdetail("Pipe is registered.")));
    }

    if (is_private)
    {
        Oid user = GetUserId();
        char *user_name = GetUserNameFromId(user, false);
        NameData owner;

        namestrcpy(&owner, user_name);
        /* Out of pool space: leave no empty pipe behind that would block a later create. */
        PG_TRY();
        {
            p->owner_name = ora_sstrcpy(NameStr(owner));
        }
        PG_CATCH();
        {
            release_entry(p);
            PG_RE_THROW();
        }
        PG_END_TRY();
        p->owner_id = user;
    }
    p->is_explicit = true;
    p->message_limit = limit;
    ora_unlock_shmem();
}

/* Purge or remove: the bounded wait for the lock, then empty (and maybe release) the pipe. */
void purge_or_remove(const text *name, bool remove)
{
    if (!ora_poll_loop(FIXED_TIMEOUT, []() { return ora_lock_shmem(); }))
        return;

    bool created;
    pipe_entry *p = find_pipe(name, &created, true);
    if (p != nullptr)
    {
        empty_queue(p);
        if (remove || !p->is_explicit)
            release_entry(p);
    }
    ora_unlock_shmem();
}

/* A row of the pipe listing, copied out while the lock is held. */
struct pipe_row
{
    char *name;
    int32 items;
    int32 size;
    int32 limit;
    char *owner;
};

struct pipe_listing
{
    int count;
    int next;
    pipe_row rows[PIPE_TABLE_SLOTS];
};

} // namespace

ZARVIK_FUNCTION(dbms_pipe_send_message)
{
    check_pipename(fcinfo);
    text *name = PG_GETARG_TEXT_PP(0);
    int32 timeout = timeout_argument(fcinfo, 1);
    bool limit_given = !PG_ARGISNULL(2);
    int16 limit = limit_given ? clamp_limit(PG_GETARG_INT32(2)) : -1;

    check_buffer();
    free_received_message();

    if (!ora_poll_loop(timeout, [&]() { return put_message(name, limit, limit_given); }))
        PG_RETURN_INT32(1);

    clear_packing_buffer();
    PG_RETURN_INT32(0);
}

ZARVIK_FUNCTION(dbms_pipe_receive_message)
{
    check_pipename(fcinfo);
    text *name = PG_GETARG_TEXT_PP(0);
    int32 timeout = timeout_argument(fcinfo, 1);
    message_header *message = nullptr;

    free_received_message();

    if (!ora_poll_loop(timeout, [&]() { return (message = take_message(name)) != nullptr; }))
        PG_RETURN_INT32(1);

    message->cursor = first_item(message);
    received_message = message;
    PG_RETURN_INT32(0);
}

ZARVIK_FUNCTION(dbms_pipe_create_pipe)
{
    check_pipename(fcinfo);
    int16 limit = PG_ARGISNULL(1) ? -1 : clamp_limit(PG_GETARG_INT32(1));
    bool is_private = !PG_ARGISNULL(2) && PG_GETARG_BOOL(2);

    create_pipe(PG_GETARG_TEXT_PP(0), limit, is_private);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_pipe_create_pipe_2)
{
    check_pipename(fcinfo);
    int16 limit = PG_ARGISNULL(1) ? -1 : clamp_limit(PG_GETARG_INT32(1));

    create_pipe(PG_GETARG_TEXT_PP(0), limit, false);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_pipe_create_pipe_1)
{
    check_pipename(fcinfo);
    create_pipe(PG_GETARG_TEXT_PP(0), -1, false);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_pipe_purge)
{
    purge_or_remove(PG_GETARG_TEXT_PP(0), false);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_pipe_remove_pipe)
{
    purge_or_remove(PG_GETARG_TEXT_PP(0), true);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_pipe_unique_session_name)
{
    /* Taking the lock once makes sure this session has drawn its number. */
    if (!ora_poll_loop(FIXED_TIMEOUT, []() { return ora_lock_shmem(); }))
        PG_RETURN_NULL();
    int32 number = session_number;
    ora_unlock_shmem();

    PG_RETURN_TEXT_P(cstring_to_text(psprintf("PG$PIPE$%d$%d", number, MyProcPid)));
}

/*
 * The rows are copied in the first call and the lock released at once, so that a caller who
 * stops reading early (LIMIT, a closed cursor) cannot leave every other session waiting.
 */
ZARVIK_FUNCTION(dbms_pipe_list_pipes)
{
    FuncCallContext *funcctx;

    if (SRF_IS_FIRSTCALL())
    {
        funcctx = SRF_FIRSTCALL_INIT();
        MemoryContext old = MemoryContextSwitchTo(funcctx->multi_call_memory_ctx);

        TupleDesc desc;
        if (get_call_result_type(fcinfo, nullptr, &desc) != TYPEFUNC_COMPOSITE)
            elog(ERROR, "return type must be a row type");
        funcctx->tuple_desc = BlessTupleDesc(desc);

        auto *listing = static_cast<pipe_listing *>(palloc0(sizeof(pipe_listing)));
        if (ora_poll_loop(FIXED_TIMEOUT, []() { return ora_lock_shmem(); }))
        {
            /* A failing palloc raises with the lock held; error recovery releases it. */
            for (int i = 0; i < PIPE_TABLE_SLOTS; i++)
            {
                const pipe_entry *p = &pipe_table[i];
                if (!p->in_use)
                    continue;
                pipe_row &row = listing->rows[listing->count++];
                row.name = pstrdup(p->name);
                row.items = p->message_count;
                row.size = p->queued_bytes;
                row.limit = p->message_limit;
                row.owner = p->owner_name != nullptr ? pstrdup(p->owner_name) : nullptr;
            }
            ora_unlock_shmem();
        }
        funcctx->user_fctx = listing;
        MemoryContextSwitchTo(old);
    }

    funcctx = SRF_PERCALL_SETUP();
    auto *listing = static_cast<pipe_listing *>(funcctx->user_fctx);
    if (listing->next >= listing->count)
        SRF_RETURN_DONE(funcctx);

    const pipe_row &row = listing->rows[listing->next++];
    Datum values[6];
    bool nulls[6] = {false, false, false, false, false, false};

    values[0] = PointerGetDatum(cstring_to_text(row.name));
    values[1] = Int32GetDatum(row.items);
    values[2] = Int32GetDatum(row.size);
    values[3] = Int32GetDatum(row.limit);
    nulls[3] = row.limit == -1;
    values[4] = BoolGetDatum(row.owner != nullptr);
    if (row.owner != nullptr)
        values[5] = PointerGetDatum(cstring_to_text(row.owner));
    else
        nulls[5] = true;

    HeapTuple tuple = heap_form_tuple(funcctx->tuple_desc, values, nulls);
    SRF_RETURN_NEXT(funcctx, HeapTupleGetDatum(tuple));
}
