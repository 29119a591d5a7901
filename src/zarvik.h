/*
 * zarvik.h: the module's one internal header.
 *
 * Every module includes it first.  It brings in the server headers that most modules need and
 * declares what crosses module lines: the settings variables, the shared-memory services used by
 * pipes and alerts, and the multibyte string primitives.  Nothing module-private belongs here: a
 * module that needs further server headers includes them after this one, in an extern "C" block
 * of its own.
 *
 * C++ inside the server: errors leave functions by longjmp, so code that can reach a server
 * call uses only trivially destructible types and memory from the server's memory contexts.
 */
#ifndef ZARVIK_H
#define ZARVIK_H

/* Before 14, pg_locale.h pulls in ICU, whose C++ declarations cannot sit in extern "C". */
#define U_SHOW_CPLUSPLUS_API 0
#define U_SHOW_CPLUSPLUS_HEADER_API 0

extern "C" {
#include "postgres.h"

#include "access/htup_details.h"
#include "catalog/pg_type.h"
#include "fmgr.h"
#include "funcapi.h"
#include "lib/stringinfo.h"
#include "mb/pg_wchar.h"
#include "miscadmin.h"
#include "utils/array.h"
#include "utils/builtins.h"
#include "utils/guc.h"
#include "utils/lsyscache.h"
#include "utils/memutils.h"
}

#include "compat.h"

/*
 * Export macro: the function-manager info record plus an extern "C" definition.
 *
 *     ZARVIK_FUNCTION(dbms_output_put_line)
 *     {
 *         ...
 *     }
 */
#define ZARVIK_FUNCTION(name)                                                                       \
    extern "C" {                                                                                    \
    PG_FUNCTION_INFO_V1(name);                                                                      \
    }                                                                                               \
    extern "C" Datum name(PG_FUNCTION_ARGS)

/* ---- Settings (extension.cpp) ----
 * Updated by the server's settings machinery; read on every call, never cached. */
extern char *zarvik_nls_date_format;          /* zarvik.nls_date_format; NULL or "" when unset */
extern char *zarvik_timezone;                 /* zarvik.timezone */
extern bool zarvik_varchar2_null_safe_concat; /* zarvik.varchar2_null_safe_concat */

/* Size of the shared region requested at load (pipes and alerts live in it). */
constexpr Size SHMEMMSGSZ = 30720;

/* ---- Shared-memory services (shmmc.cpp, pipe.cpp) ----
 *
 * One region of SHMEMMSGSZ bytes, named "dbms_pipe", holds everything pipes and alerts share,
 * guarded by one lightweight lock taken only in exclusive mode.  Addresses stored in the region
 * are absolute: the server maps shared memory at the same address in every process.
 *
 * Discipline: ora_lock_shmem() returns true holding the lock; release it with
 * ora_unlock_shmem() before returning, before sleeping and before raising an error that must
 * not hold it.  Errors raised with the lock held (pool exhaustion) are released by the server's
 * error recovery.  The pool functions below expect the lock to be held.
 */

constexpr int MAX_EVENTS = 30; /* entries of the alert event table */
constexpr int MAX_LOCKS = 256; /* entries of the alert session lock table */

struct pending_alert; /* an alert not yet taken by all its recipients (alert.cpp) */
struct inbox_entry;   /* one alert waiting for one session (alert.cpp) */

/* An entry of the alert event table; a null name marks a free entry. */
struct alert_event
{
    char *name;                  /* pool string */
    uint8 registered_capacity;   /* slots in registered_sessions: 0, 16, 32, ... 240 */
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

/* Drawn from the region's counter at this process's first attach; 0 before. */
extern int32 session_number;

/* The region's tables, cached at first attach; null until then.  They never move. */
extern alert_event *event_table;
extern alert_lock *session_lock_table;

/*
 * Attaches to (or creates) the region on first use and takes its lock.  Safe to call again
 * while the lock is already held by this process (it then just reports true), which lets
 * cleanup code run from a before_shmem_exit callback even if the process left a statement
 * holding the lock.
 */
bool ora_lock_shmem();
/* As ora_lock_shmem, but never waits for the lock: false when another process holds it. */
bool ora_try_lock_shmem();
void ora_unlock_shmem();

/*
 * The poll loop of every waiting operation: one attempt, then a 10 ms sleep, interrupts
 * processed every 100 failed attempts, until timeout seconds have passed.  The attempt
 * must not hold the region lock when it returns false.  A timeout of 0 makes exactly one
 * attempt.  Returns true when an attempt succeeded, false on expiry.
 *
 *     bool got = ora_poll_loop(timeout, [&]() { return try_once(...); });
 */
double ora_poll_deadline(double timeout_seconds);
bool ora_poll_expired(double deadline);
void ora_poll_pause(int32 *attempts);

template <typename Attempt>
bool ora_poll_loop(double timeout_seconds, Attempt attempt)
{
    double deadline = ora_poll_deadline(timeout_seconds);
    int32 attempts = 0;

    for (;;)
    {
        if (attempt())
            return true;
        if (ora_poll_expired(deadline))
            return false;
        ora_poll_pause(&attempts);
    }
}

/* The block pool (shmmc.cpp); every call expects the region lock to be held. */
void *alloc_block(Size size);           /* null when nothing fits; ERROR 53200 when too large */
bool pool_request_fits(Size size);      /* false for a request above the largest size class */
[[noreturn]] void raise_request_too_large(Size size); /* alloc_block's ERROR for such a request */
void *salloc(Size size);                /* ERROR 53200 when nothing fits */
[[noreturn]] void raise_pool_exhausted(Size size); /* that ERROR, for callers of alloc_block */
void ora_sfree(void *ptr);              /* ERROR XX000 for an address that is no block */
char *ora_sstrcpy(const char *str);     /* pool copy of a NUL-terminated string */
char *ora_scstring(const text *str);    /* pool copy of a text's bytes plus a NUL */

/* Region setup (pipe.cpp calls these under the creation lock): the pool manages exactly the
 * length bytes at start.  Initialise makes one free block of the whole data area; attach only
 * caches the pool's addresses in this process. */
void pool_initialize(void *start, Size length);
void pool_attach(void *start, Size length);

/* end of shared-memory services */

/* ---- Multibyte string primitives (plvstr.cpp) ----
 * Positions are 1-based character positions of the database encoding; 0 is taken as 1 where a
 * start is expected and negative positions count from the end (-1 is the last character).  In
 * single-byte encodings (pg_database_encoding_max_length() == 1) every byte is one character and
 * the primitives work on bytes without walking characters.  Every primitive accepts short-header
 * and toasted values; results live in the current memory context. */

/* True when the database encoding can hold characters of more than one byte. */
inline bool mb_encoding_is_multibyte()
{
    return pg_database_encoding_max_length() > 1;
}

/*
 * Number of characters of str.  When wanted, *lengths receives each character's byte length and
 * *offsets its byte offset from the start of the data, indexed by character number from 0; both
 * arrays have one slot per byte of str (always enough) and belong to the caller.
 */
int mb_char_layout(text *str, char **lengths, int **offsets);

/* Number of characters of str; in single-byte encodings its byte length, read from the header. */
int mb_char_count(text *str);

/*
 * len characters of str from start (len < 0: to the end).  A start before the first character
 * or after the last gives an empty text, never NULL.  str may still be toasted: only a negative
 * start needs the whole value, otherwise only the wanted slice is fetched.
 */
text *mb_substring(text *str, int start, int len);

/*
 * 1-based character position of the n-th occurrence of needle in hay, 0 when there is none.
 * start > 0 searches forward from that character; start <= 0 searches backward, from the end
 * (0) or from the -start-th character from the end, pulled back so that the needle fits.
 * Overlapping occurrences count; bytes are compared as they are (no collation).  n < 1 raises
 * 22023 "invalid parameter".
 */
int ora_instr(text *hay, text *needle, int start, int n);

/* end of multibyte string primitives */

/* ---- Other services shared between modules ---- */

/* end of other services */

#endif /* ZARVIK_H */
