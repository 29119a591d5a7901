/*
 * plvlex.cpp: PLVlex, the token listing of a SQL text (plvlex.tokens).
 *
 * The function returns its rows in one call, into a tuplestore (which spills to disk beyond
 * work_mem): each token is filtered (white space dropped, dotted names joined) and stored as a
 * row as soon as it is scanned.  So the memory a call needs is one copy of the text for the
 * scanner, its longest token and the joined name being collected, whatever the text's length.
 */
#include "token_grammar.h"

extern "C" {
#include "utils/tuplestore.h"
}

#if ZARVIK_HAS_SQL_SCANNER

namespace {

constexpr int NUM_COLUMNS = 6;
/* The separator column carries at most this many bytes of the delimiter. */
constexpr int SEPARATOR_MAX_BYTES = 254;

/* A token held back while a dot and a further identifier may follow it. */
struct held_token
{
    bool present;
    int32 code;
    int32 keycode;
    int32 start_pos;
    const char *mod;  /* one of the scanner's fixed texts, or nullptr */
    StringInfoData text;
};

/* What one listing carries from token to token. */
struct listing
{
    Tuplestorestate *store;
    TupleDesc tupdesc;
    bool skip_spaces;
    bool qualified_names;
    held_token name;   /* an identifier, possibly already joined with further parts */
    bool joined;
    held_token dot;
};

void hold(held_token *held, int code, const scanned_token *token)
{
    held->present = true;
    held->code = code;
    held->keycode = token->keycode;
    held->start_pos = token->start_pos;
    held->mod = token->mod;
    resetStringInfo(&held->text);
    if (token->text != nullptr)
        appendStringInfoString(&held->text, token->text);
}

bool is_quoted_identifier(const char *mod)
{
    return mod != nullptr && strcmp(mod, "dq") == 0;
}

/* A quoted identifier is written back in its double quotes, its text as collected. */
void append_name_part(StringInfo buf, const char *text, const char *mod)
{
    if (is_quoted_identifier(mod))
        appendStringInfo(buf, "\"%s\"", text);
    else
        appendStringInfoString(buf, text);
}

/*
 * Extends the held name by ".part".  The name becomes an identifier of its own, positioned at
 * its first part, without modifier: joining a third part quotes only the new part.
 */
void join_name(listing *l, const scanned_token *part)
{
    held_token *name = &l->name;

    if (!l->joined)
    {
        char *first = pstrdup(name->text.data);

        resetStringInfo(&name->text);
        append_name_part(&name->text, first, name->mod);
        pfree(first);
        name->code = X_IDENT;
        name->keycode = -1;
        name->mod = nullptr;
        l->joined = true;
    }
    appendStringInfoChar(&name->text, '.');
    append_name_part(&name->text, part->text != nullptr ? part->text : "", part->mod);
}

void put_row(listing *l, int code, int32 start_pos, const char *text, int32 keycode,
             const char *separator, const char *mod)
{
    Datum values[NUM_COLUMNS];
    bool nulls[NUM_COLUMNS] = {false, false, false, false, false, false};

    values[0] = Int32GetDatum(start_pos);
    values[1] = CStringGetTextDatum(text != nullptr ? text : "");
    if (keycode == -1)
        nulls[2] = true;
    else
        values[2] = Int32GetDatum(keycode);
    values[3] = CStringGetTextDatum(token_class_name(code));
    if (separator == nullptr)
        nulls[4] = true;
    else
    {
        const int len = static_cast<int>(strlen(separator));

        values[4] = PointerGetDatum(
            cstring_to_text_with_len(separator, pg_mbcliplen(separator, len, SEPARATOR_MAX_BYTES)));
    }
    if (mod == nullptr)
        nulls[5] = true;
    else
        values[5] = CStringGetTextDatum(mod);
    tuplestore_putvalues(l->store, l->tupdesc, values, nulls);
}

void put_held(listing *l, held_token *held)
{
    if (!held->present)
        return;
    put_row(l, held->code, held->start_pos, held->text.data, held->keycode, nullptr, held->mod);
    held->present = false;
}

bool is_dot(int code, const scanned_token *token)
{
    return code == X_OTHERS && token->text != nullptr && token->text[0] == '.';
}

/*
 * One scanned token through the filter.  White space between the parts of a name ends the
 * name, dropped or not; an identifier right after a held name without a dot is emitted as it
 * is.
 */
void take_token(listing *l, int code, const scanned_token *token)
{
    if (l->qualified_names)
    {
        if (code == X_IDENT && l->name.present && l->dot.present)
        {
            join_name(l, token);
            l->dot.present = false;
            return;
        }
        if (is_dot(code, token) && !l->dot.present && l->name.present)
        {
            hold(&l->dot, code, token);
            return;
        }
        if (code == X_IDENT && !l->name.present)
        {
            hold(&l->name, code, token);
            l->joined = false;
            return;
        }
    }

    put_held(l, &l->name);
    put_held(l, &l->dot);
    if (l->skip_spaces && code == X_WHITESPACE)
        return;
    put_row(l, code, token->start_pos, token->text, token->keycode, token->separator, token->mod);
}

TupleDesc listing_tupdesc()
{
    TupleDesc tupdesc = CreateTemplateTupleDesc(NUM_COLUMNS);

    TupleDescInitEntry(tupdesc, 1, "start_pos", INT4OID, -1, 0);
    TupleDescInitEntry(tupdesc, 2, "token", TEXTOID, -1, 0);
    TupleDescInitEntry(tupdesc, 3, "keycode", INT4OID, -1, 0);
    TupleDescInitEntry(tupdesc, 4, "class", TEXTOID, -1, 0);
    TupleDescInitEntry(tupdesc, 5, "separator", TEXTOID, -1, 0);
    TupleDescInitEntry(tupdesc, 6, "mod", TEXTOID, -1, 0);
    return tupdesc;
}

/*
 * Scans the whole text into the store.  The grammar is a list of one or more tokens: a code
 * outside the token codes, or no token at all, is a syntax error.
 */
void list_tokens(text *str, listing *l)
{
    MemoryContext scan_context = AllocSetContextCreate(CurrentMemoryContext, "plvlex scan",
                                                       ALLOCSET_DEFAULT_SIZES);
    MemoryContext row_context = AllocSetContextCreate(scan_context, "plvlex row",
                                                      ALLOCSET_SMALL_SIZES);
    MemoryContext caller_context = MemoryContextSwitchTo(scan_context);
    char *source = text_to_cstring(str);

    token_scan_open(source);
    pfree(source);
    initStringInfo(&l->name.text);
    initStringInfo(&l->dot.text);
    l->name.present = l->dot.present = false;
    l->joined = false;

    int64 taken = 0;

    for (int code; (code = token_list_next(&taken)) != 0;)
    {
        MemoryContextSwitchTo(row_context);
        take_token(l, code, &scan_value);
        MemoryContextSwitchTo(scan_context);
        MemoryContextReset(row_context);
        /* A long text makes many tokens: let a cancel through. */
        CHECK_FOR_INTERRUPTS();
    }

    put_held(l, &l->name);
    put_held(l, &l->dot);
    token_scan_close();
    MemoryContextSwitchTo(caller_context);
    MemoryContextDelete(scan_context);
}

} /* namespace */

#endif /* ZARVIK_HAS_SQL_SCANNER */

ZARVIK_FUNCTION(plvlex_tokens)
{
#if ZARVIK_HAS_SQL_SCANNER
    ReturnSetInfo *rsinfo = reinterpret_cast<ReturnSetInfo *>(fcinfo->resultinfo);

    if (rsinfo == nullptr || !IsA(rsinfo, ReturnSetInfo) ||
        (rsinfo->allowedModes & SFRM_Materialize) == 0)
        ereport(ERROR,
                (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                 errmsg("set-valued function called in context that cannot accept a set")));

    text *str = PG_GETARG_TEXT_PP(0);
    listing l;

    l.skip_spaces = PG_GETARG_BOOL(1);
    l.qualified_names = PG_GETARG_BOOL(2);

    /* The store and its row description outlive this call: they belong to the query. */
    MemoryContext caller_context = MemoryContextSwitchTo(rsinfo->econtext->ecxt_per_query_memory);

    l.tupdesc = listing_tupdesc();
    l.store = tuplestore_begin_heap((rsinfo->allowedModes & SFRM_Materialize_Random) != 0, false,
                                    work_mem);
    MemoryContextSwitchTo(caller_context);

    list_tokens(str, &l);

    rsinfo->returnMode = SFRM_Materialize;
    rsinfo->setResult = l.store;
    rsinfo->setDesc = l.tupdesc;
    return static_cast<Datum>(0);
#else
    ereport(ERROR,
            (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
             errmsg("plvlex.tokens is not available in the built")));
    PG_RETURN_NULL();
#endif
}
