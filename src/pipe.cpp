/*
 * pipe.cpp: DBMS_PIPE: the packing buffer with its typed items, and named pipes in the shared
 * region (region.h).
 *
 * Messages are byte-for-byte copies of the sender's packing buffer.  A waiting receive sleeps
 * on its pipe name's wake-up channel and is woken by sends; a waiting send sleeps on the space
 * channel and is woken by whatever frees pool space, a pipe slot or room under a limit.
 */
#include "zarvik.h"
#include "region.h"

#include <sched.h>

extern "C" {
#include "catalog/namespace.h"
#include "mb/pg_wchar.h"
#include "storage/ipc.h"
#include "utils/acl.h"
#include "utils/date.h"
#include "utils/syscache.h"
#include "utils/timestamp.h"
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
    int32 encoding;     /* text item: the sending database's encoding; 0 otherwise */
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

/* Raises 54000 unless an item of size data bytes still fits the message being packed. */
void check_item_fits(Size size)
{
    message_header *buffer = check_buffer();
    int64 item_length = static_cast<int64>(align8(static_cast<int32>(Min(size, (Size) PG_INT32_MAX - 8)))) +
                        static_cast<int64>(sizeof(item_header));

    if (static_cast<int64>(align8(buffer->total_size)) + item_length > MESSAGE_LIMIT)
        ereport(ERROR,
                (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED),
                 errmsg("packed message is too long"),
                 errdetail("Packed message is bigger than local buffer."),
                 errhint("Increase LOCALMSGSZ in 'pipe' and recompile library.")));
}

void pack_field(item_type type, int32 size, const void *data, Oid record_type)
{
    message_header *buffer = check_buffer();
    int32 item_length = align8(size) + static_cast<int32>(sizeof(item_header));

    check_item_fits(size);

    auto *item = reinterpret_cast<item_header *>(buffer->cursor);
    item->data_size = size;
    item->item_type = type;
    item->record_type = record_type;
    item->encoding = type == ITEM_TEXT ? GetDatabaseEncoding() : 0;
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

/* A varlena argument, refused before it is detoasted when it cannot fit. */
void pack_argument(item_type type, Datum value)
{
    check_item_fits(zarvik_raw_datum_size(value) - VARHDRSZ);
    pack_varlena(type, reinterpret_cast<struct varlena *>(PG_DETOAST_DATUM_PACKED(value)));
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
        case ITEM_BYTEA:
            return PointerGetDatum(make_varlena(data, item->data_size));
        case ITEM_TEXT:
            return PointerGetDatum(text_in_database_encoding(data, item->data_size, item->encoding));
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
            /* Type identifiers are per database: the sender's type may be gone or foreign here.
             * Only a composite type's receive function can make the row the caller expects (it
             * checks the columns' types against the data); another type's would hand back a
             * value that is no row at all. */
            if (!SearchSysCacheExists1(TYPEOID, ObjectIdGetDatum(item->record_type)) ||
                get_typtype(item->record_type) != TYPTYPE_COMPOSITE)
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
    pack_argument(ITEM_TEXT, PG_GETARG_DATUM(0));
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
    pack_argument(ITEM_NUMBER, PG_GETARG_DATUM(0));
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
    pack_argument(ITEM_BYTEA, PG_GETARG_DATUM(0));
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

/* Pipe slots of a region at the default size; larger regions get proportionally more. */
constexpr int PIPE_TABLE_SLOTS = 30;

constexpr int32 DEFAULT_TIMEOUT = 31536000; /* 365 days, for a NULL timeout */
constexpr double FIXED_TIMEOUT = 10.0;      /* create, purge, remove, listing */
constexpr double CLEANUP_LOCK_TIMEOUT = 2.0; /* leaving a wait after an error or at exit */
constexpr Oid NO_OWNER = static_cast<Oid>(-1);

struct queue_node;

struct pipe_entry
{
    bool in_use;
    bool is_explicit;        /* made by create_pipe; implicit pipes vanish when emptied */
    uint8 name_encoding;     /* region_name_encoding() of the database that named the pipe */
    uint8 lazy;              /* LAZY_ flags (a large region only) */
    int16 receivers_waiting; /* receives waiting on this pipe now */
    uint16 incarnation;      /* counts the uses of this slot, so a waiter knows its pipe */
    char *name;              /* pool string */
    char *owner_name;        /* pool string; null for a public pipe */
    Oid owner_id;            /* creating role of a private pipe; all bits set otherwise */
    int32 message_count;     /* a large region holds more than 32767 small messages */
    queue_node *queue;       /* oldest first */
    queue_node *queue_tail;  /* newest; meaningless while queue is null */
    int16 message_limit;     /* -1: no limit */
    int32 queued_bytes;      /* sum of the queued messages' total_size */
};

/*
 * In a large region an implicit pipe that empties on a path without the region lock does not go
 * at once: it turns dormant, which everybody treats as gone (it is not listed, not counted, and
 * the next send or receive of its name starts it afresh), but it keeps its slot and name until a
 * holder of the region lock reclaims it: when a slot or pool space is short, and in the usage view.
 * Its slot goes on the dormant list once; the flag says it is there.
 */
constexpr uint8 LAZY_DORMANT = 1;
constexpr uint8 LAZY_LISTED = 2;

/*
 * The table is a pool block; at the default size it costs the same class as it always did and
 * its 30 slots are scanned.  A larger table (one block with it) has a name index, open addressing
 * with linear probing over slot numbers, and a stack of free slots, so that finding or creating
 * a pipe costs the same whatever the number of slots.
 */
struct pipe_table
{
    int32 slots;
    int32 in_use;                 /* slots taken, dormant ones included */
    int32 *index;       /* index_mask + 1 buckets: a slot number, or -1; null at the default size */
    int32 *free_slots;  /* free_count slot numbers, the next one to use last */
    uint32 index_mask;
    int32 free_count;
    /*
     * Messages of purged or removed pipes, still to be freed: a purge unlinks the whole queue at
     * once and frees it in bounded batches, each under its own hold of the lock; what a cancelled
     * purge leaves is freed by the next sends and receives.
     */
    queue_node *spent;
    queue_node *spent_tail;
    int32 *dormant_next;          /* per slot: the next slot of the dormant list; null at the
                                   * default size, where nothing is dormant */
    int32 dormant_head;
    slock_t dormant_mutex;        /* the list; taken under a pipe lock */
    pg_atomic_uint32 dormant;     /* dormant pipes */
    pipe_entry entries[1]; /* slots entries */
};

/* At the default size the table takes the 1760-byte class, as it always did: the pool's free
 * space, and with it every limit, stays as it was. */
static_assert(offsetof(pipe_table, entries) + PIPE_TABLE_SLOTS * sizeof(pipe_entry) <= 1760,
              "pipe table outgrows its size class");

struct queue_node
{
    char *message; /* pool block of exactly the message's total_size */
    queue_node *next;
};

/* Messages freed per hold of the lock by a purge, and by a send or receive passing by. */
constexpr int SPENT_BATCH = 256;
constexpr int SPENT_BATCH_PASSING = 16;
/* Slots copied per hold of the lock by the listing. */
constexpr int LISTING_BATCH = 256;

pipe_table *pipes = nullptr;

pipe_table *pipe_tables()
{
    if (pipes == nullptr)
        pipes = static_cast<pipe_table *>(region_tables(REGION_PIPES));
    return pipes;
}

/* The receive now waiting in this session, so that leaving the wait (also by an error or at
 * exit) can take it off its pipe. */
struct receive_wait
{
    bool counted;       /* counted in receivers_waiting of pipes->entries[slot] */
    int slot;
    uint16 incarnation; /* of that slot when counted */
};

receive_wait current_receive = {false, 0, 0};
bool exit_cleanup_armed = false;

#define CHECK_PIPENAME()                                                                            \
    do                                                                                              \
    {                                                                                               \
        if (PG_ARGISNULL(0))                                                                        \
            ereport(ERROR,                                                                          \
                    (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED),                                       \
                     errmsg("pipe name is NULL"),                                                   \
                     errdetail("Pipename may not be NULL.")));                                      \
    } while (0)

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

int name_channel(const text *name)
{
    return region_name_channel(VARDATA_ANY(name), VARSIZE_ANY_EXHDR(name));
}

uint32 name_hash(const char *name, Size length)
{
    /* FNV-1a */
    uint32 h = 2166136261u;
    for (Size i = 0; i < length; i++)
        h = (h ^ static_cast<unsigned char>(name[i])) * 16777619u;
    return h;
}

/* The bucket of the index that holds the slot, or that a new entry of that name would take. */
uint32 index_bucket(const text *name, bool *found)
{
    uint32 b = name_hash(VARDATA_ANY(name), VARSIZE_ANY_EXHDR(name)) & pipes->index_mask;
    for (;; b = (b + 1) & pipes->index_mask)
    {
        int32 slot = pipes->index[b];
        *found = slot >= 0 && name_equals(pipes->entries[slot].name, name);
        if (slot < 0 || *found)
            return b;
    }
}

/* Takes the slot's name out of the index, moving later entries of its probe run back. */
void index_remove(int32 slot)
{
    const char *name = pipes->entries[slot].name;
    uint32 mask = pipes->index_mask;
    uint32 hole = name_hash(name, strlen(name)) & mask;
    while (pipes->index[hole] != slot)
        hole = (hole + 1) & mask;

    for (uint32 next = (hole + 1) & mask; pipes->index[next] >= 0; next = (next + 1) & mask)
    {
        const char *other = pipes->entries[pipes->index[next]].name;
        uint32 home = name_hash(other, strlen(other)) & mask;
        /* The entry may fill the hole when its home does not lie in (hole, next]. */
        if (((next - home) & mask) >= ((next - hole) & mask))
        {
            pipes->index[hole] = pipes->index[next];
            hole = next;
        }
    }
    pipes->index[hole] = -1;
}

/*
 * Frees the slot; freeing the name wakes whoever waits for a slot or pool space, unless the
 * slot was only just taken by the caller's own failed attempt (unused).
 */
void release_entry(pipe_entry *p, bool unused = false)
{
    int32 slot = static_cast<int32>(p - pipes->entries);
    if (p->lazy & LAZY_DORMANT)
    {
        p->lazy &= ~LAZY_DORMANT;
        pg_atomic_fetch_sub_u32(&pipes->dormant, 1);
    }
    if (pipes->index != nullptr)
    {
        index_remove(slot);
        pipes->free_slots[pipes->free_count++] = slot;
    }
    if (unused)
        ora_sfree_unused(p->name);
    else
        ora_sfree(p->name);
    if (p->owner_name != nullptr)
        ora_sfree(p->owner_name);
    p->name = nullptr;
    p->owner_name = nullptr;
    p->owner_id = NO_OWNER;
    p->is_explicit = false;
    p->message_limit = -1;
    p->receivers_waiting = 0;
    p->incarnation++;
    p->in_use = false;
    pipes->in_use--;
}

bool lazy_pipes()
{
    return pipes->dormant_next != nullptr;
}

bool is_dormant(const pipe_entry *p)
{
    return (p->lazy & LAZY_DORMANT) != 0;
}

int32 slot_of(const pipe_entry *p)
{
    return static_cast<int32>(p - pipes->entries);
}

/* Resets what a new implicit pipe starts with (name and owner stay). */
void reset_contents(pipe_entry *p)
{
    p->queue = nullptr;
    p->message_count = 0;
    p->message_limit = -1;
    p->queued_bytes = 0;
    p->receivers_waiting = 0;
    p->is_explicit = false;
}

/* With the pipe lock only: an empty implicit pipe nobody waits on turns dormant. */
void make_dormant(pipe_entry *p)
{
    reset_contents(p);
    p->lazy |= LAZY_DORMANT;
    pg_atomic_fetch_add_u32(&pipes->dormant, 1);
    if (!(p->lazy & LAZY_LISTED))
    {
        p->lazy |= LAZY_LISTED;
        SpinLockAcquire(&pipes->dormant_mutex);
        pipes->dormant_next[slot_of(p)] = pipes->dormant_head;
        pipes->dormant_head = slot_of(p);
        SpinLockRelease(&pipes->dormant_mutex);
    }
}

/* A dormant pipe used again: a new, empty implicit pipe of the same name in the same slot. */
void revive(pipe_entry *p)
{
    p->lazy &= ~LAZY_DORMANT;
    pg_atomic_fetch_sub_u32(&pipes->dormant, 1);
    reset_contents(p);
}

/*
 * An implicit pipe that is empty and that nobody waits on goes: at once when the region lock is
 * held, otherwise it turns dormant.  The pipe lock is held.
 */
void vanish_if_unused(pipe_entry *p, bool region_locked)
{
    if (!p->in_use || is_dormant(p) || p->is_explicit || p->queue != nullptr ||
        p->receivers_waiting != 0)
        return;
    if (region_locked)
        release_entry(p);
    else
        make_dormant(p);
}

/* Slots of the dormant list reclaimed per call. */
constexpr int RECLAIM_BATCH = 256;

/*
 * With the region lock held and no pipe lock: releases up to limit dormant pipes.  A slot on the
 * list that was used again meanwhile just leaves the list.  Returns how many were released.
 */
int reclaim_dormant(int limit)
{
    int released = 0;
    if (!lazy_pipes())
        return 0;
    while (released < limit)
    {
        SpinLockAcquire(&pipes->dormant_mutex);
        int32 slot = pipes->dormant_head;
        if (slot >= 0)
            pipes->dormant_head = pipes->dormant_next[slot];
        SpinLockRelease(&pipes->dormant_mutex);
        if (slot < 0)
            break;

        region_pipe_lock(slot);
        pipe_entry *p = &pipes->entries[slot];
        p->lazy &= ~LAZY_LISTED;
        if (p->in_use && is_dormant(p))
        {
            release_entry(p);
            released++;
        }
        region_pipe_unlock();
    }
    return released;
}

/* A pool block for a pipe; dormant pipes give up their space when nothing else fits (reclaiming
 * takes their pipe locks: not while holding one). */
void *pipe_alloc(Size size)
{
    void *block = alloc_block(size);
    if (block == nullptr && !region_pipe_lock_held() && reclaim_dormant(RECLAIM_BATCH) > 0)
        block = alloc_block(size);
    return block;
}

/* How find_pipe treats a private pipe of another role. */
enum class privacy
{
    REFUSE,         /* 42501 for everybody */
    SUPERUSER_MAY, /* superusers may (purge, remove) */
};

/* The pipe of that name, or null; for a new one, *bucket is where its index entry goes. */
pipe_entry *lookup_pipe(const text *name, uint32 *bucket)
{
    if (pipes->index != nullptr)
    {
        bool found;
        *bucket = index_bucket(name, &found);
        return found ? &pipes->entries[pipes->index[*bucket]] : nullptr;
    }
    for (int i = 0; i < pipes->slots; i++)
    {
        pipe_entry *p = &pipes->entries[i];
        if (p->in_use && name_equals(p->name, name))
            return p;
    }
    return nullptr;
}

/* A slot for a new pipe: the first free one in table order at the default size. */
pipe_entry *free_entry()
{
    if (pipes->index != nullptr)
        return pipes->free_count > 0 ? &pipes->entries[pipes->free_slots[pipes->free_count - 1]]
                                     : nullptr;
    for (int i = 0; i < pipes->slots; i++)
        if (!pipes->entries[i].in_use)
            return &pipes->entries[i];
    return nullptr;
}

/* Whether the current role may use the pipe (privacy::REFUSE); identity only, either lock. */
bool may_use(const pipe_entry *p)
{
    return p->owner_name == nullptr || p->owner_id == GetUserId();
}

/*
 * With the region lock held: the pipe of that name, a new implicit pipe, or null (only_check,
 * the table is full, or the pool has no room for the name: a new name then waits as a full pipe
 * does).  A pipe returned comes with its pipe lock held; region_lock_release releases both.  A
 * private pipe of another role releases the locks and raises.
 */
pipe_entry *find_pipe(const text *name, bool *created, bool only_check,
                      privacy rule = privacy::REFUSE)
{
    *created = false;

    uint32 bucket = 0;
    pipe_entry *p = lookup_pipe(name, &bucket);
    if (p != nullptr)
    {
        if (!may_use(p) && !(rule == privacy::SUPERUSER_MAY && superuser()))
        {
            region_lock_release();
            ereport(ERROR,
                    (errcode(ERRCODE_INSUFFICIENT_PRIVILEGE),
                     errmsg("insufficient privilege"),
                     errdetail("Insufficient privilege to access pipe")));
        }
        region_pipe_lock(slot_of(p));
        if (is_dormant(p))
        {
            if (only_check)
            {
                region_pipe_unlock();
                return nullptr;
            }
            revive(p);
            *created = true;
        }
        return p;
    }

    if (only_check)
        return nullptr;

    p = free_entry();
    if (p == nullptr && reclaim_dormant(1) > 0)
        p = free_entry();
    if (p == nullptr)
        return nullptr;
    Size length = VARSIZE_ANY_EXHDR(name);
    auto *copy = static_cast<char *>(pipe_alloc(length + 1));
    if (copy == nullptr)
        return nullptr;
    memcpy(copy, VARDATA_ANY(name), length);
    copy[length] = '\0';
    /* Reclaiming may have moved index entries and freed slots: look again for both. */
    (void) lookup_pipe(name, &bucket);
    p = free_entry();

    if (pipes->index != nullptr)
    {
        pipes->free_count--;
        pipes->index[bucket] = slot_of(p);
    }
    region_pipe_lock(slot_of(p));
    p->name = copy;
    p->name_encoding = static_cast<uint8>(region_name_encoding());
    p->owner_name = nullptr;
    p->owner_id = NO_OWNER;
    reset_contents(p);
    p->in_use = true;
    pipes->in_use++;
    *created = true;
    return p;
}

/* Queues a message behind the others, in a node of its own; p's pipe lock is held. */
void link_message(pipe_entry *p, queue_node *node, char *message)
{
    node->message = message;
    node->next = nullptr;
    if (p->queue == nullptr)
        p->queue = node;
    else
        p->queue_tail->next = node;
    p->queue_tail = node;
    p->message_count += 1;
}

bool append_to_queue(pipe_entry *p, char *message)
{
    if (p->message_limit != -1 && p->message_count >= p->message_limit)
        return false;

    auto *node = static_cast<queue_node *>(pipe_alloc(sizeof(queue_node)));
    if (node == nullptr)
        return false;
    link_message(p, node, message);
    return true;
}

/* Moves every queued message to the spent list, at once whatever their number. */
void empty_queue(pipe_entry *p)
{
    if (p->queue != nullptr)
    {
        if (pipes->spent == nullptr)
            pipes->spent = p->queue;
        else
            pipes->spent_tail->next = p->queue;
        pipes->spent_tail = p->queue_tail;
        p->queue = nullptr;
    }
    p->queued_bytes = 0;
    p->message_count = 0;
}

/* Frees up to limit spent messages; lock held.  True when none is left. */
bool free_spent(int limit)
{
    for (int i = 0; i < limit && pipes->spent != nullptr; i++)
    {
        queue_node *node = pipes->spent;
        pipes->spent = node->next;
        ora_sfree(node->message);
        ora_sfree(node);
    }
    return pipes->spent == nullptr;
}

/*
 * With the region lock held, and the pipe lock of slot held (or slot -1): this session's receive
 * stops waiting on its pipe.  An implicit pipe that is still empty and that nobody else waits on
 * goes, so that receives of names nobody sends to do not use up the pipe slots.
 */
void leave_receive_wait(int32 slot = -1)
{
    if (!current_receive.counted)
        return;
    current_receive.counted = false;

    int32 own = current_receive.slot;
    pipe_entry *p = &pipes->entries[own];
    /* Identity is read under the region lock: a pipe that went needs no lock. */
    if (!p->in_use || p->incarnation != current_receive.incarnation)
        return;

    /* A session holds one pipe lock at a time: trade the caller's for this pipe's if need be. */
    bool trade = slot < 0 || region_pipe_lock_index(slot) != region_pipe_lock_index(own);
    if (trade)
    {
        region_pipe_unlock();
        region_pipe_lock(own);
    }
    if (!is_dormant(p) && p->receivers_waiting > 0)
        p->receivers_waiting--;
    vanish_if_unused(p, true);
    if (trade)
    {
        region_pipe_unlock();
        if (slot >= 0)
            region_pipe_lock(slot);
    }
}

/* Leaving a wait on an error, a timeout or at exit: the lock wait is bounded and no interrupt may
 * cut it. */
void leave_receive_wait_on_abort()
{
    if (!current_receive.counted)
        return;
    HOLD_INTERRUPTS();
    if (region_lock_acquire(CLEANUP_LOCK_TIMEOUT))
    {
        leave_receive_wait();
        region_lock_release();
    }
    current_receive.counted = false;
    RESUME_INTERRUPTS();
}

void receive_exit_callback(int code, Datum arg)
{
    leave_receive_wait_on_abort();
}

/* ---- Pipes this session used lately, for the path that takes only the pipe lock ---- */

struct known_pipe
{
    char *name; /* TopMemoryContext; null for an unused entry */
    Size length;
    int32 slot;
    uint16 incarnation;
};

constexpr int KNOWN_PIPES = 4;
known_pipe known_pipes[KNOWN_PIPES];
int next_known = 0;

const known_pipe *known_slot(const text *name)
{
    Size length = VARSIZE_ANY_EXHDR(name);
    for (const known_pipe &k : known_pipes)
        if (k.name != nullptr && k.length == length && memcmp(k.name, VARDATA_ANY(name), length) == 0)
            return &k;
    return nullptr;
}

/* After an attempt with the region lock: where the pipe of that name is (while it lasts). */
void remember_pipe(const text *name, const pipe_entry *p)
{
    if (!lazy_pipes() || !p->in_use)
        return;
    known_pipe *k = const_cast<known_pipe *>(known_slot(name));
    if (k == nullptr)
    {
        k = &known_pipes[next_known];
        next_known = (next_known + 1) % KNOWN_PIPES;
        if (k->name != nullptr)
            pfree(k->name);
        k->length = VARSIZE_ANY_EXHDR(name);
        k->name = static_cast<char *>(MemoryContextAlloc(TopMemoryContext, k->length + 1));
        memcpy(k->name, VARDATA_ANY(name), k->length);
    }
    k->slot = slot_of(p);
    k->incarnation = p->incarnation;
}

/* What a pipe-lock-only attempt came to. */
enum class quick
{
    DONE,      /* succeeded */
    FAILED,    /* made and failed, as the locked attempt would have */
    NOT_TAKEN, /* not tried: make the attempt with the region lock */
};

/*
 * Takes the pipe lock of a known pipe of that name that this role may use; null (no lock held)
 * when it is not known, went, or is private to another role.  Only in a large region, and only
 * while no purged messages wait to be freed (that work is done by attempts with the region lock).
 */
pipe_entry *lock_known_pipe(const text *name)
{
    if (!lazy_pipes() || *static_cast<queue_node *volatile *>(&pipes->spent) != nullptr)
        return nullptr;
    const known_pipe *k = known_slot(name);
    if (k == nullptr)
        return nullptr;
    region_pipe_lock(k->slot);
    pipe_entry *p = &pipes->entries[k->slot];
    if (p->in_use && p->incarnation == k->incarnation && name_equals(p->name, name) && may_use(p))
        return p;
    region_pipe_unlock();
    return nullptr;
}

/* A block of this session's cache that was not used, or a received one: kept, or freed. */
void give_back(void *block, Size size)
{
    if (block_cache_give(block, size))
        return;
    (void) region_lock_acquire(-1);
    ora_sfree(block);
    region_lock_release();
}

/* Unlinks the oldest message of p's queue; the caller holds p's pipe lock and has copied it. */
queue_node *unlink_oldest(pipe_entry *p)
{
    queue_node *node = p->queue;
    p->queue = node->next;
    p->message_count -= 1;
    p->queued_bytes -= reinterpret_cast<message_header *>(node->message)->total_size;
    return node;
}

/* A private copy of a shared message (made before the message is unlinked: running out of local
 * memory must not lose it). */
message_header *copy_message(const queue_node *node)
{
    auto *shared = reinterpret_cast<message_header *>(node->message);
    auto *copy = static_cast<message_header *>(MemoryContextAlloc(TopMemoryContext, shared->total_size));
    memcpy(copy, shared, shared->total_size);
    return copy;
}

/* Counts this session as a receive waiting on p (pipe lock held), leaving any other pipe first. */
void wait_on(pipe_entry *p)
{
    if (current_receive.counted && current_receive.slot == slot_of(p) &&
        current_receive.incarnation == p->incarnation)
        return;
    current_receive.counted = true;
    current_receive.slot = slot_of(p);
    current_receive.incarnation = p->incarnation;
    p->receivers_waiting++;
}

/* A receive attempt with the pipe lock only. */
quick take_message_quickly(const text *name, message_header **copy)
{
    if (current_receive.counted && (!lazy_pipes() || known_slot(name) == nullptr ||
                                    known_slot(name)->slot != current_receive.slot))
        return quick::NOT_TAKEN;
    pipe_entry *p = lock_known_pipe(name);
    if (p == nullptr)
        return quick::NOT_TAKEN;
    if (is_dormant(p))
        revive(p); /* an empty implicit pipe, now with this receive waiting on it */

    if (p->queue == nullptr)
    {
        wait_on(p);
        region_pipe_unlock();
        return quick::FAILED;
    }

    *copy = copy_message(p->queue);
    queue_node *node = unlink_oldest(p);
    bool limited = p->message_limit != -1;
    if (current_receive.counted && current_receive.incarnation == p->incarnation &&
        p->receivers_waiting > 0)
        p->receivers_waiting--;
    current_receive.counted = false;
    vanish_if_unused(p, false);
    region_pipe_unlock();

    char *message = node->message;
    give_back(message, (*copy)->total_size);
    give_back(node, sizeof(queue_node));
    /* Room under the pipe's limit for a waiting sender. */
    if (limited)
        region_wake(region_space_channel());
    return quick::DONE;
}

/*
 * One receive attempt: a private copy of the oldest message, or null with the channel to sleep
 * on (the name's; the space channel while the table has no slot for the pipe).
 */
message_header *take_message(const text *name, double deadline, int *channel)
{
    *channel = name_channel(name);
    message_header *copy = nullptr;
    quick q = take_message_quickly(name, &copy);
    if (q != quick::NOT_TAKEN)
        return copy;

    if (!region_lock_for_attempt(deadline))
        return nullptr;
    free_spent(SPENT_BATCH_PASSING);

    bool created;
    pipe_entry *p = find_pipe(name, &created, false);

    if (p == nullptr)
        *channel = region_space_channel();
    else if (p->queue != nullptr)
    {
        copy = copy_message(p->queue);
        queue_node *node = unlink_oldest(p);
        ora_sfree(node->message);
        ora_sfree(node);
        leave_receive_wait(slot_of(p));
        vanish_if_unused(p, true);
        remember_pipe(name, p);
    }
    else
    {
        /* Waiting on this pipe from now on (again, if it went and came back, perhaps in another
         * slot, whose incarnation count may be the same). */
        if (!current_receive.counted || current_receive.slot != slot_of(p) ||
            current_receive.incarnation != p->incarnation)
            leave_receive_wait(slot_of(p));
        if (is_dormant(p))
            revive(p); /* turned dormant while the locks were traded */
        wait_on(p);
        remember_pipe(name, p);
    }

    region_lock_release();
    return copy;
}

/* A send attempt with the pipe lock only, the blocks taken from this session's cache first. */
quick put_message_quickly(const text *name, int16 limit, bool limit_given)
{
    if (!lazy_pipes() || known_slot(name) == nullptr)
        return quick::NOT_TAKEN;
    int32 size = packing_buffer->total_size;
    char *message = static_cast<char *>(block_cache_take(size));
    if (message == nullptr)
        return quick::NOT_TAKEN;
    auto *node = static_cast<queue_node *>(block_cache_take(sizeof(queue_node)));
    pipe_entry *p = node == nullptr ? nullptr : lock_known_pipe(name);
    if (p == nullptr)
    {
        give_back(message, size);
        if (node != nullptr)
            give_back(node, sizeof(queue_node));
        return quick::NOT_TAKEN;
    }

    bool revived = is_dormant(p);
    if (revived)
        revive(p);
    if (limit_given && (revived || p->message_limit < limit))
        p->message_limit = limit;
    if (p->message_limit != -1 && p->message_count >= p->message_limit)
    {
        vanish_if_unused(p, false);
        region_pipe_unlock();
        give_back(message, size);
        give_back(node, sizeof(queue_node));
        return quick::FAILED;
    }

    memcpy(message, packing_buffer, size);
    link_message(p, node, message);
    p->queued_bytes += size;
    region_wake(name_channel(name));
    region_pipe_unlock();
    return quick::DONE;
}

/*
 * With the region lock held: queues a copy of the packing buffer.  On failure *short_of_space
 * says whether the pool (rather than the table or the pipe's limit) was short.
 */
bool put_locked(const text *name, int16 limit, bool limit_given, bool *short_of_space)
{
    *short_of_space = false;
    bool created;
    pipe_entry *p = find_pipe(name, &created, false);
    if (p == nullptr)
        return false;

    /* A limit given with a send only ever raises the pipe's limit (or sets a first one). */
    if (limit_given && (created || p->message_limit < limit))
        p->message_limit = limit;

    /* Nothing is allocated for a pipe that is full anyway. */
    bool full = p->message_limit != -1 && p->message_count >= p->message_limit;
    int32 size = packing_buffer->total_size;
    char *message = full ? nullptr : static_cast<char *>(pipe_alloc(size));
    if (message != nullptr)
    {
        memcpy(message, packing_buffer, size);
        if (append_to_queue(p, message))
        {
            p->queued_bytes += size;
            region_wake(name_channel(name));
            remember_pipe(name, p);
            return true;
        }
        ora_sfree_unused(message);
    }

    if (created)
        release_entry(p, true);
    *short_of_space = !full;
    return false;
}

/*
 * Before the first sleep of a receive: a reply often comes within microseconds, and a wake-up from
 * another CPU costs tens of them, so the receive watches its pipe for a moment (giving up the CPU
 * in between, to a sender that may share it).  The queue is read without a lock: only a hint.
 */
constexpr long RECEIVE_WATCH_US = 50;

void watch_for_message()
{
    if (!current_receive.counted)
        return;
    auto *queue = static_cast<queue_node *volatile *>(&pipes->entries[current_receive.slot].queue);
    TimestampTz end = GetCurrentTimestamp() + RECEIVE_WATCH_US;
    while (*queue == nullptr && GetCurrentTimestamp() < end)
        sched_yield();
}

/* One send attempt: queue a copy of the packing buffer. */
bool put_message(const text *name, int16 limit, bool limit_given, double deadline)
{
    quick q = put_message_quickly(name, limit, limit_given);
    if (q != quick::NOT_TAKEN)
        return q == quick::DONE;

    if (!region_lock_for_attempt(deadline))
        return false;
    free_spent(SPENT_BATCH_PASSING);

    bool short_of_space;
    bool sent = put_locked(name, limit, limit_given, &short_of_space);
    region_pipe_unlock();
    /* Dormant pipes give up their space (which takes their locks, so not in the attempt), and the
     * attempt is made once more. */
    if (!sent && short_of_space && reclaim_dormant(RECLAIM_BATCH) > 0)
    {
        sent = put_locked(name, limit, limit_given, &short_of_space);
        region_pipe_unlock();
    }
    region_lock_release();
    return sent;
}

int32 timeout_argument(FunctionCallInfo fcinfo, int n)
{
    return PG_ARGISNULL(n) ? DEFAULT_TIMEOUT : PG_GETARG_INT32(n);
}

/* A new pipe becomes private to the current role; lock held. */
void make_private(pipe_entry *p)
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

/* Create with an explicit limit (-1: none) and privacy. */
void create_pipe(const text *name, int16 limit, bool is_private)
{
    pipe_entry *p = nullptr;
    bool created = false;

    pipe_tables();
    double deadline = region_deadline(FIXED_TIMEOUT);
    bool got = region_wait(FIXED_TIMEOUT, region_wait_kind::PIPE_SEND, [&](int *channel) {
        *channel = region_space_channel();
        if (!region_lock_for_attempt(deadline))
            return false;
        p = find_pipe(name, &created, false);
        if (p == nullptr)
            region_lock_release();
        return p != nullptr;
    });
    if (!got)
        ereport(ERROR,
                (errcode(ERRCODE_CONFIGURATION_LIMIT_EXCEEDED),
                 errmsg("pipe creation error"),
                 errdetail("No pipe slot or room for the name became free within %g seconds.",
                           FIXED_TIMEOUT),
                 errhint("Remove pipes that are no longer used, or raise "
                         "zarvik.shared_memory_size.")));

    if (!created)
    {
        region_lock_release();
        ereport(ERROR,
                (errcode(ERRCODE_DUPLICATE_OBJECT),
                 errmsg("pipe creation error"),
                 errdetail("Pipe is registered.")));
    }

    if (is_private)
        make_private(p);
    p->is_explicit = true;
    p->message_limit = limit;
    region_lock_release();
}

/*
 * Purge or remove: the bounded wait for the lock, then empty (and maybe release) the pipe.  A
 * superuser may clear any pipe, a private one of another role included, so that a region filled
 * by one role can be recovered without a restart.
 */
void purge_or_remove(const text *name, bool remove)
{
    pipe_tables();
    if (!region_lock_acquire(FIXED_TIMEOUT))
        return;

    bool created;
    pipe_entry *p = find_pipe(name, &created, true, privacy::SUPERUSER_MAY);
    if (p != nullptr)
    {
        empty_queue(p);
        if (remove || !p->is_explicit)
            release_entry(p);
        region_pipe_unlock();
    }

    /* The messages go in batches, the lock released between them: however many there were,
     * nobody waits on the lock for long, and the space is free when the call returns. */
    while (!free_spent(SPENT_BATCH))
        region_lock_yield();
    region_lock_release();
}

/* A row of the pipe listing, copied out while the lock is held. */
struct pipe_row
{
    char *name;
    int encoding;
    int32 items;
    int32 size;
    int32 limit;
    char *owner;
};

struct pipe_listing
{
    int count;
    int next;
    pipe_row *rows;
};

} // namespace

ZARVIK_FUNCTION(dbms_pipe_send_message)
{
    CHECK_PIPENAME();
    text *name = region_name(PG_GETARG_TEXT_PP(0));
    int32 timeout = timeout_argument(fcinfo, 1);
    bool limit_given = !PG_ARGISNULL(2);
    int16 limit = limit_given ? clamp_limit(PG_GETARG_INT32(2)) : -1;

    check_buffer();
    free_received_message();
    pipe_tables();

    double deadline = region_deadline(timeout);
    bool sent = region_wait(timeout, region_wait_kind::PIPE_SEND, [&](int *channel) {
        *channel = region_space_channel();
        return put_message(name, limit, limit_given, deadline);
    });
    if (!sent)
        PG_RETURN_INT32(1);

    clear_packing_buffer();
    PG_RETURN_INT32(0);
}

ZARVIK_FUNCTION(dbms_pipe_receive_message)
{
    CHECK_PIPENAME();
    text *name = region_name(PG_GETARG_TEXT_PP(0));
    int32 timeout = timeout_argument(fcinfo, 1);
    message_header *message = nullptr;

    free_received_message();
    pipe_tables();
    if (!exit_cleanup_armed)
    {
        before_shmem_exit(receive_exit_callback, 0);
        exit_cleanup_armed = true;
    }

    double deadline = region_deadline(timeout);
    bool got = false;
    PG_TRY();
    {
        bool spun = false;
        got = region_wait(timeout, region_wait_kind::PIPE_RECEIVE, [&](int *channel) {
            if ((message = take_message(name, deadline, channel)) != nullptr)
                return true;
            if (!spun && timeout > 0)
            {
                spun = true;
                watch_for_message();
            }
            return false;
        });
    }
    PG_CATCH();
    {
        region_sleep_done();
        leave_receive_wait_on_abort();
        PG_RE_THROW();
    }
    PG_END_TRY();

    if (!got)
    {
        /* A timed-out receive leaves its pipe, as a failed one does: no interrupt may cut it. */
        leave_receive_wait_on_abort();
        PG_RETURN_INT32(1);
    }

    message->cursor = first_item(message);
    received_message = message;
    PG_RETURN_INT32(0);
}

ZARVIK_FUNCTION(dbms_pipe_create_pipe)
{
    CHECK_PIPENAME();
    int16 limit = PG_ARGISNULL(1) ? -1 : clamp_limit(PG_GETARG_INT32(1));
    bool is_private = !PG_ARGISNULL(2) && PG_GETARG_BOOL(2);

    create_pipe(region_name(PG_GETARG_TEXT_PP(0)), limit, is_private);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_pipe_create_pipe_2)
{
    CHECK_PIPENAME();
    int16 limit = PG_ARGISNULL(1) ? -1 : clamp_limit(PG_GETARG_INT32(1));

    create_pipe(region_name(PG_GETARG_TEXT_PP(0)), limit, false);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_pipe_create_pipe_1)
{
    CHECK_PIPENAME();
    create_pipe(region_name(PG_GETARG_TEXT_PP(0)), -1, false);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_pipe_purge)
{
    purge_or_remove(region_name(PG_GETARG_TEXT_PP(0)), false);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_pipe_remove_pipe)
{
    purge_or_remove(region_name(PG_GETARG_TEXT_PP(0)), true);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_pipe_unique_session_name)
{
    /* Taking the lock once makes sure this session has drawn its number. */
    if (!region_lock_acquire(FIXED_TIMEOUT))
        PG_RETURN_NULL();
    int32 number = region_session_number();
    region_lock_release();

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
        pipe_tables();
        /* A few hundred slots per hold of the lock, so that a large table keeps nobody waiting;
         * a pipe made or dropped meanwhile may be listed or not, as with any concurrent change. */
        int capacity = 16;
        listing->rows = static_cast<pipe_row *>(palloc(capacity * sizeof(pipe_row)));
        /* A failing palloc raises with the lock held; error recovery releases it. */
        if (region_lock_acquire(FIXED_TIMEOUT))
        {
            for (int first = 0; first < pipes->slots; first += LISTING_BATCH)
            {
                if (first > 0)
                    region_lock_yield();
                int end = Min(first + LISTING_BATCH, pipes->slots);
                for (int i = first; i < end; i++)
                {
                    const pipe_entry *p = &pipes->entries[i];
                    if (!p->in_use)
                        continue;
                    /* The counts are the pipe lock's (a failing palloc below leaves both locks
                     * to error recovery). */
                    region_pipe_lock(i);
                    if (is_dormant(p))
                    {
                        region_pipe_unlock();
                        continue;
                    }
                    if (listing->count == capacity)
                    {
                        capacity *= 2;
                        listing->rows = static_cast<pipe_row *>(
                            repalloc(listing->rows, capacity * sizeof(pipe_row)));
                    }
                    pipe_row &row = listing->rows[listing->count++];
                    row.name = pstrdup(p->name);
                    row.encoding = p->name_encoding;
                    row.items = p->message_count;
                    row.size = p->queued_bytes;
                    row.limit = p->message_limit;
                    row.owner = p->owner_name != nullptr ? pstrdup(p->owner_name) : nullptr;
                    region_pipe_unlock();
                }
            }
            region_lock_release();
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

    /*
     * Names and owners were written by sessions of any database (owners are role names).  A name
     * this database cannot show is listed escaped rather than failing the listing for everybody.
     */
    values[0] = PointerGetDatum(text_in_database_encoding_or_escaped(
        row.name, static_cast<int>(strlen(row.name)), row.encoding));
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

/* ---- The region's pipe table and its usage ---- */

void *pipe_tables_create(Size pool_size)
{
    int slots = PIPE_TABLE_SLOTS;
    uint32 buckets = 0;
    if (pool_size > DEFAULT_POOL_SIZE)
    {
        slots = static_cast<int>(static_cast<double>(PIPE_TABLE_SLOTS) * pool_size / DEFAULT_POOL_SIZE);
        /* At most half the buckets are used, so probe runs stay short. */
        for (buckets = 64; buckets < 2u * static_cast<uint32>(slots); buckets *= 2)
            ;
    }

    Size entries = MAXALIGN(offsetof(pipe_table, entries) + slots * sizeof(pipe_entry));
    Size size = entries + (buckets > 0 ? (buckets + 2 * slots) * sizeof(int32) : 0);
    auto *table = static_cast<pipe_table *>(pool_table_block(size));
    if (table == nullptr)
        elog(ERROR, "shared region too small for its tables");

    table->slots = slots;
    table->in_use = 0;
    table->index = nullptr;
    table->free_slots = nullptr;
    table->index_mask = 0;
    table->free_count = 0;
    table->spent = nullptr;
    table->spent_tail = nullptr;
    table->dormant_next = nullptr;
    table->dormant_head = -1;
    SpinLockInit(&table->dormant_mutex);
    pg_atomic_init_u32(&table->dormant, 0);
    for (int i = 0; i < slots; i++)
    {
        pipe_entry &p = table->entries[i];
        memset(&p, 0, sizeof(p));
        p.owner_id = NO_OWNER;
        p.message_limit = -1;
    }
    if (buckets > 0)
    {
        table->index = reinterpret_cast<int32 *>(reinterpret_cast<char *>(table) + entries);
        table->free_slots = table->index + buckets;
        table->dormant_next = table->free_slots + slots;
        table->index_mask = buckets - 1;
        for (uint32 b = 0; b < buckets; b++)
            table->index[b] = -1;
        /* Slot 0 is used first, as at the default size. */
        for (int i = 0; i < slots; i++)
            table->free_slots[i] = slots - 1 - i;
        table->free_count = slots;
    }
    return table;
}

/* Pipes in use and slots, for the region's usage view; the lock is held.  Dormant pipes are
 * reclaimed first, a batch per hold of the lock, so that the view shows their space as free. */
void pipe_usage(int32 *in_use, int32 *slots)
{
    pipe_tables();
    while (reclaim_dormant(RECLAIM_BATCH) == RECLAIM_BATCH)
        region_lock_yield();
    *in_use = pipes->in_use - static_cast<int32>(pg_atomic_read_u32(&pipes->dormant));
    *slots = pipes->slots;
}
