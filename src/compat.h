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
 * The callers include "common/keywords.h".
 */
#if PG_VERSION_NUM >= 120000
#define ZARVIK_HAS_SQL_SCANNER 1
#define zarvik_keyword_lookup(word) ScanKeywordLookup((word), &ScanKeywords)
#define zarvik_keyword_text(index) GetScanKeyword((index), &ScanKeywords)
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
 * Returns true when the timeout passed.
 */
#if PG_VERSION_NUM >= 130000
inline bool zarvik_cv_timed_sleep(ConditionVariable *cv, long timeout_ms, uint32 wait_event)
{
    return ConditionVariableTimedSleep(cv, timeout_ms, wait_event);
}
#else
inline bool zarvik_cv_timed_sleep(ConditionVariable *cv, long timeout_ms, uint32 wait_event)
{
    static ConditionVariable *registered = nullptr;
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

/*
 * A new lock tranche with its name.  Before 19 the name is registered per process: the creator
 * here, every other process with zarvik_attach_lwlock_tranche; from 19 on the name is kept in
 * shared memory with the tranche and attaching processes have nothing to do.
 */
#ifndef ZARVIK_HAS_NEW_LWLOCK_TRANCHE
#define ZARVIK_HAS_NEW_LWLOCK_TRANCHE 1
#if PG_VERSION_NUM >= 190000
inline int zarvik_new_lwlock_tranche(const char *name)
{
    return LWLockNewTrancheId(name);
}
#else
inline int zarvik_new_lwlock_tranche(const char *name)
{
    int id = LWLockNewTrancheId();
    LWLockRegisterTranche(id, name);
    return id;
}
#endif
#endif

#if PG_VERSION_NUM >= 190000
#define zarvik_attach_lwlock_tranche(id, name) ((void) (id), (void) (name))
#else
#define zarvik_attach_lwlock_tranche(id, name) LWLockRegisterTranche((id), (name))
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

/* ---- Others ---- */

/*
 * The "extra" value a settings check hook returns: malloc'd before 16, from the settings
 * machinery's own memory context from 16 on.
 */
#if PG_VERSION_NUM >= 160000
#define zarvik_guc_free(p) guc_free(p)
#else
#define zarvik_guc_free(p) free(p)
#endif

#endif /* ZARVIK_COMPAT_H */
