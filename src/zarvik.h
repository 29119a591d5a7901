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
/* NLS settings of the format models (formats.cpp keeps their parsed forms). */
extern char *zarvik_nls_timestamp_format;    /* zarvik.nls_timestamp_format; "" when unset */
extern char *zarvik_nls_timestamp_tz_format; /* zarvik.nls_timestamp_tz_format; "" when unset */
extern char *zarvik_nls_date_language;       /* zarvik.nls_date_language */
extern char *zarvik_nls_numeric_characters;  /* zarvik.nls_numeric_characters */
extern char *zarvik_nls_currency;            /* zarvik.nls_currency */
extern char *zarvik_nls_iso_currency;        /* zarvik.nls_iso_currency */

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

/* The same walks over a buffer of len bytes in the database encoding (bytes in single-byte
 * encodings): its character count, and the byte offset just past its first `chars` characters,
 * with *skipped set to how many characters that was (fewer when the bytes ran out first). */
int mb_count_chars(const char *p, int len);
int mb_skip_chars(const char *p, int len, int chars, int *skipped);

/* ora_instr's rules over plain bytes (start and result are byte positions); n must be >= 1. */
int byte_instr(const char *hay, int hlen, const char *needle, int nlen, int start, int n);

/* end of multibyte string primitives */

/* ---- Other services shared between modules ---- */

/*
 * The largest text or bytea the data packages build: the server's 1 GB allocation limit, less
 * room for the headers of a value and of a record that carries it.  zk_check_value_size raises
 * 54000 when a result of `bytes` would be larger; `func` names the caller ("dbms_lob.append").
 */
constexpr int64 ZK_MAX_VALUE_BYTES = static_cast<int64>(MaxAllocSize) - 1024;

inline void zk_check_value_size(int64 bytes, const char *func)
{
    if (bytes > ZK_MAX_VALUE_BYTES)
        ereport(ERROR,
                (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED),
                 errmsg("%s: the result would be %lld bytes long", func,
                        static_cast<long long>(bytes)),
                 errdetail("A text or bytea value holds at most %lld bytes.",
                           static_cast<long long>(ZK_MAX_VALUE_BYTES)),
                 errhint("Split the data into several values.")));
}

/* ---- Character sets (utl_raw.cpp) ----
 * Oracle's character set names (AL32UTF8, WE8ISO8859P1, JA16EUC, ...), the server's own names
 * and their aliases, and the MIME names of the server's encodings. */

/* The server encoding named by an Oracle or server name; raises 22023 for an unknown name. */
int zk_charset_encoding(const char *name, const char *func);

/* The MIME (IANA) name of a server encoding, for mail headers. */
const char *zk_charset_mime_name(int encoding);

/*
 * Raises 22021, naming the 1-based byte position, unless len bytes at p are valid text of the
 * server encoding `encoding` (no zero bytes, no broken or invalid sequences).
 */
void zk_verify_text(int encoding, const char *p, int len, const char *func);

/*
 * len bytes at p converted from one server encoding to another, checked as valid in the source
 * encoding even when both are the same; the result is p itself when nothing changes, else
 * palloc'd, with its length in *out_len.  Raises 22021 or 22P05 for bytes that do not convert.
 */
const char *zk_convert_bytes(const char *p, int len, int from, int to, int *out_len,
                             const char *func);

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
