/*
 * utility.cpp: DBMS_UTILITY: the call stack and the handled error as text, timers, name lists,
 * the server version and a stable string hash.
 *
 * The call stack is read from the server's error-context stack.  PL/pgSQL frames are described
 * from PL/pgSQL's own execution state (callstack.h), so that neither the language of the
 * server's messages nor their wording matters; every other entry (SQL statements, SQL
 * functions) adds one anonymous frame per line it writes into a pending error report that is
 * opened for the purpose, copied and then thrown away unraised.
 */
#include "zarvik.h"
#include "callstack.h"

#include <ctime>
#include <sys/resource.h>

extern "C" {
#include "catalog/namespace.h"
#include "utils/elog.h"
}

namespace {

constexpr const char ANONYMOUS_OBJECT[] = "anonymous object";

constexpr const char LAYOUT_O_HEADER[] = "----- PL/pgSQL Call Stack -----\n"
                                         "  object     line  object\n"
                                         "  handle   number  name\n";

struct Frame
{
    Oid oid;          /* 0 when the frame is no named function */
    const char *line; /* line number text, possibly empty */
    const char *name; /* signature, or "anonymous object" */
};

/* A line of the captured context that stands for the next PL/pgSQL frame. */
constexpr const char PLPGSQL_MARK[] = "\x01";

/*
 * The frames of the current position, innermost first; sets *count.  PL/pgSQL frames come from
 * their execution state; every other error-context callback writes its lines into a pending
 * report, one anonymous frame each.  No error is left pending and the error memory context is
 * reset.  An empty context line ends the stack.
 */
Frame *capture_frames(int *count)
{
    callstack_prepare();

    MemoryContext caller_context = CurrentMemoryContext;
    int allocated = 16;
    int nplpgsql = 0;
    auto *plpgsql = static_cast<callstack_frame *>(palloc(sizeof(callstack_frame) * allocated));

    zarvik_open_pending_report();
    /* The callbacks allocate in the error context themselves; our own work stays in ours. */
    MemoryContextSwitchTo(caller_context);

    for (ErrorContextCallback *entry = error_context_stack; entry != nullptr; entry = entry->previous)
    {
        callstack_frame frame;
        if (callstack_is_own_entry(entry))
            continue;
        if (!callstack_frame_of(entry, &frame))
        {
            entry->callback(entry->arg);
            continue;
        }
        if (nplpgsql == allocated)
        {
            allocated *= 2;
            plpgsql = static_cast<callstack_frame *>(
                repalloc(plpgsql, sizeof(callstack_frame) * allocated));
        }
        frame.signature = pstrdup(frame.signature);
        plpgsql[nplpgsql++] = frame;
        errcontext("%s", PLPGSQL_MARK);
    }

    ErrorData *report = CopyErrorData();
    FlushErrorState();

    char *raw = report->context;
    int lines = 1;
    for (const char *p = raw; p != nullptr && *p != '\0'; p++)
        lines += *p == '\n';
    auto *frames = static_cast<Frame *>(palloc(sizeof(Frame) * (lines + 1)));
    int n = 0;
    int next_plpgsql = 0;
    for (char *line = raw; line != nullptr && *line != '\0' && *line != '\n';)
    {
        char *newline = strchr(line, '\n');
        if (newline != nullptr)
            *newline = '\0';
        Frame f = {InvalidOid, "", ANONYMOUS_OBJECT};
        if (strcmp(line, PLPGSQL_MARK) == 0 && next_plpgsql < nplpgsql)
        {
            const callstack_frame &p = plpgsql[next_plpgsql++];
            if (OidIsValid(p.fn_oid))
            {
                f.oid = p.fn_oid;
                f.name = p.signature;
            }
            if (p.lineno > 0)
                f.line = psprintf("%d", p.lineno);
        }
        frames[n++] = f;
        line = newline != nullptr ? newline + 1 : nullptr;
    }
    *count = n;
    return frames;
}

void append_frame(StringInfo buf, char layout, const Frame &frame)
{
    switch (layout)
    {
    case 'o':
        appendStringInfo(buf, "%8x    %5s  function %s", frame.oid, frame.line, frame.name);
        break;
    case 'p':
        appendStringInfo(buf, "%8d    %5s  function %s", static_cast<int>(frame.oid), frame.line, frame.name);
        break;
    default:
        appendStringInfo(buf, "%d,%s,%s", static_cast<int>(frame.oid), frame.line, frame.name);
        break;
    }
}

/* The call stack in layout o, p or s, as a NUL-terminated string. */
char *dbms_utility_format_call_stack(char layout)
{
    int count = 0;
    Frame *frames = capture_frames(&count);
    StringInfoData buf;

    initStringInfo(&buf);
    if (layout == 'o')
        appendStringInfoString(&buf, LAYOUT_O_HEADER);
    for (int i = 0; i < count; i++)
    {
        if (i > 0)
            appendStringInfoChar(&buf, '\n');
        append_frame(&buf, layout, frames[i]);
    }
    return buf.data;
}

} // namespace

ZARVIK_FUNCTION(dbms_utility_format_call_stack0)
{
    PG_RETURN_TEXT_P(cstring_to_text(dbms_utility_format_call_stack('o')));
}

ZARVIK_FUNCTION(dbms_utility_format_call_stack1)
{
    text *layout = PG_GETARG_TEXT_PP(0);
    const char *bytes = VARDATA_ANY(layout);

    if (VARSIZE_ANY_EXHDR(layout) != 1 || bytes[0] == '\0' || strchr("ops", bytes[0]) == nullptr)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid parameter"),
                        errdetail("Allowed only chars [ops].")));
    PG_RETURN_TEXT_P(cstring_to_text(dbms_utility_format_call_stack(bytes[0])));
}

/* ---- The handled error ---- */

namespace {

constexpr const char APPLICATION_ERROR_DETAIL[] = "application error ";

/*
 * The Oracle error number of an error raised by raise_application_error (its detail names the
 * number); 0 for any other error.
 */
int application_error_number(const ErrorData *error)
{
    if (error->sqlerrcode != ERRCODE_RAISE_EXCEPTION || error->detail == nullptr ||
        strncmp(error->detail, APPLICATION_ERROR_DETAIL, sizeof(APPLICATION_ERROR_DETAIL) - 1) != 0)
        return 0;
    const char *digits = error->detail + sizeof(APPLICATION_ERROR_DETAIL) - 1;
    char *end = nullptr;
    long number = strtol(digits, &end, 10);
    if (end == digits || *end != '\0' || number < -20999 || number > -20000)
        return 0;
    return static_cast<int>(number);
}

/* "SCHEMA.NAME" of a function; its OID when it no longer exists. */
char *function_display_name(Oid fn_oid)
{
    char *name = get_func_name(fn_oid);
    if (name == nullptr)
        return psprintf("%u", fn_oid);
    char *schema = get_namespace_name(get_func_namespace(fn_oid));
    return psprintf("%s.%s", schema != nullptr ? schema : "", name);
}

} // namespace

ZARVIK_FUNCTION(dbms_utility_format_error_stack)
{
    ErrorData *error = callstack_handled_error();
    if (error == nullptr)
        PG_RETURN_NULL();

    const char *message = error->message != nullptr ? error->message : "";
    int number = application_error_number(error);
    char *stack = number != 0 ? psprintf("ORA-%05d: %s\n", -number, message)
                              : psprintf("%s: %s\n", unpack_sql_state(error->sqlerrcode), message);
    PG_RETURN_TEXT_P(cstring_to_text(stack));
}

ZARVIK_FUNCTION(dbms_utility_format_error_backtrace)
{
    int count = 0;
    callstack_frame *frames = callstack_error_frames(&count);
    if (frames == nullptr)
        PG_RETURN_NULL();

    StringInfoData buf;
    initStringInfo(&buf);
    for (int i = 0; i < count; i++)
    {
        appendStringInfoString(&buf, "ORA-06512: at ");
        if (OidIsValid(frames[i].fn_oid))
            appendStringInfo(&buf, "\"%s\", ", function_display_name(frames[i].fn_oid));
        appendStringInfo(&buf, "line %d\n", frames[i].lineno);
    }
    PG_RETURN_TEXT_P(cstring_to_text(buf.data));
}

/* ---- Timers ---- */

/* Hundredths of a second on a clock that only moves forward; its origin means nothing. */
ZARVIK_FUNCTION(dbms_utility_get_time)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    PG_RETURN_INT64(static_cast<int64>(now.tv_sec) * 100 + now.tv_nsec / 10000000);
}

/* Hundredths of a second of processor time (user and system) this server process used. */
ZARVIK_FUNCTION(dbms_utility_get_cpu_time)
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    int64 micros = (static_cast<int64>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000 +
                   usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    PG_RETURN_INT64(micros / 10000);
}

/* ---- Name lists ---- */

namespace {

/* At most this many bytes of the list are quoted in an error (cut at a character). */
constexpr int QUOTED_LIST_BYTES = 40;

[[noreturn]] void raise_invalid_list(const char *near)
{
    int length = strlen(near);
    int shown = length <= QUOTED_LIST_BYTES ? length : pg_mbcliplen(near, length, QUOTED_LIST_BYTES);
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid parameter"),
                    errdetail("The comma-separated list is invalid near \"%.*s%s\".", shown, near,
                              shown < length ? "..." : ""),
                    errhint("Each entry is a name, a.b or a.b.c, optionally @dblink; a name is "
                            "an identifier or a double-quoted name.")));
}

/* Letters: ASCII ones and every byte of a non-ASCII character, as the server's scanner has it. */
bool is_name_start(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IS_HIGHBIT_SET(c);
}

bool is_name_char(char c)
{
    return is_name_start(c) || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
}

/* One identifier at p: unquoted or double-quoted; nullptr when there is none. */
const char *scan_identifier(const char *p)
{
    if (*p == '"')
    {
        const char *close = strchr(p + 1, '"');
        if (close == nullptr || close == p + 1)
            return nullptr;
        return close + 1;
    }
    if (!is_name_start(*p))
        return nullptr;
    while (is_name_char(*p))
        p++;
    return p;
}

const char *skip_blanks(const char *p)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        p++;
    return p;
}

/* One list entry at p: blanks, a.b.c@link, blanks; returns its end, nullptr when invalid. */
const char *scan_entry(const char *p)
{
    p = skip_blanks(p);
    for (int part = 0;; part++)
    {
        p = part < 3 ? scan_identifier(p) : nullptr;
        if (p == nullptr)
            return nullptr;
        if (*p != '.')
            break;
        p++;
    }
    if (*p == '@')
    {
        /* A database link: a name of one or more dotted parts. */
        do
        {
            p = scan_identifier(p + 1);
            if (p == nullptr)
                return nullptr;
        } while (*p == '.');
    }
    return skip_blanks(p);
}

} // namespace

/*
 * The entries of a comma-separated list of names, each cut from the list as it stands (blanks
 * kept), with their number.  Commas inside double quotes do not separate.
 */
ZARVIK_FUNCTION(dbms_utility_comma_to_table)
{
    char *list = text_to_cstring(PG_GETARG_TEXT_PP(0));
    ArrayBuildState *entries = nullptr;
    int count = 0;

    for (const char *p = list;;)
    {
        CHECK_FOR_INTERRUPTS();
        const char *end = scan_entry(p);
        if (end == nullptr || (*end != ',' && *end != '\0'))
            raise_invalid_list(p);
        entries = accumArrayResult(entries, PointerGetDatum(cstring_to_text_with_len(p, end - p)),
                                   false, TEXTOID, CurrentMemoryContext);
        count++;
        if (*end == '\0')
            break;
        p = end + 1;
    }

    TupleDesc desc;
    if (get_call_result_type(fcinfo, nullptr, &desc) != TYPEFUNC_COMPOSITE)
        elog(ERROR, "return type must be a row type");
    Datum values[2] = {Int32GetDatum(count), makeArrayResult(entries, CurrentMemoryContext)};
    bool nulls[2] = {false, false};
    PG_RETURN_DATUM(HeapTupleGetDatum(heap_form_tuple(BlessTupleDesc(desc), values, nulls)));
}

/* The entries of a one-dimensional array up to its first NULL, joined by commas. */
ZARVIK_FUNCTION(dbms_utility_table_to_comma)
{
    ArrayType *tab = PG_GETARG_ARRAYTYPE_P(0);
    if (ARR_NDIM(tab) > 1)
        ereport(ERROR, (errcode(ERRCODE_ARRAY_SUBSCRIPT_ERROR), errmsg("invalid parameter"),
                        errdetail("The table of names must have one dimension.")));

    Datum *elements;
    bool *element_nulls;
    int n;
    deconstruct_array(tab, TEXTOID, -1, false, TYPALIGN_INT, &elements, &element_nulls, &n);

    StringInfoData list;
    initStringInfo(&list);
    int count = 0;
    while (count < n && !element_nulls[count])
    {
        if (count > 0)
            appendStringInfoChar(&list, ',');
        text *entry = DatumGetTextPP(elements[count]);
        appendBinaryStringInfo(&list, VARDATA_ANY(entry), VARSIZE_ANY_EXHDR(entry));
        count++;
    }

    TupleDesc desc;
    if (get_call_result_type(fcinfo, nullptr, &desc) != TYPEFUNC_COMPOSITE)
        elog(ERROR, "return type must be a row type");
    Datum values[2] = {Int32GetDatum(count), PointerGetDatum(cstring_to_text(list.data))};
    bool nulls[2] = {false, count == 0};
    PG_RETURN_DATUM(HeapTupleGetDatum(heap_form_tuple(BlessTupleDesc(desc), values, nulls)));
}

/* ---- Version and hash ---- */

/* The running server's version (major.minor), and its major as the compatibility level. */
ZARVIK_FUNCTION(dbms_utility_db_version)
{
    int version_num = atoi(GetConfigOption("server_version_num", false, false));

    TupleDesc desc;
    if (get_call_result_type(fcinfo, nullptr, &desc) != TYPEFUNC_COMPOSITE)
        elog(ERROR, "return type must be a row type");
    Datum values[2] = {
        PointerGetDatum(cstring_to_text(psprintf("%d.%d", version_num / 10000, version_num % 10000))),
        PointerGetDatum(cstring_to_text(psprintf("%d", version_num / 10000)))};
    bool nulls[2] = {false, false};
    PG_RETURN_DATUM(HeapTupleGetDatum(heap_form_tuple(BlessTupleDesc(desc), values, nulls)));
}

/*
 * A hash of the name's bytes in [base, base + hash_size - 1].  The hash (FNV-1a, 32 bits) is
 * fixed by this module, so it is the same in every session, server and platform.
 */
ZARVIK_FUNCTION(dbms_utility_get_hash_value)
{
    text *name = PG_GETARG_TEXT_PP(0);
    int32 base = PG_GETARG_INT32(1);
    int32 hash_size = PG_GETARG_INT32(2);

    if (hash_size < 1)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid parameter"),
                        errdetail("The hash size must be at least 1, not %d.", hash_size)));
    if (static_cast<int64>(base) + hash_size - 1 > PG_INT32_MAX)
        ereport(ERROR, (errcode(ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE), errmsg("integer out of range"),
                        errdetail("base + hash_size - 1 exceeds %d.", PG_INT32_MAX)));

    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(VARDATA_ANY(name));
    uint32 h = 2166136261u;
    for (int i = 0, n = VARSIZE_ANY_EXHDR(name); i < n; i++)
        h = (h ^ bytes[i]) * 16777619u;
    PG_RETURN_INT32(static_cast<int32>(base + static_cast<int64>(h % static_cast<uint32>(hash_size))));
}
