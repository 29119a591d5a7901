/*
 * translate.cpp: oracle.translate_sql and oracle.translate_sql_report, the Oracle SQL
 * translator (translate_core.cpp) over the SQL scanner, in the server.
 */
#include "token_grammar.h"
#include "translate.h"
#include "translate_scan.h"

extern "C" {
#include "utils/tuplestore.h"
}

/* The translator's memory is the call's; a long text may need more than palloc's limit. */
void *tr_alloc(size_t size)
{
    return MemoryContextAllocHuge(CurrentMemoryContext, size);
}

void *tr_realloc(void *ptr, size_t size)
{
    return repalloc_huge(ptr, size);
}

void tr_check_interrupts()
{
    CHECK_FOR_INTERRUPTS();
}

namespace {

#if ZARVIK_HAS_SQL_SCANNER

/* Translates the text argument; the result lives in the current memory context. */
void translate_text(text *sql, tr_result *result)
{
    char *src = text_to_cstring(sql);
    const size_t len = strlen(src);
    tr_token *tokens;
    const int32 ntokens = scan_for_translation(src, len, &tokens);

    translate_tokens(src, len, tokens, ntokens, result);
}

#else

zarvik_noreturn void not_available()
{
    ereport(ERROR,
            (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
             errmsg("the SQL translator is not available in this build"),
             errhint("It needs the key word list of PostgreSQL 12 or later.")));
}

#endif

} /* namespace */

ZARVIK_FUNCTION(ora_translate_sql)
{
#if ZARVIK_HAS_SQL_SCANNER
    MemoryContext work = AllocSetContextCreate(CurrentMemoryContext, "translate_sql",
                                               ALLOCSET_DEFAULT_SIZES);
    MemoryContext caller = MemoryContextSwitchTo(work);
    tr_result result;

    translate_text(PG_GETARG_TEXT_PP(0), &result);
    MemoryContextSwitchTo(caller);

    text *out = cstring_to_text_with_len(result.text, static_cast<int>(result.len));

    MemoryContextDelete(work);
    PG_RETURN_TEXT_P(out);
#else
    not_available();
#endif
}

ZARVIK_FUNCTION(ora_translate_sql_report)
{
#if ZARVIK_HAS_SQL_SCANNER
    ReturnSetInfo *rsinfo = reinterpret_cast<ReturnSetInfo *>(fcinfo->resultinfo);
    TupleDesc tupdesc;

    if (rsinfo == nullptr || !IsA(rsinfo, ReturnSetInfo) ||
        (rsinfo->allowedModes & SFRM_Materialize) == 0)
        ereport(ERROR,
                (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                 errmsg("set-valued function called in context that cannot accept a set")));
    if (get_call_result_type(fcinfo, nullptr, &tupdesc) != TYPEFUNC_COMPOSITE)
        ereport(ERROR,
                (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                 errmsg("function returning record called in context that cannot accept type record")));

    MemoryContext caller = MemoryContextSwitchTo(rsinfo->econtext->ecxt_per_query_memory);
    Tuplestorestate *store = tuplestore_begin_heap(
        (rsinfo->allowedModes & SFRM_Materialize_Random) != 0, false, work_mem);

    tupdesc = CreateTupleDescCopy(tupdesc);
    MemoryContextSwitchTo(caller);

    MemoryContext work = AllocSetContextCreate(CurrentMemoryContext, "translate_sql_report",
                                               ALLOCSET_DEFAULT_SIZES);
    MemoryContextSwitchTo(work);

    text *sql = PG_GETARG_TEXT_PP(0);
    tr_result result;

    translate_text(sql, &result);

    /* Positions count characters from 1, as the server's error positions do. */
    const char *src = VARDATA_ANY(sql);
    int32 byte_pos = 0;
    int32 char_pos = 1;

    for (int32 k = 0; k < result.nnotes; k++)
    {
        const tr_note &n = result.notes[k];
        Datum values[3];
        bool nulls[3] = {false, false, false};

        char_pos += pg_mbstrlen_with_len(src + byte_pos, n.pos - byte_pos);
        byte_pos = n.pos;
        values[0] = Int32GetDatum(char_pos);
        values[1] = CStringGetTextDatum(n.construct);
        values[2] = CStringGetTextDatum(n.action);
        tuplestore_putvalues(store, tupdesc, values, nulls);
    }
    MemoryContextSwitchTo(caller);
    MemoryContextDelete(work);

    rsinfo->returnMode = SFRM_Materialize;
    rsinfo->setResult = store;
    rsinfo->setDesc = tupdesc;
    return static_cast<Datum>(0);
#else
    not_available();
#endif
}
