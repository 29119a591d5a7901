/*
 * scan_frontend.h: the few server services the SQL scanner uses, for its build without a server
 * (the zarvik-translate command).  Memory comes from malloc and lives until the program ends (a
 * command translates its files once); an error prints its message and ends the program.  No key
 * word list: every word is an identifier (the translator reads words from the text itself), and
 * identifiers are not truncated.  Positions count bytes; the error position counts UTF-8
 * characters.
 */
#ifndef ZARVIK_SCAN_FRONTEND_H
#define ZARVIK_SCAN_FRONTEND_H

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

typedef int32_t int32;
typedef int64_t int64;
typedef struct List List;
typedef void *MemoryContext;

#define ZARVIK_HAS_SQL_SCANNER 1
#define zarvik_noreturn __attribute__((noreturn))
#define NAMEDATALEN 64
#define PG_INT32_MAX INT32_MAX
#define MaxAllocSize ((int64) 0x3fffffff)
#define Min(a, b) ((a) < (b) ? (a) : (b))
#define Assert(condition) ((void) 0)

/* Allocation failures end the program, as a server's out-of-memory error ends the call. */
void *fe_alloc(size_t size);
void *fe_realloc(void *ptr, size_t size);

inline MemoryContext CurrentMemoryContext = nullptr;
#define ALLOCSET_SMALL_SIZES 0
#define AllocSetContextCreate(parent, name, sizes) ((MemoryContext) nullptr)
inline MemoryContext MemoryContextSwitchTo(MemoryContext context) { return context; }
inline void MemoryContextReset(MemoryContext) {}
inline void MemoryContextDelete(MemoryContext) {}
inline void *MemoryContextAlloc(MemoryContext, size_t size) { return fe_alloc(size); }
inline void *palloc(size_t size) { return fe_alloc(size); }
inline void *repalloc(void *ptr, size_t size) { return fe_realloc(ptr, size); }
inline void pfree(void *ptr) { free(ptr); }
inline char *pstrdup(const char *s) { return static_cast<char *>(memcpy(fe_alloc(strlen(s) + 1), s, strlen(s) + 1)); }
inline char *pnstrdup(const char *s, size_t n)
{
    char *copy = static_cast<char *>(fe_alloc(n + 1));

    memcpy(copy, s, n);
    copy[n] = '\0';
    return copy;
}

/* Errors: the message and position are collected, then the program ends. */
#define ERROR 21
#define ERRCODE_SYNTAX_ERROR 0
#define ERRCODE_PROGRAM_LIMIT_EXCEEDED 0
int fe_errmsg(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
int fe_errposition(int position);
zarvik_noreturn void fe_error_end();
inline int errcode(int sqlstate) { return sqlstate; }
#define errmsg fe_errmsg
#define errmsg_internal fe_errmsg
#define errposition fe_errposition
#define ereport(level, rest)                                                                        \
    do                                                                                              \
    {                                                                                               \
        (void) rest;                                                                                \
        fe_error_end();                                                                             \
    } while (0)

/* Words as the server normalises them, without the truncation (the result lasts one token). */
char *downcase_truncate_identifier(const char *ident, int len, bool warn);
inline void truncate_identifier(char *ident, int len, bool warn) {}
inline bool pg_verifymbstr(const char *mbstr, int len, bool noError) { return true; }
inline int pg_mbstrlen_with_len(const char *s, int len)
{
    int n = 0;

    for (int i = 0; i < len; i++)
        n += (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
    return n;
}

#define zarvik_keyword_lookup(word) (-1)
#define zarvik_keyword_text(index) ""
#define zarvik_keyword_token(index) (-1)

#endif /* ZARVIK_SCAN_FRONTEND_H */
