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

/* ---- Others ---- */

#endif /* ZARVIK_COMPAT_H */
