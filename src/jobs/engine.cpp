/*
 * engine.cpp: the part of the job scheduler that runs by itself.
 *
 * With the library preloaded a launcher (a background worker connected to no database, so
 * that it never holds up DROP DATABASE) keeps, in shared memory, one entry per database that
 * may have jobs: the earliest due date known and the owner of that job.  It learns the dates
 * three ways: at its start it asks every connectable database once (a short-lived probe
 * worker per database, connected for the few milliseconds of one query); every commit that
 * inserted or updated a job row reports that row's date (a row trigger collects the earliest
 * date of the transaction, a commit callback publishes it and sets the launcher's latch); and
 * a job worker reports the next date of its database when it has no more work.  No list of
 * databases is configured and nothing polls: between dates the launcher sleeps on its latch.
 *
 * When an entry is due the launcher starts a job worker for that database connected as the
 * job's owner (never as a superuser on the owner's behalf).  The worker claims due jobs of its
 * owner one at a time (the row locked, SKIP LOCKED against other workers; the shared slot
 * marks the job as running), runs each in a transaction of its own and exits as soon as none
 * is due, so that an idle database has no connection.  A worker that finds more jobs due
 * reports them, and the launcher starts further workers up to zarvik.job_queue_processes.
 *
 * Nothing about a run lives only in memory: a crash, a restart or a failover leaves the job's
 * row as it was before the run (its transaction never committed), so the job runs again at
 * its next date, which has passed.  The launcher starts only once recovery has finished: a hot
 * standby runs nothing, a promoted one starts running.
 */
#include "jobs/jobs.h"

extern "C" {
#include "access/heapam.h"
#include "access/table.h"
#include "access/tableam.h"
#include "access/xact.h"
#include "catalog/pg_database.h"
#include "commands/extension.h"
#include "commands/trigger.h"
#include "executor/spi.h"
#include "pgstat.h"
#include "postmaster/bgworker.h"
#include "postmaster/interrupt.h"
#include "storage/ipc.h"
#include "storage/proc.h"
#include "storage/shmem.h"
#include "storage/spin.h"
#include "tcop/tcopprot.h"
#include "utils/snapmgr.h"
#include "utils/syscache.h"
#include "utils/timestamp.h"

PGDLLEXPORT void zarvik_job_launcher_main(Datum arg);
PGDLLEXPORT void zarvik_job_worker_main(Datum arg);
}

namespace {

/* Databases the launcher can keep track of at once. */
constexpr int MAX_JOB_DATABASES = 512;

/* A worker that could not connect (a role without LOGIN, a vanishing database) is retried
 * after this long; a worker that found nothing to do holds its database back this long. */
constexpr long RETRY_MS = 10000;
constexpr long IDLE_HOLD_MS = 250;

struct JobDatabase {
    Oid database;
    Oid owner;       /* owner of the earliest due job; InvalidOid: ask the database (probe) */
    TimestampTz due; /* DT_NOEND: nothing known to be due */
};

/* One per worker the launcher may run; index = the worker's bgw_main_arg. */
struct JobSlot {
    int pid;            /* 0: free */
    bool connected;     /* the worker got its connection */
    bool finished;      /* it left normally, having reported its database's next date */
    Oid database;
    Oid role;
    int64 job;          /* the job it runs now, 0 between jobs */
    TimestampTz started;
};

struct JobShared {
    slock_t mutex;
    Latch *launcher_latch;
    int n_slots;
    int n_databases;
    JobDatabase databases[MAX_JOB_DATABASES];
    JobSlot slots[1]; /* n_slots of them */
};

JobShared *shared = nullptr;
int job_queue_processes = 4;
int job_log_history = 30;
bool preloaded = false;

#if ZARVIK_HAS_SHMEM_REQUEST_HOOK
shmem_request_hook_type prev_shmem_request_hook = nullptr;
#endif
shmem_startup_hook_type prev_shmem_startup_hook = nullptr;

Size shared_size()
{
    int n = job_queue_processes > 0 ? job_queue_processes : 1;
    return add_size(offsetof(JobShared, slots), mul_size(n, sizeof(JobSlot)));
}

#if ZARVIK_HAS_SHMEM_REQUEST_HOOK
void jobs_shmem_request()
{
    if (prev_shmem_request_hook)
        prev_shmem_request_hook();
    RequestAddinShmemSpace(shared_size());
}
#endif

void jobs_shmem_startup()
{
    if (prev_shmem_startup_hook)
        prev_shmem_startup_hook();
    LWLockAcquire(AddinShmemInitLock, LW_EXCLUSIVE);
    bool found;
    shared = static_cast<JobShared *>(ShmemInitStruct("zarvik jobs", shared_size(), &found));
    if (!found)
    {
        memset(shared, 0, shared_size());
        SpinLockInit(&shared->mutex);
        shared->n_slots = job_queue_processes > 0 ? job_queue_processes : 1;
    }
    LWLockRelease(AddinShmemInitLock);
}

/* The entry of db, added when absent (nullptr when the table is full).  Mutex held. */
JobDatabase *database_entry(Oid db, bool add)
{
    for (int i = 0; i < shared->n_databases; i++)
        if (shared->databases[i].database == db)
            return &shared->databases[i];
    if (!add || shared->n_databases >= MAX_JOB_DATABASES)
        return nullptr;
    JobDatabase *e = &shared->databases[shared->n_databases++];
    e->database = db;
    e->owner = InvalidOid;
    e->due = DT_NOEND;
    return e;
}

void forget_database(Oid db)
{
    SpinLockAcquire(&shared->mutex);
    for (int i = 0; i < shared->n_databases; i++)
        if (shared->databases[i].database == db)
        {
            shared->databases[i] = shared->databases[--shared->n_databases];
            break;
        }
    SpinLockRelease(&shared->mutex);
}

/* ---- Commit-time wake-up ---- */

TimestampTz pending_due = DT_NOEND;
Oid pending_owner = InvalidOid;
bool callback_registered = false;

void jobs_xact_callback(XactEvent event, void *)
{
    switch (event)
    {
    case XACT_EVENT_COMMIT:
        if (pending_due != DT_NOEND)
            jobs_publish(MyDatabaseId, pending_due, pending_owner);
        pending_due = DT_NOEND;
        break;
    case XACT_EVENT_ABORT:
    case XACT_EVENT_PARALLEL_ABORT:
    case XACT_EVENT_PARALLEL_COMMIT:
        pending_due = DT_NOEND;
        break;
    default:
        break;
    }
}

/* ---- Launcher ---- */

void launcher_detach(int, Datum)
{
    SpinLockAcquire(&shared->mutex);
    shared->launcher_latch = nullptr;
    SpinLockRelease(&shared->mutex);
}

/* Every database that takes connections gets an entry that asks it for its next date. */
void add_every_database()
{
    TimestampTz now = GetCurrentTimestamp();
    StartTransactionCommand();
    Relation rel = table_open(DatabaseRelationId, AccessShareLock);
    TableScanDesc scan = table_beginscan_catalog(rel, 0, nullptr);
    HeapTuple tuple;
    while ((tuple = heap_getnext(scan, ForwardScanDirection)) != nullptr)
    {
        Form_pg_database d = reinterpret_cast<Form_pg_database>(GETSTRUCT(tuple));
        if (!d->datallowconn || d->datistemplate)
            continue;
        SpinLockAcquire(&shared->mutex);
        JobDatabase *e = database_entry(d->oid, true);
        if (e != nullptr)
        {
            e->due = now;
            e->owner = InvalidOid;
        }
        SpinLockRelease(&shared->mutex);
    }
    table_endscan(scan);
    table_close(rel, AccessShareLock);
    CommitTransactionCommand();
}

/* Whether db still exists and takes connections (templates never run jobs). */
bool database_usable(Oid db)
{
    StartTransactionCommand();
    HeapTuple tuple = SearchSysCache1(DATABASEOID, ObjectIdGetDatum(db));
    bool usable = false;
    if (HeapTupleIsValid(tuple))
    {
        Form_pg_database d = reinterpret_cast<Form_pg_database>(GETSTRUCT(tuple));
        usable = d->datallowconn && !d->datistemplate;
        ReleaseSysCache(tuple);
    }
    CommitTransactionCommand();
    return usable;
}

bool start_worker(int index, Oid db, Oid role, BackgroundWorkerHandle **handle)
{
    BackgroundWorker w;
    memset(&w, 0, sizeof w);
    w.bgw_flags = BGWORKER_SHMEM_ACCESS | BGWORKER_BACKEND_DATABASE_CONNECTION;
    w.bgw_start_time = BgWorkerStart_RecoveryFinished;
    w.bgw_restart_time = BGW_NEVER_RESTART;
    snprintf(w.bgw_library_name, BGW_MAXLEN, "zarvik");
    snprintf(w.bgw_function_name, BGW_MAXLEN, "zarvik_job_worker_main");
    snprintf(w.bgw_name, BGW_MAXLEN, OidIsValid(role) ? "zarvik job worker" : "zarvik job probe");
    snprintf(w.bgw_type, BGW_MAXLEN, "zarvik job worker");
    w.bgw_main_arg = Int32GetDatum(index);
    memcpy(w.bgw_extra, &db, sizeof db);
    memcpy(w.bgw_extra + sizeof db, &role, sizeof role);
    w.bgw_notify_pid = MyProcPid;

    SpinLockAcquire(&shared->mutex);
    JobSlot *slot = &shared->slots[index];
    slot->pid = -1; /* taken, not yet running */
    slot->connected = false;
    slot->finished = false;
    slot->database = db;
    slot->role = role;
    slot->job = 0;
    SpinLockRelease(&shared->mutex);

    if (RegisterDynamicBackgroundWorker(&w, handle))
        return true;
    SpinLockAcquire(&shared->mutex);
    slot->pid = 0;
    SpinLockRelease(&shared->mutex);
    return false;
}

/* Frees the slots of workers that have exited; a worker that never connected is retried. */
void reap_workers(BackgroundWorkerHandle **handles)
{
    for (int i = 0; i < shared->n_slots; i++)
    {
        if (handles[i] == nullptr)
            continue;
        pid_t pid;
        BgwHandleStatus status = GetBackgroundWorkerPid(handles[i], &pid);
        if (status == BGWH_POSTMASTER_DIED)
            proc_exit(1);
        if (status != BGWH_STOPPED)
            continue;
        pfree(handles[i]);
        handles[i] = nullptr;
        SpinLockAcquire(&shared->mutex);
        JobSlot slot = shared->slots[i];
        shared->slots[i].pid = 0;
        shared->slots[i].job = 0;
        if (!slot.finished)
        {
            /*
             * A worker that could not connect is retried later; one that ended abnormally
             * (an error of its own, a terminate) reported nothing, so its database is asked
             * again.
             */
            JobDatabase *e = database_entry(slot.database, false);
            TimestampTz retry = TimestampTzPlusMilliseconds(GetCurrentTimestamp(),
                                                            slot.connected ? 1000 : RETRY_MS);
            if (e != nullptr && retry < e->due)
            {
                e->due = retry;
                e->owner = slot.connected ? InvalidOid : slot.role;
            }
        }
        SpinLockRelease(&shared->mutex);
        if (!slot.connected)
            ereport(LOG, (errmsg("zarvik job worker for database %u and role %u could not start",
                                 slot.database, slot.role),
                          errhint("It is tried again in %ld seconds.", RETRY_MS / 1000)));
    }
}

/* Starts workers for the entries that are due; returns the wait until the next date (ms). */
long dispatch(BackgroundWorkerHandle **handles)
{
    for (;;)
    {
        TimestampTz now = GetCurrentTimestamp();
        int free_slot = -1;
        SpinLockAcquire(&shared->mutex);
        for (int i = 0; i < shared->n_slots && free_slot < 0; i++)
            if (handles[i] == nullptr && shared->slots[i].pid == 0)
                free_slot = i;
        SpinLockRelease(&shared->mutex);

        JobDatabase due = {InvalidOid, InvalidOid, DT_NOEND};
        TimestampTz next = DT_NOEND;
        SpinLockAcquire(&shared->mutex);
        for (int i = 0; i < shared->n_databases; i++)
        {
            JobDatabase *e = &shared->databases[i];
            if (e->due <= now && !OidIsValid(due.database))
                due = *e;
            else if (e->due < next)
                next = e->due;
        }
        SpinLockRelease(&shared->mutex);

        if (!OidIsValid(due.database))
        {
            if (next == DT_NOEND)
                return 600000; /* nothing known: wake up only when told (or in ten minutes) */
            /* far dates are waited for in steps of ten minutes */
            long secs;
            int usecs;
            TimestampDifference(now, next, &secs, &usecs);
            return secs >= 600 ? 600000 : secs * 1000 + (usecs + 999) / 1000;
        }
        if (free_slot < 0)
            return 600000; /* every worker busy: a worker's exit sets the latch */
        if (!database_usable(due.database))
        {
            forget_database(due.database);
            continue;
        }
        /* The entry waits for the worker's report (or the next commit) from now on. */
        SpinLockAcquire(&shared->mutex);
        JobDatabase *e = database_entry(due.database, false);
        if (e != nullptr)
        {
            e->due = DT_NOEND;
            e->owner = InvalidOid;
        }
        SpinLockRelease(&shared->mutex);
        if (!start_worker(free_slot, due.database, due.owner, &handles[free_slot]))
        {
            /* no background worker slot free in the server: try again in a second */
            jobs_publish(due.database, TimestampTzPlusMilliseconds(now, 1000), due.owner);
            return 1000;
        }
    }
}

/* ---- Worker ---- */

int my_slot = -1;
MemoryContext job_context = nullptr;

void worker_detach(int, Datum)
{
    if (my_slot < 0)
        return;
    SpinLockAcquire(&shared->mutex);
    shared->slots[my_slot].job = 0;
    /* a slot without its launcher's handle (the launcher was restarted) is free from now */
    shared->slots[my_slot].pid = 0;
    SpinLockRelease(&shared->mutex);
}

zarvik_noreturn void leave_normally()
{
    SpinLockAcquire(&shared->mutex);
    shared->slots[my_slot].finished = true;
    SpinLockRelease(&shared->mutex);
    proc_exit(0);
}

void set_slot_job(int64 job)
{
    SpinLockAcquire(&shared->mutex);
    shared->slots[my_slot].job = job;
    shared->slots[my_slot].started = GetCurrentTimestamp();
    SpinLockRelease(&shared->mutex);
}

/* Runs a query of the job tables; the caller holds a transaction, SPI and a snapshot. */
void run_sql(const char *sql, int nargs, Oid *types, Datum *values, const char *nulls, int expect)
{
    int rc = SPI_execute_with_args(sql, nargs, types, values, nulls, false, 0);
    if (rc != expect)
        elog(ERROR, "zarvik job worker: \"%s\" failed: %s", sql, SPI_result_code_string(rc));
}

/* The earliest due job of the database other than running ones: *due DT_NOEND if none. */
void next_due(TimestampTz *due, Oid *owner)
{
    run_sql("SELECT due, owner FROM zarvik_internal.job_next_due()", 0, nullptr, nullptr,
            nullptr, SPI_OK_SELECT);
    *due = DT_NOEND;
    *owner = InvalidOid;
    bool null_due, null_owner;
    if (SPI_processed == 0)
        return;
    Datum d = SPI_getbinval(SPI_tuptable->vals[0], SPI_tuptable->tupdesc, 1, &null_due);
    Datum o = SPI_getbinval(SPI_tuptable->vals[0], SPI_tuptable->tupdesc, 2, &null_owner);
    if (!null_due && !null_owner)
    {
        *due = DatumGetTimestampTz(d);
        *owner = DatumGetObjectId(o);
    }
}

void begin_work()
{
    SetCurrentStatementStartTimestamp();
    StartTransactionCommand();
    if (SPI_connect() != SPI_OK_CONNECT)
        elog(ERROR, "SPI_connect failed");
    PushActiveSnapshot(GetTransactionSnapshot());
}

void end_work()
{
    SPI_finish();
    PopActiveSnapshot();
    CommitTransactionCommand();
    pgstat_report_stat(false);
    pgstat_report_activity(STATE_IDLE, nullptr);
}

/* A probe: whether the database has the job tables, and when its next job is due. */
void probe_database()
{
    begin_work();
    bool installed = OidIsValid(get_extension_oid("zarvik", true));
    if (installed)
    {
        run_sql("SELECT pg_catalog.to_regprocedure('zarvik_internal.job_next_due()') IS NOT NULL",
                0, nullptr, nullptr, nullptr, SPI_OK_SELECT);
        bool isnull;
        installed = DatumGetBool(
            SPI_getbinval(SPI_tuptable->vals[0], SPI_tuptable->tupdesc, 1, &isnull));
    }
    TimestampTz due = DT_NOEND;
    Oid owner = InvalidOid;
    if (installed)
        next_due(&due, &owner);
    end_work();
    if (!installed)
        forget_database(MyDatabaseId);
    else if (due != DT_NOEND)
        jobs_publish(MyDatabaseId, due, owner);
}

/* The next date job_start gave the running job (kept outside the run's PG_TRY). */
TimestampTz run_next = 0;
bool run_next_known = false;

/* Records the end of a run: error nullptr for success. */
void finish_job(int64 job, TimestampTz started, ErrorData *error)
{
    Oid types[7] = {INT8OID, BOOLOID, TIMESTAMPTZOID, TIMESTAMPTZOID, TEXTOID, TEXTOID, BOOLOID};
    Datum values[7] = {Int64GetDatum(job), BoolGetDatum(error == nullptr),
                       TimestampTzGetDatum(run_next), TimestampTzGetDatum(started), 0, 0,
                       BoolGetDatum(false)};
    char nulls[8] = {' ', ' ', ' ', ' ', 'n', 'n', ' ', '\0'};
    if (!run_next_known)
        nulls[2] = 'n';
    if (error != nullptr)
    {
        /* A cancel sent by stop_job ends the run as stopped, not as a failure. */
        values[4] = CStringGetTextDatum(unpack_sql_state(error->sqlerrcode));
        values[5] = CStringGetTextDatum(error->message);
        values[6] = BoolGetDatum(error->sqlerrcode == ERRCODE_QUERY_CANCELED &&
                                 strstr(error->message, "user request") != nullptr);
        nulls[4] = nulls[5] = ' ';
    }
    run_sql("SELECT zarvik_internal.job_finish($1, $2, $3, $4, $5, $6, $7)", 7, types, values,
            nulls, SPI_OK_SELECT);
}

/* (not inlined: the copies are used across the run's PG_TRY) */
__attribute__((noinline)) char *copy_text(HeapTuple tuple, TupleDesc desc, int column)
{
    char *value = SPI_getvalue(tuple, desc, column);
    return value ? MemoryContextStrdup(job_context, value) : nullptr;
}

__attribute__((noinline)) ArrayType *copy_array(HeapTuple tuple, TupleDesc desc, int column)
{
    bool isnull;
    Datum d = SPI_getbinval(tuple, desc, column, &isnull);
    if (isnull)
        return nullptr;
    MemoryContext old = MemoryContextSwitchTo(job_context);
    ArrayType *copy = DatumGetArrayTypePCopy(d);
    MemoryContextSwitchTo(old);
    return copy;
}

/*
 * Claims and runs one due job of this worker's owner; false when none is due.  first: the
 * worker's first claim.
 */
bool run_one_job(bool first)
{
    MemoryContextReset(job_context);
    begin_work();
    /*
     * The next due job of this worker's owner (row security also keeps to the owner's rows),
     * in date order along the index, skipping rows other workers hold and jobs that run.  The
     * plan is kept for the worker's life.
     */
    static SPIPlanPtr claim_plan = nullptr;
    if (claim_plan == nullptr)
    {
        claim_plan = SPI_prepare(
            "SELECT j.job, j.job_name, j.what, j.job_type, j.arguments, j.settings, "
            "j.repeat_interval IS NOT NULL FROM zarvik_internal.jobs j "
            "WHERE j.owner OPERATOR(pg_catalog.=) zarvik_internal.job_current_role() "
            "AND ((j.enabled AND NOT j.broken "
            "AND j.next_date OPERATOR(pg_catalog.<=) pg_catalog.clock_timestamp()) OR j.run_now) "
            "AND NOT zarvik_internal.job_is_running(j.job) "
            "ORDER BY j.next_date LIMIT 1 FOR UPDATE OF j SKIP LOCKED",
            0, nullptr);
        if (claim_plan == nullptr || SPI_keepplan(claim_plan) != 0)
            elog(ERROR, "zarvik job worker: cannot prepare the claim: %s",
                 SPI_result_code_string(SPI_result));
    }
    int rc = SPI_execute_plan(claim_plan, nullptr, nullptr, false, 1);
    if (rc != SPI_OK_SELECT)
        elog(ERROR, "zarvik job worker: the claim failed: %s", SPI_result_code_string(rc));
    if (SPI_processed == 0)
    {
        end_work();
        return false;
    }
    HeapTuple row = SPI_tuptable->vals[0];
    TupleDesc desc = SPI_tuptable->tupdesc;
    bool isnull;
    int64 job = DatumGetInt64(SPI_getbinval(row, desc, 1, &isnull));
    char *name = copy_text(row, desc, 2);
    char *what = copy_text(row, desc, 3);
    char *job_type = copy_text(row, desc, 4);
    ArrayType *arguments = copy_array(row, desc, 5);
    ArrayType *settings = copy_array(row, desc, 6);
    bool repeats = DatumGetBool(SPI_getbinval(row, desc, 7, &isnull));
    set_slot_job(job);

    /*
     * More due than this one: let the launcher start another worker.  Asked once, by the
     * worker's first job: each new worker asks again, so that workers are added one by one
     * up to the limit, and jobs that become due later are reported by their commits.
     */
    TimestampTz started = GetCurrentTimestamp();
    if (first)
    {
        TimestampTz due;
        Oid owner;
        next_due(&due, &owner);
        if (due <= started)
            jobs_publish(MyDatabaseId, due, owner);
    }

    /* The owner's settings as they were at submit time, on top of the role's own defaults. */
    ResetAllOptions();
    if (settings != nullptr)
        job_apply_settings(settings);
    char appname[NAMEDATALEN];
    if (name != nullptr)
        snprintf(appname, sizeof appname, "zarvik job %s", name);
    else
        snprintf(appname, sizeof appname, "zarvik job %lld", static_cast<long long>(job));
    SetConfigOption("application_name", appname, PGC_USERSET, PGC_S_SESSION);
    pgstat_report_activity(STATE_RUNNING, what);

    run_next_known = false;
    MemoryContext worker_context = CurrentMemoryContext;
    ErrorData *error = nullptr;
    PG_TRY();
    {
        /* The next date is decided when the job starts (DBMS_JOB evaluates its interval now). */
        if (repeats)
        {
            Oid type = INT8OID;
            Datum arg = Int64GetDatum(job);
            run_sql("SELECT zarvik_internal.job_start($1)", 1, &type, &arg, nullptr, SPI_OK_SELECT);
            Datum next = SPI_getbinval(SPI_tuptable->vals[0], SPI_tuptable->tupdesc, 1, &isnull);
            if (!isnull)
            {
                run_next = DatumGetTimestampTz(next);
                run_next_known = true;
            }
        }
        /* the code runs as a top-level statement, outside SPI and our snapshot */
        SPI_finish();
        PopActiveSnapshot();
        job_run_code(job, what, job_type, arguments, job_context);
        if (SPI_connect() != SPI_OK_CONNECT)
            elog(ERROR, "SPI_connect failed");
        PushActiveSnapshot(GetTransactionSnapshot());
        finish_job(job, started, nullptr);
        end_work();
    }
    PG_CATCH();
    {
        MemoryContextSwitchTo(job_context);
        error = CopyErrorData();
        FlushErrorState();
        AbortCurrentTransaction();
        MemoryContextSwitchTo(worker_context);
    }
    PG_END_TRY();

    if (error != nullptr)
    {
        ereport(LOG, (errmsg("zarvik job %lld failed: %s", static_cast<long long>(job),
                             error->message)));
        begin_work();
        finish_job(job, started, error);
        end_work();
    }
    set_slot_job(0);
    return true;
}

} // namespace

/* ---- Exported to the rest of the module ---- */

bool jobs_engine_active()
{
    return preloaded && shared != nullptr && job_queue_processes > 0;
}

void jobs_publish(Oid db, TimestampTz due, Oid owner)
{
    if (shared == nullptr)
        return;
    Latch *latch = nullptr;
    SpinLockAcquire(&shared->mutex);
    JobDatabase *e = database_entry(db, true);
    if (e != nullptr && due < e->due)
    {
        e->due = due;
        e->owner = owner;
        latch = shared->launcher_latch;
    }
    SpinLockRelease(&shared->mutex);
    if (latch != nullptr)
        SetLatch(latch);
}

int jobs_running(JobRun *runs, int max)
{
    if (shared == nullptr)
        return 0;
    int n = 0;
    SpinLockAcquire(&shared->mutex);
    for (int i = 0; i < shared->n_slots; i++)
    {
        const JobSlot &s = shared->slots[i];
        if (s.pid > 0 && s.job != 0)
        {
            if (n < max)
                runs[n] = {s.database, s.role, s.job, s.pid, s.started};
            n++;
        }
    }
    SpinLockRelease(&shared->mutex);
    return n;
}

bool jobs_find_running(Oid db, int64 job, JobRun *run)
{
    if (shared == nullptr)
        return false;
    bool found = false;
    SpinLockAcquire(&shared->mutex);
    for (int i = 0; i < shared->n_slots && !found; i++)
    {
        const JobSlot &s = shared->slots[i];
        if (s.pid > 0 && s.job == job && s.database == db)
        {
            found = true;
            if (run != nullptr)
                *run = {s.database, s.role, s.job, s.pid, s.started};
        }
    }
    SpinLockRelease(&shared->mutex);
    return found;
}

void jobs_init()
{
    preloaded = process_shared_preload_libraries_in_progress;
    DefineCustomIntVariable("zarvik.job_queue_processes",
                            "Number of job workers that may run at the same time (0: no jobs run).",
                            "Takes effect only with zarvik in shared_preload_libraries.",
                            &job_queue_processes, 4, 0, 1000,
                            preloaded ? PGC_POSTMASTER : PGC_INTERNAL, 0, nullptr, nullptr,
                            nullptr);
    DefineCustomIntVariable("zarvik.job_log_history",
                            "Days the run log of DBMS_SCHEDULER jobs is kept.", nullptr,
                            &job_log_history, 30, 0, 1000000, PGC_SIGHUP, 0, nullptr, nullptr,
                            nullptr);
    if (!preloaded)
        return;

#if ZARVIK_HAS_SHMEM_REQUEST_HOOK
    prev_shmem_request_hook = shmem_request_hook;
    shmem_request_hook = jobs_shmem_request;
#else
    RequestAddinShmemSpace(shared_size());
#endif
    prev_shmem_startup_hook = shmem_startup_hook;
    shmem_startup_hook = jobs_shmem_startup;

    if (job_queue_processes == 0)
        return;
    BackgroundWorker w;
    memset(&w, 0, sizeof w);
    w.bgw_flags = BGWORKER_SHMEM_ACCESS | BGWORKER_BACKEND_DATABASE_CONNECTION;
    w.bgw_start_time = BgWorkerStart_RecoveryFinished;
    w.bgw_restart_time = 5;
    snprintf(w.bgw_library_name, BGW_MAXLEN, "zarvik");
    snprintf(w.bgw_function_name, BGW_MAXLEN, "zarvik_job_launcher_main");
    snprintf(w.bgw_name, BGW_MAXLEN, "zarvik job launcher");
    snprintf(w.bgw_type, BGW_MAXLEN, "zarvik job launcher");
    RegisterBackgroundWorker(&w);
}

/* ---- Entry points of the launcher and the workers ---- */

void zarvik_job_launcher_main(Datum)
{
    pqsignal(SIGHUP, SignalHandlerForConfigReload);
    pqsignal(SIGTERM, die);
    BackgroundWorkerUnblockSignals();
    BackgroundWorkerInitializeConnection(nullptr, nullptr, 0);
    pgstat_report_appname("zarvik job launcher");

    SpinLockAcquire(&shared->mutex);
    shared->launcher_latch = MyLatch;
    SpinLockRelease(&shared->mutex);
    /*
     * Workers of a launcher before this one (ended by a terminate, not by a crash, which ends
     * them all) may still run their jobs: their slots stay taken until they leave.
     */
    for (int i = 0; i < shared->n_slots; i++)
    {
        int pid = shared->slots[i].pid;
        if (pid != 0 && (pid < 0 || kill(pid, 0) != 0))
            shared->slots[i].pid = 0;
    }
    on_shmem_exit(launcher_detach, 0);

    BackgroundWorkerHandle **handles = static_cast<BackgroundWorkerHandle **>(
        MemoryContextAllocZero(TopMemoryContext, sizeof(BackgroundWorkerHandle *) * shared->n_slots));
    uint32 wait_event = zarvik_wait_event("ZarvikJobLauncher");
    add_every_database();

    for (;;)
    {
        CHECK_FOR_INTERRUPTS();
        if (ConfigReloadPending)
        {
            ConfigReloadPending = false;
            ProcessConfigFile(PGC_SIGHUP);
        }
        reap_workers(handles);
        long timeout = dispatch(handles);
        (void) WaitLatch(MyLatch, WL_LATCH_SET | WL_TIMEOUT | WL_EXIT_ON_PM_DEATH, timeout,
                         wait_event);
        ResetLatch(MyLatch);
    }
}

void zarvik_job_worker_main(Datum arg)
{
    my_slot = DatumGetInt32(arg);
    Oid db, role;
    memcpy(&db, MyBgworkerEntry->bgw_extra, sizeof db);
    memcpy(&role, MyBgworkerEntry->bgw_extra + sizeof db, sizeof role);

    pqsignal(SIGHUP, SignalHandlerForConfigReload);
    pqsignal(SIGTERM, die);
    pqsignal(SIGINT, StatementCancelHandler);
    BackgroundWorkerUnblockSignals();
    BackgroundWorkerInitializeConnectionByOid(db, role, ZARVIK_BGW_BYPASS_LOGIN_CHECK);

    SpinLockAcquire(&shared->mutex);
    shared->slots[my_slot].pid = MyProcPid;
    shared->slots[my_slot].connected = true;
    SpinLockRelease(&shared->mutex);
    before_shmem_exit(worker_detach, 0);
    job_context = AllocSetContextCreate(TopMemoryContext, "zarvik job", ALLOCSET_DEFAULT_SIZES);

    if (!OidIsValid(role))
    {
        pgstat_report_appname("zarvik job probe");
        probe_database();
        leave_normally();
    }
    pgstat_report_appname("zarvik job worker");
    int ran = 0;
    for (;;)
    {
        CHECK_FOR_INTERRUPTS();
        if (ConfigReloadPending)
        {
            ConfigReloadPending = false;
            ProcessConfigFile(PGC_SIGHUP);
        }
        if (!run_one_job(ran == 0))
            break;
        ran++;
    }
    /* Nothing more for this owner: tell the launcher the database's next date and leave. */
    begin_work();
    TimestampTz due;
    Oid owner;
    next_due(&due, &owner);
    end_work();
    if (due != DT_NOEND)
    {
        /* a worker that found nothing (a row locked by a session) holds the database back */
        TimestampTz hold = TimestampTzPlusMilliseconds(GetCurrentTimestamp(), IDLE_HOLD_MS);
        jobs_publish(MyDatabaseId, ran == 0 && due < hold ? hold : due, owner);
    }
    leave_normally();
}

/* Row trigger on the job table: the earliest date the transaction gives a job. */
ZARVIK_FUNCTION(zarvik_job_wake)
{
    TriggerData *trigger = reinterpret_cast<TriggerData *>(fcinfo->context);
    if (!CALLED_AS_TRIGGER(fcinfo))
        ereport(ERROR, (errcode(ERRCODE_E_R_I_E_TRIGGER_PROTOCOL_VIOLATED),
                        errmsg("zarvik_job_wake: not called as a trigger")));
    if (shared == nullptr)
        return static_cast<Datum>(0); /* an AFTER trigger's result is not used */
    HeapTuple tuple = TRIGGER_FIRED_BY_UPDATE(trigger->tg_event) ? trigger->tg_newtuple
                                                                  : trigger->tg_trigtuple;
    TupleDesc desc = trigger->tg_relation->rd_att;
    bool isnull;
    auto column = [&](const char *name) {
        int n = SPI_fnumber(desc, name);
        if (n <= 0)
            elog(ERROR, "zarvik_job_wake: column \"%s\" missing", name);
        return heap_getattr(tuple, n, desc, &isnull);
    };
    Datum owner = column("owner");
    Datum run_now = column("run_now");
    TimestampTz due = DT_NOEND;
    if (!isnull && DatumGetBool(run_now))
        due = GetCurrentTimestamp();
    else
    {
        Datum enabled = column("enabled");
        bool on = !isnull && DatumGetBool(enabled);
        Datum broken = column("broken");
        on = on && !(!isnull && DatumGetBool(broken));
        Datum next = column("next_date");
        if (on && !isnull)
            due = DatumGetTimestampTz(next);
    }
    if (due < pending_due)
    {
        pending_due = due;
        pending_owner = DatumGetObjectId(owner);
        if (!callback_registered)
        {
            RegisterXactCallback(jobs_xact_callback, nullptr);
            callback_registered = true;
        }
    }
    return static_cast<Datum>(0);
}
