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

/* ---- Others ---- */

#endif /* ZARVIK_COMPAT_H */
