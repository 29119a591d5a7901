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

/* ---- SQL scanner: the server's key word list ---- */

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
