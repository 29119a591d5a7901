/*
 * plvlex.cpp: PLVlex, the token listing of a SQL text (plvlex.tokens).
 *
 * The whole text is scanned and parsed in the first call; the token list, filtered (white space
 * dropped, dotted names joined) as asked, then lives in the multi-call context and is returned
 * one row per call.
 */
#include "token_grammar.h"

#if ZARVIK_HAS_SQL_SCANNER

namespace {

constexpr int NUM_COLUMNS = 6;
constexpr int NUMBER_BUFFER_SIZE = 16;
constexpr int CLASS_BUFFER_SIZE = 16;
constexpr int TEXT_BUFFER_SIZE = 255;

/* What the set-returning function carries from call to call. */
struct listing_state
{
    token_node **nodes;
    int count;
    int next;
    char *start_pos_buf;
    char *keycode_buf;
    char *class_buf;
    char *separator_buf;
    char *mod_buf;
};

token_node *copy_node(const token_node *src)
{
    token_node *node = static_cast<token_node *>(palloc(sizeof(token_node)));

    *node = *src;
    node->text = src->text != nullptr ? pstrdup(src->text) : nullptr;
    node->separator = src->separator != nullptr ? pstrdup(src->separator) : nullptr;
    return node;
}

bool is_quoted_identifier(const token_node *node)
{
    return node->mod != nullptr && strcmp(node->mod, "dq") == 0;
}

/* A quoted identifier is written back in its double quotes, its text as collected. */
void append_name_part(StringInfo buf, const token_node *node)
{
    const char *text = node->text != nullptr ? node->text : "";

    if (is_quoted_identifier(node))
        appendStringInfo(buf, "\"%s\"", text);
    else
        appendStringInfoString(buf, text);
}

/*
 * Extends the qualified name being collected by ".part".  The name becomes an identifier of its
 * own, positioned at its first part; its text grows in buf (empty until the first join), so a
 * long chain of parts costs linear time.
 */
void join_name(token_node *name, const token_node *part, StringInfo buf)
{
    if (buf->len == 0)
    {
        append_name_part(buf, name);
        name->code = X_IDENT;
        name->keycode = -1;
        name->separator = nullptr;
        name->mod = nullptr;
        name->class_name = token_class_name(X_IDENT);
    }
    appendStringInfoChar(buf, '.');
    append_name_part(buf, part);
    name->text = buf->data;
}

bool is_dot(const token_node *node)
{
    return node->code == X_OTHERS && node->text != nullptr && node->text[0] == '.';
}

/*
 * Keeps the tokens the flags ask for, copied into the current memory context.  A name is held
 * back while a dot and a further identifier may follow it; white space between the parts ends
 * the name, dropped or not.
 */
void filter_tokens(List *tokens, bool skip_spaces, bool qualified_names, listing_state *state)
{
    token_node **out = static_cast<token_node **>(palloc(sizeof(token_node *) * (list_length(tokens) + 1)));
    int count = 0;
    token_node *pending_name = nullptr;
    token_node *pending_dot = nullptr;
    StringInfoData name_buf;
    ListCell *lc;

    initStringInfo(&name_buf);

    foreach (lc, tokens)
    {
        const token_node *node = static_cast<const token_node *>(lfirst(lc));

        if (qualified_names)
        {
            if (node->code == X_IDENT && pending_name != nullptr && pending_dot != nullptr)
            {
                join_name(pending_name, node, &name_buf);
                pending_dot = nullptr;
                continue;
            }
            if (is_dot(node) && pending_dot == nullptr && pending_name != nullptr)
            {
                pending_dot = copy_node(node);
                continue;
            }
            if (node->code == X_IDENT && pending_name == nullptr)
            {
                pending_name = copy_node(node);
                continue;
            }
        }

        if (pending_name != nullptr)
            out[count++] = pending_name;
        if (pending_dot != nullptr)
            out[count++] = pending_dot;
        pending_name = pending_dot = nullptr;
        if (name_buf.len > 0)
            initStringInfo(&name_buf); /* the emitted name keeps the old buffer */

        if (skip_spaces && node->code == X_WHITESPACE)
            continue;
        out[count++] = copy_node(node);
    }
    if (pending_name != nullptr)
        out[count++] = pending_name;
    if (pending_dot != nullptr)
        out[count++] = pending_dot;

    state->nodes = out;
    state->count = count;
    state->next = 0;
}

/* Scans and parses the whole text; the list is allocated in the current memory context. */
List *scan_tokens(text *str)
{
    char *source = text_to_cstring(str);
    List *tokens = NIL;

    token_scan_open(source);
    if (token_list_parse(&tokens) != 0)
        zarvik_sql_yyerror(&tokens, "bogus input");
    token_scan_close();
    return tokens;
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

/* Copies at most size - 1 bytes of whole characters and a terminator. */
void copy_clipped(char *dest, const char *src, int size)
{
    const int len = static_cast<int>(strlen(src));
    const int n = pg_mbcliplen(src, len, size - 1);

    memcpy(dest, src, n);
    dest[n] = '\0';
}

HeapTuple build_row(FuncCallContext *funcctx, listing_state *state, const token_node *node)
{
    char *values[NUM_COLUMNS];

    snprintf(state->start_pos_buf, NUMBER_BUFFER_SIZE, "%d", node->start_pos);
    values[0] = state->start_pos_buf;
    values[1] = node->text != nullptr ? node->text : const_cast<char *>("");
    values[2] = nullptr;
    if (node->keycode != -1)
    {
        snprintf(state->keycode_buf, NUMBER_BUFFER_SIZE, "%d", node->keycode);
        values[2] = state->keycode_buf;
    }
    copy_clipped(state->class_buf, node->class_name, CLASS_BUFFER_SIZE);
    values[3] = state->class_buf;
    values[4] = nullptr;
    if (node->separator != nullptr)
    {
        copy_clipped(state->separator_buf, node->separator, TEXT_BUFFER_SIZE);
        values[4] = state->separator_buf;
    }
    values[5] = nullptr;
    if (node->mod != nullptr)
    {
        copy_clipped(state->mod_buf, node->mod, TEXT_BUFFER_SIZE);
        values[5] = state->mod_buf;
    }
    return BuildTupleFromCStrings(funcctx->attinmeta, values);
}

void start_listing(FunctionCallInfo fcinfo)
{
    text *str = PG_GETARG_TEXT_PP(0);
    const bool skip_spaces = PG_GETARG_BOOL(1);
    const bool qualified_names = PG_GETARG_BOOL(2);

    /* The scan's own allocations go once the list is copied. */
    MemoryContext scan_context = AllocSetContextCreate(CurrentMemoryContext, "plvlex scan",
                                                       ALLOCSET_DEFAULT_SIZES);
    MemoryContext caller_context = MemoryContextSwitchTo(scan_context);
    List *tokens = scan_tokens(str);

    MemoryContextSwitchTo(caller_context);

    FuncCallContext *funcctx = SRF_FIRSTCALL_INIT();
    MemoryContext oldcontext = MemoryContextSwitchTo(funcctx->multi_call_memory_ctx);
    listing_state *state = static_cast<listing_state *>(palloc(sizeof(listing_state)));

    filter_tokens(tokens, skip_spaces, qualified_names, state);
    MemoryContextDelete(scan_context);

    state->start_pos_buf = static_cast<char *>(palloc(NUMBER_BUFFER_SIZE));
    state->keycode_buf = static_cast<char *>(palloc(NUMBER_BUFFER_SIZE));
    state->class_buf = static_cast<char *>(palloc(CLASS_BUFFER_SIZE));
    state->separator_buf = static_cast<char *>(palloc(TEXT_BUFFER_SIZE));
    state->mod_buf = static_cast<char *>(palloc(TEXT_BUFFER_SIZE));

    funcctx->attinmeta = TupleDescGetAttInMetadata(listing_tupdesc());
    funcctx->user_fctx = state;
    MemoryContextSwitchTo(oldcontext);
}

} /* namespace */

#endif /* ZARVIK_HAS_SQL_SCANNER */

ZARVIK_FUNCTION(plvlex_tokens)
{
#if ZARVIK_HAS_SQL_SCANNER
    if (SRF_IS_FIRSTCALL())
        start_listing(fcinfo);

    FuncCallContext *funcctx = SRF_PERCALL_SETUP();
    listing_state *state = static_cast<listing_state *>(funcctx->user_fctx);

    if (state->next < state->count)
    {
        HeapTuple tuple = build_row(funcctx, state, state->nodes[state->next++]);

        SRF_RETURN_NEXT(funcctx, HeapTupleGetDatum(tuple));
    }
    SRF_RETURN_DONE(funcctx);
#else
    ereport(ERROR,
            (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
             errmsg("plvlex.tokens is not available in the built")));
    PG_RETURN_NULL();
#endif
}
