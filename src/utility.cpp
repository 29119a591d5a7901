/*
 * utility.cpp: DBMS_UTILITY.FORMAT_CALL_STACK, the current call stack as text.
 *
 * The module keeps no stack of its own.  It borrows the server's error-context callbacks, the
 * chain through which PL/pgSQL and other components describe what they are executing: the
 * callbacks write into a pending error report that is opened for the purpose, copied and then
 * thrown away unraised.
 */
#include "zarvik.h"

namespace {

constexpr const char PLPGSQL_FRAME[] = "PL/pgSQL function ";
constexpr const char ANONYMOUS_OBJECT[] = "anonymous object";

constexpr const char LAYOUT_O_HEADER[] = "----- PL/pgSQL Call Stack -----\n"
                                         "  object     line  object\n"
                                         "  handle   number  name\n";

/*
 * The context lines the error-context callbacks give for the current position, innermost
 * first, separated by newlines; nullptr when there is no frame.  The text is a private copy in
 * the current memory context; no error is left pending and the error memory context is reset.
 */
char *capture_raw_stack()
{
    MemoryContext caller_context = CurrentMemoryContext;

    zarvik_open_pending_report();
    /* The callbacks allocate in the error context themselves; our own work stays in ours. */
    MemoryContextSwitchTo(caller_context);

    for (ErrorContextCallback *frame = error_context_stack; frame != nullptr; frame = frame->previous)
        frame->callback(frame->arg);

    ErrorData *report = CopyErrorData();
    FlushErrorState();
    return report->context;
}

struct Frame
{
    Oid oid;          /* 0 when the frame is no named function */
    const char *line; /* line number text, possibly empty */
    const char *name; /* signature, or "anonymous object" */
};

/* Describes one context line; the line is a private copy and is cut up in place. */
Frame parse_frame(char *line)
{
    Frame frame = {InvalidOid, "", ANONYMOUS_OBJECT};

    if (strncmp(line, PLPGSQL_FRAME, sizeof(PLPGSQL_FRAME) - 1) != 0)
        return frame;

    char *rest = line + sizeof(PLPGSQL_FRAME) - 1;
    char *quoted = strstr(line, "function \"");
    if (quoted != nullptr)
    {
        /* A name that needs quotes: taken between them, without resolving it. */
        char *name = quoted + strlen("function \"");
        char *close = strchr(name, '"');
        rest = name;
        if (close != nullptr)
        {
            *close = '\0';
            frame.name = name;
            rest = close + 1;
        }
    }
    else
    {
        char *signature = strstr(line, "function ") + strlen("function ");
        char *close = strchr(signature, ')');
        rest = signature;
        if (close != nullptr)
        {
            /* A signature such as f1(integer); the server resolves it or raises its own error. */
            rest = close + 1;
            frame.name = pnstrdup(signature, static_cast<Size>(rest - signature));
            frame.oid = DatumGetObjectId(DirectFunctionCall1(regprocedurein, CStringGetDatum(frame.name)));
        }
    }

    char *number = strstr(rest, "line ");
    if (number != nullptr)
    {
        number += strlen("line ");
        size_t digits = strspn(number, "0123456789");
        number[digits] = '\0';
        frame.line = number;
    }
    return frame;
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
    char *raw = capture_raw_stack();
    StringInfoData buf;

    initStringInfo(&buf);
    if (layout == 'o')
        appendStringInfoString(&buf, LAYOUT_O_HEADER);
    if (raw == nullptr)
        return buf.data;

    /* An empty line ends the stack, as does the end of the text. */
    char *line = raw;
    while (*line != '\0' && *line != '\n')
    {
        char *newline = strchr(line, '\n');
        if (newline != nullptr)
            *newline = '\0';
        append_frame(&buf, layout, parse_frame(line));
        if (newline == nullptr)
            break;
        appendStringInfoChar(&buf, '\n');
        line = newline + 1;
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
