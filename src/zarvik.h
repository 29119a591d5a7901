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

/* ---- Shared-memory services ----
 * The shared region of pipes and alerts, its lock, its wait/wake service and its block pool are
 * declared in region.h; only the modules that use them include it. */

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

/*
 * Sleeps for the given seconds (session.cpp) on the process latch, reporting the wait event
 * (see zarvik_wait_event); a cancel or terminate ends it at once, the postmaster's death exits.
 * seconds must be finite and not negative.
 */
void zarvik_sleep(double seconds, uint32 wait_event);

/* A seconds argument of a sleep: numeric, not NULL, finite and not negative (else 22023). */
double zarvik_sleep_seconds(FunctionCallInfo fcinfo, int argno);

/* end of other services */

#endif /* ZARVIK_H */
