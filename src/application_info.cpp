/*
 * application_info.cpp: DBMS_APPLICATION_INFO, and the session values it shares with
 * DBMS_SESSION and SYS_CONTEXT.
 *
 * Each session keeps its module, action, client info and client identifier in process memory.
 * When the library is preloaded, a shared array of one slot per backend (a segment of its own,
 * "zarvik application info", apart from the region of pipes and alerts) publishes them: a slot
 * is written only by its own backend and read by others without a lock, through a change
 * counter that is odd while the owner writes (a reader copies the slot and tries again when the
 * counter moved).  Not preloaded, there is no array and the view shows the caller's own row.
 */
#include "application_info.h"

#include <sched.h>

extern "C" {
#include "access/htup_details.h"
#include "pgstat.h"
#include "port/atomics.h"
#include "storage/ipc.h"
#include "storage/lwlock.h"
#include "storage/shmem.h"
#include "utils/acl.h"
#include "utils/guc.h"
#include "utils/tuplestore.h"
}

namespace {

constexpr int FIELD_COUNT = static_cast<int>(session_field::FIELDS);
constexpr int FIELD_MAX[FIELD_COUNT] = {MODULE_MAX_BYTES, ACTION_MAX_BYTES, CLIENT_INFO_MAX_BYTES,
                                        CLIENT_IDENTIFIER_MAX_BYTES};

struct session_values
{
    bool set[FIELD_COUNT];
    char module[MODULE_MAX_BYTES + 1];
    char action[ACTION_MAX_BYTES + 1];
    char client_info[CLIENT_INFO_MAX_BYTES + 1];
    char client_identifier[CLIENT_IDENTIFIER_MAX_BYTES + 1];
};

char *field_buffer(session_values *v, session_field field)
{
    switch (field)
    {
    case session_field::MODULE:
        return v->module;
    case session_field::ACTION:
        return v->action;
    case session_field::CLIENT_INFO:
        return v->client_info;
    default:
        return v->client_identifier;
    }
}

struct info_slot
{
    pg_atomic_uint32 changes; /* odd while the owner writes */
    int32 pid;                /* 0: the slot is free */
    Oid role;                 /* the session user, for the view's privacy rule */
    session_values values;
};

constexpr const char SEGMENT_NAME[] = "zarvik application info";

session_values local;                  /* this session's values; the truth */
bool preloaded = false;                /* set in the postmaster, inherited by backends */
zarvik_shmem_request_fn previous_request = nullptr;
info_slot *slots = nullptr;            /* the shared array, once attached */
int slot_count = 0;
info_slot *own_slot = nullptr;         /* this backend's slot, once claimed */
bool report_to_application_name = false; /* zarvik.application_info_to_application_name */

Size segment_size()
{
    return mul_size(static_cast<Size>(zarvik_max_backends()), sizeof(info_slot));
}

void request_segment()
{
    zarvik_previous_shmem_request(previous_request);
    RequestAddinShmemSpace(segment_size());
    preloaded = true;
}

void release_slot(int, Datum)
{
    if (own_slot == nullptr)
        return;
    pg_atomic_fetch_add_u32(&own_slot->changes, 1);
    pg_write_barrier();
    own_slot->pid = 0;
    memset(&own_slot->values, 0, sizeof(own_slot->values));
    pg_write_barrier();
    pg_atomic_fetch_add_u32(&own_slot->changes, 1);
    own_slot = nullptr;
}

/* Attaches to the array (preloaded servers only); false without one. */
bool attach_slots()
{
    if (slots != nullptr)
        return true;
    if (!preloaded || zarvik_max_backends() <= 0)
        return false;

    bool found = false;
    LWLockAcquire(AddinShmemInitLock, LW_EXCLUSIVE);
    auto *array = static_cast<info_slot *>(ShmemInitStruct(SEGMENT_NAME, segment_size(), &found));
    if (!found)
    {
        memset(array, 0, segment_size());
        for (int i = 0; i < zarvik_max_backends(); i++)
            pg_atomic_init_u32(&array[i].changes, 0);
    }
    LWLockRelease(AddinShmemInitLock);
    slot_count = zarvik_max_backends();
    slots = array;
    return true;
}

/* Writes this session's values into its slot, claiming the slot first. */
void publish()
{
    if (own_slot == nullptr)
    {
        int index = zarvik_backend_slot();
        if (!attach_slots() || index < 0 || index >= slot_count)
            return;
        own_slot = &slots[index];
        before_shmem_exit(release_slot, 0);
    }
    pg_atomic_fetch_add_u32(&own_slot->changes, 1);
    pg_write_barrier();
    own_slot->pid = MyProcPid;
    own_slot->role = GetSessionUserId();
    own_slot->values = local;
    pg_write_barrier();
    pg_atomic_fetch_add_u32(&own_slot->changes, 1);
}

/* A consistent copy of another backend's slot; false when it is free. */
bool read_slot(const info_slot *slot, int32 *pid, Oid *role, session_values *values)
{
    for (int attempt = 0;; attempt++)
    {
        uint32 before = pg_atomic_read_u32(const_cast<pg_atomic_uint32 *>(&slot->changes));
        pg_read_barrier();
        *pid = slot->pid;
        *role = slot->role;
        *values = slot->values;
        pg_read_barrier();
        uint32 after = pg_atomic_read_u32(const_cast<pg_atomic_uint32 *>(&slot->changes));
        if (before == after && (before & 1) == 0)
            break;
        /* The owner writes a few hundred bytes at most; let it finish. */
        if (attempt > 100)
        {
            CHECK_FOR_INTERRUPTS();
            sched_yield();
        }
    }
    for (int f = 0; f < FIELD_COUNT; f++)
        field_buffer(values, static_cast<session_field>(f))[FIELD_MAX[f]] = '\0';
    return *pid != 0;
}

/* The module and action, through application_name, when the setting asks for it. */
void report_application_name()
{
    if (!report_to_application_name)
        return;
    char name[NAMEDATALEN];
    const char *module = local.set[0] ? local.module : "";
    snprintf(name, sizeof(name), local.set[1] ? "%s/%s" : "%s", module, local.action);
    /* As the server keeps application_name: printable ASCII only. */
    for (char *p = name; *p; p++)
        if (*p < 32 || *p > 126)
            *p = '?';
    pgstat_report_appname(name);
}

void assign_report_setting(bool value, void *)
{
    report_to_application_name = value;
    if (value)
        report_application_name();
    else if (application_name != nullptr)
        pgstat_report_appname(application_name);
}

text *optional_text(const char *value)
{
    return value != nullptr ? cstring_to_text(value) : nullptr;
}

const char *text_argument(FunctionCallInfo fcinfo, int n, int *length)
{
    if (PG_ARGISNULL(n))
        return nullptr;
    text *value = PG_GETARG_TEXT_PP(n);
    *length = VARSIZE_ANY_EXHDR(value);
    return VARDATA_ANY(value);
}

void set_from_argument(FunctionCallInfo fcinfo, int n, session_field field)
{
    int length = 0;
    const char *value = text_argument(fcinfo, n, &length);
    session_info_set(field, value, length);
}

} // namespace

void application_info_init()
{
    DefineCustomBoolVariable("zarvik.application_info_to_application_name",
                             "Report DBMS_APPLICATION_INFO's module and action as application_name.",
                             "The value shown is module/action (or the module alone), in printable ASCII.",
                             &report_to_application_name, false, PGC_USERSET, 0, nullptr,
                             assign_report_setting, nullptr);

    if (process_shared_preload_libraries_in_progress)
        zarvik_request_shmem(&previous_request, request_segment);
}

namespace {

/* Keeps one field in the session's values, without publishing it. */
void store_field(session_field field, const char *value, int length)
{
    int f = static_cast<int>(field);
    char *buffer = field_buffer(&local, field);

    /* An empty string is Oracle's NULL. */
    if (value == nullptr || length == 0)
    {
        local.set[f] = false;
        buffer[0] = '\0';
        return;
    }
    /* Truncated in bytes, but never inside a character. */
    int kept = length <= FIELD_MAX[f] ? length : pg_mbcliplen(value, length, FIELD_MAX[f]);
    memcpy(buffer, value, kept);
    buffer[kept] = '\0';
    local.set[f] = true;
}

void store_argument(FunctionCallInfo fcinfo, int n, session_field field)
{
    int length = 0;
    const char *value = text_argument(fcinfo, n, &length);
    store_field(field, value, length);
}

} // namespace

void session_info_set(session_field field, const char *value, int length)
{
    store_field(field, value, length);
    publish();
    if (field == session_field::MODULE || field == session_field::ACTION)
        report_application_name();
}

const char *session_info_get(session_field field)
{
    return local.set[static_cast<int>(field)] ? field_buffer(&local, field) : nullptr;
}

/* ---- DBMS_APPLICATION_INFO ---- */

/* Module and action change together: other sessions never see one without the other. */
ZARVIK_FUNCTION(dbms_application_info_set_module)
{
    store_argument(fcinfo, 0, session_field::MODULE);
    store_argument(fcinfo, 1, session_field::ACTION);
    publish();
    report_application_name();
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_application_info_set_action)
{
    set_from_argument(fcinfo, 0, session_field::ACTION);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_application_info_set_client_info)
{
    set_from_argument(fcinfo, 0, session_field::CLIENT_INFO);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_application_info_read_module)
{
    TupleDesc desc;
    if (get_call_result_type(fcinfo, nullptr, &desc) != TYPEFUNC_COMPOSITE)
        elog(ERROR, "return type must be a row type");
    const char *module = session_info_get(session_field::MODULE);
    const char *action = session_info_get(session_field::ACTION);
    Datum values[2] = {PointerGetDatum(optional_text(module)), PointerGetDatum(optional_text(action))};
    bool nulls[2] = {module == nullptr, action == nullptr};
    PG_RETURN_DATUM(HeapTupleGetDatum(heap_form_tuple(BlessTupleDesc(desc), values, nulls)));
}

ZARVIK_FUNCTION(dbms_application_info_read_client_info)
{
    const char *info = session_info_get(session_field::CLIENT_INFO);
    if (info == nullptr)
        PG_RETURN_NULL();
    PG_RETURN_TEXT_P(cstring_to_text(info));
}

/*
 * Every session's values: the rows of the shared array, or this session's own row when the
 * library is not preloaded.  Module and action are public, as application_name is; client info
 * and the client identifier of a session of another role show only to members of that role and
 * of pg_read_all_stats.
 */
ZARVIK_FUNCTION(dbms_application_info_sessions)
{
    ReturnSetInfo *rsinfo = reinterpret_cast<ReturnSetInfo *>(fcinfo->resultinfo);
    TupleDesc desc;
    if (rsinfo == nullptr || !IsA(rsinfo, ReturnSetInfo) || (rsinfo->allowedModes & SFRM_Materialize) == 0)
        ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                        errmsg("set-valued function called in context that cannot accept a set")));
    if (get_call_result_type(fcinfo, nullptr, &desc) != TYPEFUNC_COMPOSITE)
        elog(ERROR, "return type must be a row type");

    MemoryContext caller = MemoryContextSwitchTo(rsinfo->econtext->ecxt_per_query_memory);
    Tuplestorestate *store = tuplestore_begin_heap(true, false, work_mem);
    desc = CreateTupleDescCopy(desc);
    MemoryContextSwitchTo(caller);

    bool see_all = has_privs_of_role(GetUserId(), ZARVIK_ROLE_READ_ALL_STATS);
    auto add_row = [&](int32 pid, Oid role, const session_values &v) {
        bool private_visible = see_all || pid == MyProcPid || has_privs_of_role(GetUserId(), role);
        Datum values[5];
        bool nulls[5];
        values[0] = Int32GetDatum(pid);
        nulls[0] = false;
        for (int f = 0; f < FIELD_COUNT; f++)
        {
            const char *value = field_buffer(const_cast<session_values *>(&v), static_cast<session_field>(f));
            bool hidden = f >= static_cast<int>(session_field::CLIENT_INFO) && !private_visible;
            nulls[f + 1] = !v.set[f] || hidden;
            values[f + 1] = nulls[f + 1] ? Datum(0) : PointerGetDatum(cstring_to_text(value));
        }
        tuplestore_putvalues(store, desc, values, nulls);
    };

    if (attach_slots())
    {
        bool own_seen = false;
        for (int i = 0; i < slot_count; i++)
        {
            CHECK_FOR_INTERRUPTS();
            int32 pid;
            Oid role;
            session_values v;
            if (i == zarvik_backend_slot())
            {
                add_row(MyProcPid, GetSessionUserId(), local);
                own_seen = true;
            }
            else if (read_slot(&slots[i], &pid, &role, &v))
                add_row(pid, role, v);
        }
        if (!own_seen)
            add_row(MyProcPid, GetSessionUserId(), local);
    }
    else
        add_row(MyProcPid, GetSessionUserId(), local);

    rsinfo->returnMode = SFRM_Materialize;
    rsinfo->setResult = store;
    rsinfo->setDesc = desc;
    return Datum(0);
}
