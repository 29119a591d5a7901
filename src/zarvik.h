/*
 * zarvik.h: the module's one internal header.
 *
 * It is the only place that includes the server's headers, and it declares what crosses module
 * lines: the settings variables, the shared-memory services used by pipes and alerts, and the
 * multibyte string primitives.  Nothing module-private belongs here.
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

/* ---- Shared-memory services (shmmc.cpp, pipe.cpp) ---- */

/* end of shared-memory services */

/* ---- Multibyte string primitives (plvstr.cpp) ---- */

/* end of multibyte string primitives */

/* ---- Other services shared between modules ---- */

/* end of other services */

#endif /* ZARVIK_H */
