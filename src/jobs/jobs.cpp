/*
 * jobs.cpp: the functions of DBMS_JOB and DBMS_SCHEDULER that SQL calls.
 *
 * The packages themselves are PL/pgSQL (sql/jobs.sql); what they need from C is here: the
 * calendaring syntax on timestamptz values in a job's time zone, the evaluation of a DBMS_JOB
 * interval over sysdate, the settings a job keeps from its submitter, the run of a job's code
 * (in a worker or in the caller's session, always as the job's owner), and the shared state's
 * view of the running jobs for the views and stop_job.
 */
#include "jobs/jobs.h"
#include "jobs/calendar.h"

extern "C" {
#include "access/xact.h"
#include "catalog/namespace.h"
#include "catalog/pg_authid.h"
#include "executor/spi.h"
#include "utils/acl.h"
#include "utils/regproc.h"
#include "utils/snapmgr.h"
#include "utils/syscache.h"
#include "utils/timestamp.h"
#include "tcop/pquery.h"
#include "tcop/tcopprot.h"
#include "utils/tuplestore.h"
#include <signal.h>
}

namespace {

using zarvik_calendar::LocalSeconds;

/* Seconds from 1970-01-01 to the server's epoch 2000-01-01. */
constexpr int64 UNIX_TO_PG_SECONDS = 946684800;

void refuse_calendar(const char *expr, const zarvik_calendar::ParseError &error)
{
    ereport(ERROR,
            (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
             errmsg("invalid calendaring expression: %s%s%s", error.element,
                    error.element[0] ? " " : "", error.message),
             errdetail("The expression is \"%s\".", expr),
             errhint("A calendaring expression is FREQ=YEARLY|MONTHLY|WEEKLY|DAILY|HOURLY|MINUTELY|"
                     "SECONDLY followed by INTERVAL, BYMONTH, BYWEEKNO, BYYEARDAY, BYMONTHDAY, "
                     "BYDAY, BYHOUR, BYMINUTE, BYSECOND and BYSETPOS elements, separated by \";\".")));
}

void parse_calendar(text *expr, zarvik_calendar::Rule *rule)
{
    char *s = text_to_cstring(expr);
    zarvik_calendar::ParseError error;
    if (!zarvik_calendar::parse_rule(s, strlen(s), rule, &error))
        refuse_calendar(s, error);
}

/* The wall-clock time of t in zone, in seconds (fractions dropped). */
LocalSeconds to_local(TimestampTz t, text *zone)
{
    if (TIMESTAMP_NOT_FINITE(t))
        ereport(ERROR, (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE),
                        errmsg("a calendaring expression needs finite dates")));
    Timestamp local = DatumGetTimestamp(
        DirectFunctionCall2(timestamptz_zone, PointerGetDatum(zone), TimestampTzGetDatum(t)));
    int64 secs = local / USECS_PER_SEC - (local % USECS_PER_SEC < 0 ? 1 : 0);
    return secs + UNIX_TO_PG_SECONDS;
}

TimestampTz from_local(LocalSeconds s, text *zone)
{
    Timestamp local = (s - UNIX_TO_PG_SECONDS) * USECS_PER_SEC;
    return DatumGetTimestampTz(
        DirectFunctionCall2(timestamp_zone, PointerGetDatum(zone), TimestampGetDatum(local)));
}

/* The first date of the rule after after (and not before start), in zone; false when none. */
bool calendar_next(text *expr, text *zone, TimestampTz start, TimestampTz after, TimestampTz *result)
{
    zarvik_calendar::Rule *rule =
        static_cast<zarvik_calendar::Rule *>(palloc(sizeof(zarvik_calendar::Rule)));
    parse_calendar(expr, rule);
    LocalSeconds ls = to_local(start, zone), la = to_local(after, zone);
    int64 min_local = zarvik_calendar::days_from_civil(zarvik_calendar::MIN_YEAR, 1, 1) * 86400;
    if (ls < min_local)
        ereport(ERROR, (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE),
                        errmsg("start date of a calendaring expression before year 1")));
    LocalSeconds next;
    if (!zarvik_calendar::next_date(*rule, ls, la, &next))
        return false;
    *result = from_local(next, zone);
    /* a date repeated by a change back from daylight-saving time counts once */
    if (*result <= after)
    {
        if (!zarvik_calendar::next_date(*rule, ls, next, &next))
            return false;
        *result = from_local(next, zone);
    }
    return true;
}

text *session_zone()
{
    return cstring_to_text(GetConfigOption("TimeZone", false, false));
}

/* ---- Settings a job keeps ---- */

/* What a job's run takes from its submitter's session (those this server knows). */
constexpr const char *KEPT_SETTINGS[] = {
    "search_path", "TimeZone", "DateStyle", "IntervalStyle", "lc_monetary", "lc_numeric",
    "lc_time", "extra_float_digits", "bytea_output", "zarvik.timezone", "zarvik.nls_date_format",
    "zarvik.nls_timestamp_format", "zarvik.nls_timestamp_tz_format", "zarvik.nls_date_language",
    "zarvik.nls_numeric_characters", "zarvik.nls_currency", "zarvik.nls_iso_currency",
    "zarvik.varchar2_null_safe_concat",
};

void apply_settings(ArrayType *settings, GucAction action)
{
    Datum *items;
    bool *nulls;
    int n;
    deconstruct_array(settings, TEXTOID, -1, false, TYPALIGN_INT, &items, &nulls, &n);
    GucContext context = superuser() ? PGC_SUSET : PGC_USERSET;
    for (int i = 0; i + 1 < n; i += 2)
    {
        if (nulls[i] || nulls[i + 1])
            continue;
        char *name = TextDatumGetCString(items[i]);
        /*
         * Only the settings a job keeps (the row is the owner's to change, so nothing else is
         * taken from it), and not those this server or this version of the module lacks.
         */
        bool kept = false;
        for (const char *k : KEPT_SETTINGS)
            kept = kept || pg_strcasecmp(k, name) == 0;
        if (!kept || GetConfigOption(name, true, false) == nullptr)
            continue;
        (void) set_config_option(name, TextDatumGetCString(items[i + 1]), context,
                                 PGC_S_SESSION, action, true, 0, false);
    }
}

/* ---- A job's code as a DO block ---- */

/*
 * Oracle runs a job's code as an anonymous PL/SQL block, where a bare call "purge_old;" or
 * "pkg.step(1);" is a statement.  PL/pgSQL needs PERFORM (functions) or CALL (procedures)
 * there, so every statement that is nothing but a (qualified) name with an optional argument
 * list gets the word it needs.  The scan knows strings, quoted identifiers, dollar quotes and
 * comments, so text inside them is never taken for a statement.
 */
struct Scan {
    const char *s;
    int len;
    int pos;
};

bool ident_start(char c)
{
    return isalpha(static_cast<unsigned char>(c)) || c == '_' || (static_cast<unsigned char>(c) & 0x80);
}

bool ident_char(char c)
{
    return ident_start(c) || isdigit(static_cast<unsigned char>(c)) || c == '$';
}

/* Skips blanks and comments. */
void skip_blank(Scan *sc)
{
    while (sc->pos < sc->len)
    {
        char c = sc->s[sc->pos];
        if (isspace(static_cast<unsigned char>(c)))
            sc->pos++;
        else if (c == '-' && sc->pos + 1 < sc->len && sc->s[sc->pos + 1] == '-')
        {
            while (sc->pos < sc->len && sc->s[sc->pos] != '\n')
                sc->pos++;
        }
        else if (c == '/' && sc->pos + 1 < sc->len && sc->s[sc->pos + 1] == '*')
        {
            int depth = 0;
            while (sc->pos < sc->len)
            {
                if (sc->s[sc->pos] == '/' && sc->pos + 1 < sc->len && sc->s[sc->pos + 1] == '*')
                {
                    depth++;
                    sc->pos += 2;
                }
                else if (sc->s[sc->pos] == '*' && sc->pos + 1 < sc->len && sc->s[sc->pos + 1] == '/')
                {
                    sc->pos += 2;
                    if (--depth == 0)
                        break;
                }
                else
                    sc->pos++;
            }
        }
        else
            break;
    }
}

enum class Tok { END, WORD, QUOTED_IDENT, STRING, OTHER };

/* The next token from sc->pos (after blanks); *start and sc->pos delimit it. */
Tok next_token(Scan *sc, int *start)
{
    skip_blank(sc);
    *start = sc->pos;
    if (sc->pos >= sc->len)
        return Tok::END;
    const char *s = sc->s;
    char c = s[sc->pos];
    if ((c == 'E' || c == 'e') && sc->pos + 1 < sc->len && s[sc->pos + 1] == '\'')
    {
        sc->pos += 2;
        while (sc->pos < sc->len && s[sc->pos] != '\'')
            sc->pos += s[sc->pos] == '\\' ? 2 : 1;
        sc->pos++;
        return Tok::STRING;
    }
    if (ident_start(c))
    {
        while (sc->pos < sc->len && ident_char(s[sc->pos]))
            sc->pos++;
        return Tok::WORD;
    }
    if (c == '\'' || c == '"')
    {
        sc->pos++;
        for (;;)
        {
            while (sc->pos < sc->len && s[sc->pos] != c)
                sc->pos++;
            sc->pos++;
            if (sc->pos < sc->len && s[sc->pos] == c)
                sc->pos++; /* doubled quote */
            else
                break;
        }
        return c == '"' ? Tok::QUOTED_IDENT : Tok::STRING;
    }
    if (c == '$')
    {
        int e = sc->pos + 1;
        while (e < sc->len && (ident_char(s[e]) && s[e] != '$'))
            e++;
        if (e < sc->len && s[e] == '$')
        {
            int tag_len = e - sc->pos + 1;
            const char *tag = s + sc->pos;
            int p = e + 1;
            while (p + tag_len <= sc->len && strncmp(s + p, tag, tag_len) != 0)
                p++;
            sc->pos = p + tag_len <= sc->len ? p + tag_len : sc->len;
            return Tok::STRING;
        }
    }
    sc->pos++;
    return Tok::OTHER;
}

/* Words after which a new statement begins. */
bool opens_statement(const char *w, int n)
{
    static constexpr const char *words[] = {"begin", "then", "else", "loop", "declare"};
    for (const char *k : words)
        if (static_cast<int>(strlen(k)) == n && pg_strncasecmp(w, k, n) == 0)
            return true;
    return false;
}

/* Words that begin a statement of their own: never a bare call. */
bool statement_word(const char *w, int n)
{
    static constexpr const char *words[] = {
        "abort", "alter", "analyze", "assert", "begin", "call", "case", "checkpoint", "close",
        "cluster", "comment", "commit", "continue", "copy", "create", "deallocate", "declare",
        "delete", "discard", "do", "drop", "else", "elsif", "elseif", "end", "exception",
        "execute", "exit", "explain", "fetch", "for", "foreach", "get", "grant", "if", "import",
        "insert", "listen", "load", "lock", "loop", "merge", "move", "notify", "null", "open",
        "perform", "prepare", "raise", "refresh", "reindex", "release", "reset", "return",
        "revoke", "rollback", "savepoint", "security", "select", "set", "show", "start", "table",
        "truncate", "unlisten", "update", "vacuum", "values", "when", "while", "with"};
    for (const char *k : words)
        if (static_cast<int>(strlen(k)) == n && pg_strncasecmp(w, k, n) == 0)
            return true;
    return false;
}

/* Whether the (qualified) name is a procedure the session can see: then CALL, else PERFORM. */
bool names_procedure(const char *name, int len)
{
    char *copy = pnstrdup(name, len);
    List *names = zarvik_qualified_name_list(copy);
    char *schema = nullptr, *proc = nullptr;
    DeconstructQualifiedName(names, &schema, &proc);
    Oid types[2] = {TEXTOID, TEXTOID};
    Datum values[2] = {CStringGetTextDatum(proc), schema ? CStringGetTextDatum(schema) : 0};
    char nulls[3] = {' ', schema ? ' ' : 'n', '\0'};
    int rc = SPI_execute_with_args(
        "SELECT EXISTS (SELECT FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n "
        "ON n.oid OPERATOR(pg_catalog.=) p.pronamespace "
        "WHERE p.proname OPERATOR(pg_catalog.=) $1 AND p.prokind OPERATOR(pg_catalog.=) 'p' "
        "AND CASE WHEN $2 IS NULL THEN n.nspname OPERATOR(pg_catalog.=) "
        "ANY (pg_catalog.current_schemas(true)) ELSE n.nspname OPERATOR(pg_catalog.=) $2 END)",
        2, types, values, nulls, true, 1);
    bool isnull;
    return rc == SPI_OK_SELECT && SPI_processed == 1 &&
           DatumGetBool(SPI_getbinval(SPI_tuptable->vals[0], SPI_tuptable->tupdesc, 1, &isnull));
}

/*
 * At a statement start: the end of a bare call (name, dots, optional balanced argument list,
 * then ";") or -1.  *name_end is where the name stops.
 */
int bare_call(Scan *sc, int *name_end)
{
    Scan probe = *sc;
    int start;
    Tok t = next_token(&probe, &start);
    if (t == Tok::WORD && statement_word(probe.s + start, probe.pos - start))
        return -1;
    if (t != Tok::WORD && t != Tok::QUOTED_IDENT)
        return -1;
    for (;;)
    {
        *name_end = probe.pos;
        Scan after = probe;
        t = next_token(&after, &start);
        if (t == Tok::OTHER && after.s[start] == '.')
        {
            t = next_token(&after, &start);
            if (t != Tok::WORD && t != Tok::QUOTED_IDENT)
                return -1;
            probe = after;
            continue;
        }
        break;
    }
    t = next_token(&probe, &start);
    if (t == Tok::OTHER && probe.s[start] == '(')
    {
        int depth = 1;
        while (depth > 0)
        {
            t = next_token(&probe, &start);
            if (t == Tok::END)
                return -1;
            if (t == Tok::OTHER && probe.s[start] == '(')
                depth++;
            else if (t == Tok::OTHER && probe.s[start] == ')')
                depth--;
        }
        t = next_token(&probe, &start);
    }
    if (t == Tok::OTHER && probe.s[start] == ';')
        return probe.pos;
    return -1;
}

/* The block body with PERFORM or CALL before each bare call. */
char *complete_calls(const char *body)
{
    Scan sc = {body, static_cast<int>(strlen(body)), 0};
    StringInfoData out;
    initStringInfo(&out);
    int copied = 0;
    bool at_start = true;
    for (;;)
    {
        CHECK_FOR_INTERRUPTS();
        if (at_start)
        {
            int name_end;
            skip_blank(&sc);
            int stmt = sc.pos;
            int end = bare_call(&sc, &name_end);
            if (end > 0)
            {
                appendBinaryStringInfo(&out, body + copied, stmt - copied);
                int name_len = name_end - stmt;
                while (name_len > 0 && isspace(static_cast<unsigned char>(body[stmt + name_len - 1])))
                    name_len--;
                appendStringInfoString(&out, names_procedure(body + stmt, name_len) ? "CALL "
                                                                                     : "PERFORM ");
                appendBinaryStringInfo(&out, body + stmt, end - stmt);
                copied = sc.pos = end;
                continue; /* the next statement starts after the ";" */
            }
        }
        int start;
        Tok t = next_token(&sc, &start);
        if (t == Tok::END)
            break;
        at_start = (t == Tok::OTHER && body[start] == ';') ||
                   (t == Tok::WORD && opens_statement(body + start, sc.pos - start));
    }
    appendStringInfoString(&out, body + copied);
    return out.data;
}

/* A procedure call of a STORED_PROCEDURE job: name(arguments as literals). */
char *procedure_call(const char *name, ArrayType *arguments)
{
    /* the action must be a name and nothing else */
    int name_end;
    StringInfoData probe;
    initStringInfo(&probe);
    appendStringInfo(&probe, "%s;", name);
    Scan ps = {probe.data, probe.len, 0};
    if (bare_call(&ps, &name_end) != probe.len || strchr(name, '(') != nullptr)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                        errmsg("job_action \"%s\" is not the name of a procedure", name)));
    StringInfoData call;
    initStringInfo(&call);
    appendStringInfo(&call, "%s(", name);
    if (arguments != nullptr)
    {
        Datum *items;
        bool *nulls;
        int n;
        deconstruct_array(arguments, TEXTOID, -1, false, TYPALIGN_INT, &items, &nulls, &n);
        for (int i = 0; i < n; i++)
        {
            if (i > 0)
                appendStringInfoString(&call, ", ");
            appendStringInfoString(&call, nulls[i] ? "NULL" : quote_literal_cstr(TextDatumGetCString(items[i])));
        }
    }
    appendStringInfoString(&call, ");");
    return call.data;
}

/* Code of another role's job runs as that role, and only a superuser may make it run. */
void check_owner(Oid owner, Oid user)
{
    if (owner != user && !superuser())
        ereport(ERROR, (errcode(ERRCODE_INSUFFICIENT_PRIVILEGE),
                        errmsg("permission denied to run the code of a job of another role"),
                        errdetail("Only the job's owner or a superuser may.")));
}

/* The caller's user and settings while code runs as a job's owner with the job's settings. */
struct owner_context
{
    Oid user;
    int sec;
    int nest;
};

/* Becomes the job's owner (null: stays the caller) with its settings (null: none). */
owner_context enter_owner(const Oid *job_owner, ArrayType *settings)
{
    owner_context saved;
    GetUserIdAndSecContext(&saved.user, &saved.sec);
    Oid owner = job_owner != nullptr ? *job_owner : saved.user;
    check_owner(owner, saved.user);
    saved.nest = NewGUCNestLevel();
    if (owner != saved.user)
        SetUserIdAndSecContext(owner, saved.sec | SECURITY_LOCAL_USERID_CHANGE);
    if (settings != nullptr)
        apply_settings(settings, GUC_ACTION_SAVE);
    return saved;
}

void leave_owner(const owner_context &saved)
{
    AtEOXact_GUC(true, saved.nest);
    SetUserIdAndSecContext(saved.user, saved.sec);
}

struct RunContext {
    int64 job;
};

void job_error_context(void *arg)
{
    errcontext("zarvik job %lld", static_cast<long long>(static_cast<RunContext *>(arg)->job));
}

} // namespace

void job_apply_settings(ArrayType *settings)
{
    apply_settings(settings, GUC_ACTION_SET);
}

namespace {

/*
 * Runs sql (one statement) as a client's top-level statement: through a portal of its own,
 * outside any transaction block, so that a DO block may COMMIT and ROLLBACK.  sql and the
 * plans live in context, which outlasts the transactions the statement ends.
 */
void run_top_level(const char *sql, MemoryContext context)
{
    MemoryContext old = MemoryContextSwitchTo(context);
    List *trees = pg_parse_query(sql);
    if (list_length(trees) != 1)
        elog(ERROR, "a job's block must be one statement");
    RawStmt *raw = linitial_node(RawStmt, trees);
    List *queries = zarvik_analyze_and_rewrite(raw, sql);
    List *plans = pg_plan_queries(queries, sql, CURSOR_OPT_PARALLEL_OK, nullptr);
    Portal portal = CreatePortal("", true, true);
    portal->visible = false;
    PortalDefineQuery(portal, nullptr, sql, CMDTAG_DO, plans, nullptr);
    PortalStart(portal, nullptr, 0, InvalidSnapshot);
    DestReceiver *dest = CreateDestReceiver(DestNone);
    QueryCompletion qc;
    InitializeQueryCompletion(&qc);
    (void) zarvik_portal_run(portal, dest, &qc);
    dest->rDestroy(dest);
    PortalDrop(portal, false);
    MemoryContextSwitchTo(old);
}

} // namespace

void job_run_code(int64 job, const char *what, const char *job_type, ArrayType *arguments,
                  MemoryContext top_level)
{
    RunContext rc = {job};
    ErrorContextCallback callback;
    callback.callback = job_error_context;
    callback.arg = &rc;
    callback.previous = error_context_stack;
    error_context_stack = &callback;

    MemoryContext caller = CurrentMemoryContext;
    if (SPI_connect() != SPI_OK_CONNECT)
        elog(ERROR, "SPI_connect failed");
    /* the look-ups of the called names need a snapshot; a worker's caller holds none */
    if (top_level != nullptr)
        PushActiveSnapshot(GetTransactionSnapshot());
    const char *body = strcmp(job_type, "STORED_PROCEDURE") == 0 ? procedure_call(what, arguments)
                                                                 : what;
    char *code = complete_calls(body);
    /* a dollar-quote tag that the code does not contain */
    char tag[32] = "$zarvik_job$";
    for (int i = 1; strstr(code, tag) != nullptr; i++)
        snprintf(tag, sizeof tag, "$zarvik_job_%d$", i);
    MemoryContext spi = MemoryContextSwitchTo(top_level ? top_level : caller);
    StringInfoData block;
    initStringInfo(&block);
    appendStringInfo(&block, "DO %s BEGIN\n%s\nEND %s", tag, code, tag);
    MemoryContextSwitchTo(spi);
    if (top_level != nullptr)
    {
        PopActiveSnapshot();
        SPI_finish();
        run_top_level(block.data, top_level);
    }
    else
    {
        int ret = SPI_execute(block.data, false, 0);
        if (ret != SPI_OK_UTILITY)
            elog(ERROR, "zarvik job %lld: the block did not run (%s)", static_cast<long long>(job),
                 SPI_result_code_string(ret));
        SPI_finish();
    }
    error_context_stack = callback.previous;
}

/* ---- SQL-callable functions ---- */

/* dbms_scheduler.evaluate_calendar_string(calendar_string, start_date, return_date_after) */
ZARVIK_FUNCTION(dbms_scheduler_evaluate_calendar_string)
{
    if (PG_ARGISNULL(0))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED),
                        errmsg("calendar_string must not be NULL")));
    TimestampTz now = GetCurrentTransactionStartTimestamp();
    TimestampTz start = PG_ARGISNULL(1) ? now : PG_GETARG_TIMESTAMPTZ(1);
    TimestampTz after = PG_ARGISNULL(2) ? now : PG_GETARG_TIMESTAMPTZ(2);
    TimestampTz next;
    if (!calendar_next(PG_GETARG_TEXT_PP(0), session_zone(), start, after, &next))
        PG_RETURN_NULL();
    PG_RETURN_TIMESTAMPTZ(next);
}

/* zarvik_internal.job_calendar_next(repeat_interval, time_zone, start_date, after) */
ZARVIK_FUNCTION(zarvik_job_calendar_next)
{
    TimestampTz next;
    if (!calendar_next(PG_GETARG_TEXT_PP(0), PG_GETARG_TEXT_PP(1), PG_GETARG_TIMESTAMPTZ(2),
                       PG_GETARG_TIMESTAMPTZ(3), &next))
        PG_RETURN_NULL();
    PG_RETURN_TIMESTAMPTZ(next);
}

/* zarvik_internal.job_calendar_check(repeat_interval): refuses a bad expression. */
ZARVIK_FUNCTION(zarvik_job_calendar_check)
{
    zarvik_calendar::Rule *rule =
        static_cast<zarvik_calendar::Rule *>(palloc(sizeof(zarvik_calendar::Rule)));
    parse_calendar(PG_GETARG_TEXT_PP(0), rule);
    PG_RETURN_VOID();
}

/* zarvik_internal.job_settings(): the session's settings a job keeps, as name, value pairs. */
ZARVIK_FUNCTION(zarvik_job_settings)
{
    constexpr int n = sizeof KEPT_SETTINGS / sizeof KEPT_SETTINGS[0];
    Datum items[2 * n];
    int k = 0;
    for (const char *name : KEPT_SETTINGS)
    {
        const char *value = GetConfigOption(name, true, false);
        if (value == nullptr)
            continue;
        items[k++] = CStringGetTextDatum(name);
        items[k++] = CStringGetTextDatum(value);
    }
    PG_RETURN_ARRAYTYPE_P(construct_array(items, k, TEXTOID, -1, false, TYPALIGN_INT));
}

/*
 * zarvik_internal.job_eval_interval(expr, settings): the date a DBMS_JOB interval (or a
 * repeat interval written as an expression) gives now, with the job's settings; sysdate and
 * systimestamp are columns there, so that Oracle's "SYSDATE + 1" needs no change.  A date
 * without a zone is one of zarvik.timezone, as sysdate is.
 */
ZARVIK_FUNCTION(zarvik_job_eval_interval)
{
    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();
    char *expr = text_to_cstring(PG_GETARG_TEXT_PP(0));
    Oid owner = PG_ARGISNULL(2) ? InvalidOid : PG_GETARG_OID(2);
    owner_context saved = enter_owner(PG_ARGISNULL(2) ? nullptr : &owner,
                                      PG_ARGISNULL(1) ? nullptr : PG_GETARG_ARRAYTYPE_P(1));
    /* Oracle's date arithmetic (sysdate + 1, trunc(sysdate)) is found after the job's own path. */
    StringInfoData path;
    initStringInfo(&path);
    appendStringInfo(&path, "%s, oracle", GetConfigOption("search_path", false, false));
    (void) set_config_option("search_path", path.data, PGC_USERSET, PGC_S_SESSION, GUC_ACTION_SAVE,
                             true, 0, false);
    if (SPI_connect() != SPI_OK_CONNECT)
        elog(ERROR, "SPI_connect failed");
    StringInfoData q;
    initStringInfo(&q);
    appendStringInfo(&q,
                     "SELECT (%s\n) FROM (SELECT CAST(oracle.sysdate() AS oracle.oradate) AS sysdate, "
                     "pg_catalog.now() AS systimestamp) AS zarvik_now",
                     expr);
    SPIPlanPtr plan = SPI_prepare(q.data, 0, nullptr);
    if (plan == nullptr || list_length(SPI_plan_get_plan_sources(plan)) != 1)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                        errmsg("invalid interval \"%s\"", expr),
                        errdetail("An interval is one SQL expression giving a date.")));
    int rc = SPI_execute_plan(plan, nullptr, nullptr, false, 1);
    if (rc != SPI_OK_SELECT || SPI_processed != 1)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                        errmsg("invalid interval \"%s\"", expr)));
    bool isnull;
    Datum value = SPI_getbinval(SPI_tuptable->vals[0], SPI_tuptable->tupdesc, 1, &isnull);
    Oid type = getBaseType(SPI_gettypeid(SPI_tuptable->tupdesc, 1));
    TimestampTz result = 0;
    if (!isnull)
    {
        char *type_name = format_type_be(type);
        if (type == TIMESTAMPTZOID)
            result = DatumGetTimestampTz(value);
        else if (type == TIMESTAMPOID || type == DATEOID || strcmp(type_name, "oradate") == 0 ||
                 strcmp(type_name, "oracle.oradate") == 0)
        {
            if (type == DATEOID)
                value = DirectFunctionCall1(date_timestamp, value);
            result = DatumGetTimestampTz(DirectFunctionCall2(
                timestamp_zone, CStringGetTextDatum(zarvik_timezone ? zarvik_timezone : "GMT"),
                value));
        }
        else
            ereport(ERROR, (errcode(ERRCODE_DATATYPE_MISMATCH),
                            errmsg("interval \"%s\" gives a value of type %s, not a date", expr,
                                   type_name)));
    }
    SPI_finish();
    leave_owner(saved);
    if (isnull)
        PG_RETURN_NULL();
    PG_RETURN_TIMESTAMPTZ(result);
}

/*
 * zarvik_internal.job_execute(job, what, job_type, arguments, settings, owner): runs a job's
 * code in the caller's session and transaction, as the job's owner with its settings (both
 * undone afterwards).  Only the owner or a superuser may; a superuser's run of another role's
 * job runs as that role, never with the superuser's rights.
 */
ZARVIK_FUNCTION(zarvik_job_execute)
{
    int64 job = PG_GETARG_INT64(0);
    char *what = text_to_cstring(PG_GETARG_TEXT_PP(1));
    char *job_type = text_to_cstring(PG_GETARG_TEXT_PP(2));
    ArrayType *arguments = PG_ARGISNULL(3) ? nullptr : PG_GETARG_ARRAYTYPE_P(3);
    Oid owner = PG_GETARG_OID(5);
    owner_context saved = enter_owner(&owner, PG_ARGISNULL(4) ? nullptr : PG_GETARG_ARRAYTYPE_P(4));
    job_run_code(job, what, job_type, arguments, nullptr);
    leave_owner(saved);
    PG_RETURN_VOID();
}

/* zarvik_internal.job_running(): the jobs of this database running in workers now. */
ZARVIK_FUNCTION(zarvik_job_running)
{
    ReturnSetInfo *rsinfo = reinterpret_cast<ReturnSetInfo *>(fcinfo->resultinfo);
    TupleDesc desc;
    if (get_call_result_type(fcinfo, nullptr, &desc) != TYPEFUNC_COMPOSITE)
        elog(ERROR, "return type must be a row type");
    MemoryContext old = MemoryContextSwitchTo(rsinfo->econtext->ecxt_per_query_memory);
    Tuplestorestate *store = tuplestore_begin_heap(true, false, work_mem);
    rsinfo->returnMode = SFRM_Materialize;
    rsinfo->setResult = store;
    rsinfo->setDesc = desc;
    MemoryContextSwitchTo(old);
    constexpr int MAX_RUNS = 1000;
    JobRun *runs = static_cast<JobRun *>(palloc(sizeof(JobRun) * MAX_RUNS));
    int n = jobs_running(runs, MAX_RUNS);
    for (int i = 0; i < n && i < MAX_RUNS; i++)
    {
        if (runs[i].database != MyDatabaseId)
            continue;
        Datum values[4] = {Int64GetDatum(runs[i].job), Int32GetDatum(runs[i].pid),
                           ObjectIdGetDatum(runs[i].role), TimestampTzGetDatum(runs[i].started)};
        bool nulls[4] = {false, false, false, false};
        tuplestore_putvalues(store, desc, values, nulls);
    }
    return static_cast<Datum>(0);
}

/* zarvik_internal.job_is_running(job): whether a worker runs the job of this database now. */
ZARVIK_FUNCTION(zarvik_job_is_running)
{
    PG_RETURN_BOOL(jobs_find_running(MyDatabaseId, PG_GETARG_INT64(0), nullptr));
}

/*
 * zarvik_internal.job_signal(job, force): cancels (force: terminates) the worker running the
 * job; the pid, or NULL when no worker runs it.  The caller must have the rights of the role
 * the worker runs as, as for pg_cancel_backend.
 */
ZARVIK_FUNCTION(zarvik_job_signal)
{
    JobRun run;
    if (!jobs_find_running(MyDatabaseId, PG_GETARG_INT64(0), &run))
        PG_RETURN_NULL();
    if (!superuser() && !has_privs_of_role(GetUserId(), run.role))
        ereport(ERROR, (errcode(ERRCODE_INSUFFICIENT_PRIVILEGE),
                        errmsg("permission denied to stop job %lld",
                               static_cast<long long>(run.job))));
    if (kill(run.pid, PG_GETARG_BOOL(1) ? SIGTERM : SIGINT) != 0)
        PG_RETURN_NULL();
    PG_RETURN_INT32(run.pid);
}

/* zarvik_internal.job_wait(job, timeout_ms): waits until no worker runs the job; true then. */
ZARVIK_FUNCTION(zarvik_job_wait)
{
    int64 job = PG_GETARG_INT64(0);
    TimestampTz until = TimestampTzPlusMilliseconds(GetCurrentTimestamp(), PG_GETARG_INT32(1));
    uint32 wait_event = zarvik_wait_event("ZarvikJobStop");
    while (jobs_find_running(MyDatabaseId, job, nullptr))
    {
        if (GetCurrentTimestamp() >= until)
            PG_RETURN_BOOL(false);
        (void) WaitLatch(MyLatch, WL_LATCH_SET | WL_TIMEOUT | WL_EXIT_ON_PM_DEATH, 10, wait_event);
        ResetLatch(MyLatch);
        CHECK_FOR_INTERRUPTS();
    }
    PG_RETURN_BOOL(true);
}

/* zarvik_internal.job_engine_active(): whether jobs run by themselves in this server. */
ZARVIK_FUNCTION(zarvik_job_engine_active)
{
    PG_RETURN_BOOL(jobs_engine_active());
}

/* zarvik_internal.job_owner_needs_login(): whether job owners must be able to log in. */
ZARVIK_FUNCTION(zarvik_job_owner_needs_login)
{
    PG_RETURN_BOOL(ZARVIK_JOB_OWNER_NEEDS_LOGIN);
}

/* zarvik_internal.job_current_role(): the current role, as the owner of jobs. */
ZARVIK_FUNCTION(zarvik_job_current_role)
{
    PG_RETURN_OID(GetUserId());
}
