/*
 * compat.h: every difference between the server majors the module builds against.
 *
 * Function bodies never test PG_VERSION_NUM themselves; they call the shims below.
 * Included from zarvik.h after the server headers.
 */
#ifndef ZARVIK_COMPAT_H
#define ZARVIK_COMPAT_H

/*
 * Reserving the "zarvik." prefix: from 15 on the server both warns about unknown
 * placeholders and refuses new ones; before that it can only warn.
 */
#if PG_VERSION_NUM >= 150000
#define zarvik_reserve_guc_prefix(prefix) MarkGUCPrefixReserved(prefix)
#else
#define zarvik_reserve_guc_prefix(prefix) EmitWarningsOnPlaceholders(prefix)
#endif

/*
 * Add-in shared memory must be requested from shmem_request_hook from 15 on; before 15 the
 * request is made directly from _PG_init.  ZARVIK_HAS_SHMEM_REQUEST_HOOK tells _PG_init which
 * way to go.
 */
#if PG_VERSION_NUM >= 150000
#define ZARVIK_HAS_SHMEM_REQUEST_HOOK 1
#else
#define ZARVIK_HAS_SHMEM_REQUEST_HOOK 0
#endif

/*
 * A request for add-in shared memory made from _PG_init of a preloaded library: from 15 on the
 * server takes it from shmem_request_hook, so request() is chained into the hook (the hook found
 * before is kept in *previous and called first by zarvik_previous_shmem_request); before 15 it is
 * made at once.  Used by modules with a segment of their own.
 */
#if PG_VERSION_NUM >= 150000
typedef shmem_request_hook_type zarvik_shmem_request_fn;
inline void zarvik_request_shmem(zarvik_shmem_request_fn *previous, zarvik_shmem_request_fn request)
{
    *previous = shmem_request_hook;
    shmem_request_hook = request;
}
#else
typedef void (*zarvik_shmem_request_fn)(void);
inline void zarvik_request_shmem(zarvik_shmem_request_fn *previous, zarvik_shmem_request_fn request)
{
    *previous = nullptr;
    request();
}
#endif
inline void zarvik_previous_shmem_request(zarvik_shmem_request_fn previous)
{
    if (previous != nullptr)
        previous();
}

/*
 * The number of backend slots (client backends, autovacuum, background workers, WAL senders):
 * before 15, _PG_init of a preloaded library runs before the server has counted them, so the
 * count is made from the same settings; every later caller sees the server's own count.
 */
extern "C" {
#include "postmaster/autovacuum.h"
#include "replication/walsender.h"
}
inline int zarvik_max_backends()
{
    if (MaxBackends > 0)
        return MaxBackends;
#if PG_VERSION_NUM >= 150000
    return 0;
#else
    return MaxConnections + autovacuum_max_workers + 1 + max_worker_processes + max_wal_senders;
#endif
}

/* This backend's slot among zarvik_max_backends() (0-based): a procnumber from 17 on. */
#if PG_VERSION_NUM >= 170000
extern "C" {
#include "storage/procnumber.h"
}
#define zarvik_backend_slot() (static_cast<int>(MyProcNumber))
#else
extern "C" {
#include "storage/backendid.h"
}
#define zarvik_backend_slot() (static_cast<int>(MyBackendId) - 1)
#endif

extern "C" {
#include "catalog/pg_authid.h"
}
/* The predefined role that may read every session's statistics; renamed in 14. */
#if PG_VERSION_NUM >= 140000
#define ZARVIK_ROLE_READ_ALL_STATS ROLE_PG_READ_ALL_STATS
#else
#define ZARVIK_ROLE_READ_ALL_STATS DEFAULT_ROLE_READ_ALL_STATS
#endif

/* Whether this session holds the lock in exactly this mode; from 17 on the call also asks
 * whether a stronger mode would do.  The callers include "storage/lock.h". */
#if PG_VERSION_NUM >= 170000
#define zarvik_lock_held_by_me(tag, mode) LockHeldByMe((tag), (mode), false)
#else
#define zarvik_lock_held_by_me(tag, mode) LockHeldByMe((tag), (mode))
#endif

/*
 * The identity the client authenticated with and the method that established it (meaningful
 * only when the identity is not nullptr).  The server keeps the identity from 14 on; before,
 * it is unknown.  Macros, because the types come from "libpq/libpq-be.h" and "libpq/hba.h",
 * which only their callers include.
 */
#if PG_VERSION_NUM >= 160000
#define zarvik_client_authn_id() (MyClientConnectionInfo.authn_id)
#define zarvik_client_auth_method() (MyClientConnectionInfo.auth_method)
#elif PG_VERSION_NUM >= 140000
#define zarvik_client_authn_id() \
    (MyProcPort != nullptr && MyProcPort->hba != nullptr ? MyProcPort->authn_id : nullptr)
#define zarvik_client_auth_method() (MyProcPort->hba->auth_method)
#else
#define zarvik_client_authn_id() (static_cast<const char *>(nullptr))
#define zarvik_client_auth_method() (uaReject)
#endif

/* ---- Character types: planner support for length coercions ---- */

/*
 * The server's planner support for varchar length coercions (drop a coercion that cannot change
 * the value): a "support" function from 12 on, a "transform" function before.  varchar2 and
 * nvarchar2 coercions forward to it unchanged.
 */
#if PG_VERSION_NUM >= 120000
#define zarvik_server_varchar_support varchar_support
#else
#define zarvik_server_varchar_support varchar_transform
#endif

/* ---- SQL scanner: the server's key word list ---- */

/*
 * The scanner needs the key word list as an indexed table with a lookup that returns the index
 * (ScanKeywordList, from 12 on): the index then selects the grammar's token number from
 * ScanKeywordTokens.  Older servers only have the table of name/token records, so their builds
 * leave the scanner out and plvlex.tokens reports that it is not available.
 *
 * The token number is read at run time from the server's own ScanKeywordTokens, which the
 * server exports alongside the list: a key code is then the running server's number on every
 * major, also where gram.h is no longer installed (16 on) and the numbers cannot be known at
 * build time.  The numbers of one major are not simply consecutive in the list's order (the
 * grammar declares a few key words out of alphabetical order), so no base number would do.
 * The callers include "common/keywords.h" and "parser/scanner.h".
 */
#if PG_VERSION_NUM >= 120000
#define ZARVIK_HAS_SQL_SCANNER 1
#define zarvik_keyword_lookup(word) ScanKeywordLookup((word), &ScanKeywords)
#define zarvik_keyword_text(index) GetScanKeyword((index), &ScanKeywords)
#define zarvik_keyword_token(index) (ScanKeywordTokens[(index)])
#else
#define ZARVIK_HAS_SQL_SCANNER 0
#endif

/* ---- Catalog lookups and error reports ---- */

/* The schema OID by name (InvalidOid when absent); from 12 on the lookup names the OID column. */
#if PG_VERSION_NUM >= 120000
#define zarvik_schema_oid(name) \
    GetSysCacheOid1(NAMESPACENAME, Anum_pg_namespace_oid, CStringGetDatum(name))
#else
#define zarvik_schema_oid(name) GetSysCacheOid1(NAMESPACENAME, CStringGetDatum(name))
#endif

/* Splits a qualified name into a List of String; from 16 on the call takes an error context. */
#if PG_VERSION_NUM >= 160000
#define zarvik_qualified_name_list(str) stringToQualifiedNameList((str), nullptr)
#else
#define zarvik_qualified_name_list(str) stringToQualifiedNameList(str)
#endif

/* A role's privilege on a schema; from 16 on through the generic object check. */
#if PG_VERSION_NUM >= 160000
#define zarvik_schema_aclcheck(schema, role, mode) \
    object_aclcheck(NamespaceRelationId, (schema), (role), (mode))
#else
#define zarvik_schema_aclcheck(schema, role, mode) pg_namespace_aclcheck((schema), (role), (mode))
#endif

/* A relation's OID, InvalidOid when absent, no lock taken; from 11 on the call takes flags. */
#if PG_VERSION_NUM >= 110000
#define zarvik_relation_oid_if_exists(relation) \
    RangeVarGetRelidExtended((relation), NoLock, RVR_MISSING_OK, nullptr, nullptr)
#else
#define zarvik_relation_oid_if_exists(relation) \
    RangeVarGetRelidExtended((relation), NoLock, true, false, nullptr, nullptr)
#endif

/* Opens an error report that is never emitted; from 13 on errstart takes no source location. */
#if PG_VERSION_NUM >= 130000
#define zarvik_open_pending_report() errstart(ERROR, TEXTDOMAIN)
#else
#define zarvik_open_pending_report() \
    errstart(ERROR, __FILE__, __LINE__, PG_FUNCNAME_MACRO, TEXTDOMAIN)
#endif

/* ---- Functions that never return ---- */

/*
 * Marks a function that leaves only by longjmp (an error report).  Written before the return
 * type; 18 replaced pg_attribute_noreturn() by the specifier pg_noreturn.
 */
#if PG_VERSION_NUM >= 180000
#define zarvik_noreturn pg_noreturn
#else
#define zarvik_noreturn pg_attribute_noreturn()
#endif

/* ---- Waiting: wait events, condition variables, lock tranches ---- */

/* The wait event classes: in pgstat.h before 14, in utils/wait_event.h from 14 on. */
extern "C" {
#if PG_VERSION_NUM >= 140000
#include "utils/wait_event.h"
#else
#include "pgstat.h"
#endif
#include "storage/condition_variable.h"
#include "storage/latch.h"
#include "storage/lwlock.h"
}

/*
 * A new tranche id for the module's own locks, registered under name in this process.  Before
 * 19 the id is drawn and then named per process; from 19 on the name is given to the draw and
 * kept in shared memory for every process.
 */
static inline int zarvik_new_lwlock_tranche(const char *name)
{
#if PG_VERSION_NUM >= 190000
    return LWLockNewTrancheId(name);
#else
    int tranche_id = LWLockNewTrancheId();

    LWLockRegisterTranche(tranche_id, name);
    return tranche_id;
#endif
}

/*
 * Names, in a process that attaches to a region made by another, a tranche drawn there with
 * zarvik_new_lwlock_tranche.  From 19 on the name is already shared: nothing to do.
 */
static inline void zarvik_attach_lwlock_tranche(int tranche_id, const char *name)
{
#if PG_VERSION_NUM < 190000
    LWLockRegisterTranche(tranche_id, name);
#endif
}

/*
 * The wait event a wait reports.  From 17 on an extension may name its own events (shown with
 * type Extension under that name); before, every extension wait shows as "Extension".
 */
#if PG_VERSION_NUM >= 170000
inline uint32 zarvik_wait_event(const char *name)
{
    return WaitEventExtensionNew(name);
}
#else
inline uint32 zarvik_wait_event(const char *)
{
    return PG_WAIT_EXTENSION;
}
#endif

/*
 * Timed condition-variable sleeps exist from 13 on.  Before, the fallback sleeps on the latch,
 * which a broadcast sets, and registers afresh after every sleep: like the real sleep, a call
 * that (re)registers returns at once so that the caller checks its condition again.
 * Returns true when the timeout passed.  A wait ends with zarvik_cv_cancel_sleep, which also
 * forgets the fallback's registration, so that the next wait registers again.
 */
#if PG_VERSION_NUM >= 130000
inline bool zarvik_cv_timed_sleep(ConditionVariable *cv, long timeout_ms, uint32 wait_event)
{
    return ConditionVariableTimedSleep(cv, timeout_ms, wait_event);
}

inline void zarvik_cv_cancel_sleep()
{
    ConditionVariableCancelSleep();
}
#else
inline ConditionVariable *&zarvik_cv_registered()
{
    static ConditionVariable *registered = nullptr;
    return registered;
}

inline void zarvik_cv_cancel_sleep()
{
    ConditionVariableCancelSleep();
    zarvik_cv_registered() = nullptr;
}

inline bool zarvik_cv_timed_sleep(ConditionVariable *cv, long timeout_ms, uint32 wait_event)
{
    ConditionVariable *&registered = zarvik_cv_registered();
    if (registered != cv)
    {
        ConditionVariablePrepareToSleep(cv);
        registered = cv;
        return false;
    }
    int rc = WaitLatch(MyLatch, WL_LATCH_SET | WL_TIMEOUT | WL_EXIT_ON_PM_DEATH, timeout_ms,
                       wait_event);
    ResetLatch(MyLatch);
    CHECK_FOR_INTERRUPTS();
    ConditionVariableCancelSleep();
    registered = nullptr;
    return (rc & WL_TIMEOUT) != 0;
}
#endif

/* ---- Arrays ---- */

/*
 * Sequential access to an array's elements (utils/arrayaccess.h).  From 19 on the element's
 * length, by-value flag and alignment are given once to the setup; before, to every fetch.
 * Both shims take them, so that callers look the same on every major.
 */
#if PG_VERSION_NUM >= 190000
#define zarvik_array_iter_setup(it, array, typlen, typbyval, typalign) \
    array_iter_setup((it), (array), (typlen), (typbyval), (typalign))
#define zarvik_array_iter_next(it, isnull, index, typlen, typbyval, typalign) \
    array_iter_next((it), (isnull), (index))
#else
#define zarvik_array_iter_setup(it, array, typlen, typbyval, typalign) array_iter_setup((it), (array))
#define zarvik_array_iter_next(it, isnull, index, typlen, typbyval, typalign) \
    array_iter_next((it), (isnull), (index), (typlen), (typbyval), (typalign))
#endif

/* ---- Dates ---- */

/* From 16 on the server's datatype/timestamp.h defines it (to the same value). */
#ifndef DAYS_PER_WEEK
#define DAYS_PER_WEEK 7
#endif

/*
 * The header declaring the server's time zone setting hooks (check_timezone, show_timezone):
 * commands/variable.h until 15, utils/guc_hooks.h from 16 on.  Use: #include ZARVIK_TIMEZONE_HOOKS_H
 */
#if PG_VERSION_NUM >= 160000
#define ZARVIK_TIMEZONE_HOOKS_H "utils/guc_hooks.h"
#else
#define ZARVIK_TIMEZONE_HOOKS_H "commands/variable.h"
#endif

/* ---- Values ---- */

/* The size a varlena datum will have once detoasted; the function moved in 13. */
#if PG_VERSION_NUM >= 130000
extern "C" {
#include "access/detoast.h"
}
#else
extern "C" {
#include "access/tuptoaster.h"
}
#endif
#define zarvik_raw_datum_size(value) toast_raw_datum_size(value)

/* ---- Background workers ---- */

/*
 * A job worker connects as the job's owner.  From 17 on the connection may skip the LOGIN
 * check, so that roles without LOGIN can own jobs; before, only roles that may log in can.
 */
#if PG_VERSION_NUM >= 170000
#define ZARVIK_BGW_BYPASS_LOGIN_CHECK BGWORKER_BYPASS_ROLELOGINCHECK
#define ZARVIK_JOB_OWNER_NEEDS_LOGIN false
#else
#define ZARVIK_BGW_BYPASS_LOGIN_CHECK 0
#define ZARVIK_JOB_OWNER_NEEDS_LOGIN true
#endif

/* ---- Running a statement as the top level ---- */

/*
 * A job worker runs a job's code as a client's top-level statement would run (through a portal),
 * so that the code may commit.  15 renamed the analysis step; 18 dropped PortalRun's run_once.
 * The callers include "tcop/tcopprot.h" and "tcop/pquery.h".
 */
#if PG_VERSION_NUM >= 150000
#define zarvik_analyze_and_rewrite(raw, sql) \
    pg_analyze_and_rewrite_fixedparams((raw), (sql), nullptr, 0, nullptr)
#else
#define zarvik_analyze_and_rewrite(raw, sql) pg_analyze_and_rewrite((raw), (sql), nullptr, 0, nullptr)
#endif
#if PG_VERSION_NUM >= 180000
#define zarvik_portal_run(portal, dest, qc) PortalRun((portal), FETCH_ALL, true, (dest), (dest), (qc))
#else
#define zarvik_portal_run(portal, dest, qc) \
    PortalRun((portal), FETCH_ALL, true, true, (dest), (dest), (qc))
#endif

/* ---- Others ---- */

/*
 * The "extra" value a settings check hook returns: malloc'd before 16, from the settings
 * machinery's own memory context from 16 on.
 */
#if PG_VERSION_NUM >= 160000
#define zarvik_guc_free(p) guc_free(p)
#define zarvik_guc_malloc(size) guc_malloc(LOG, (size))
#else
#define zarvik_guc_free(p) free(p)
#define zarvik_guc_malloc(size) malloc(size)
#endif

#endif /* ZARVIK_COMPAT_H */
