/*
 * putline.cpp: DBMS_OUTPUT, the per-session output line buffer.
 *
 * Layout of the bytes in use: completed lines, each followed by a NUL terminator, then
 * possibly one line still being built.  A NUL is always kept just past the bytes in use, so
 * the buffer has room for buffer_limit + 2 bytes.  buffer_length counts the terminators.
 */
#include "zarvik.h"

extern "C" {
#include "libpq/libpq.h"
#include "libpq/pqformat.h"
#include "tcop/tcopprot.h"
}

namespace {

constexpr int32 DEFAULT_BUFFER_SIZE = 20000;
constexpr int32 MIN_BUFFER_SIZE = 2000;
constexpr int32 MAX_BUFFER_SIZE = 1000000;

char *line_buffer = nullptr; /* in TopMemoryContext; nullptr while disabled */
int32 buffer_limit = 0;
int32 buffer_length = 0;
int32 read_position = 0;
bool serveroutput_on = false;

/* Enable with a size: allocate, grow (possibly lowering the limit) or leave as it is. */
void enable_buffer(int32 size)
{
    if (line_buffer == nullptr)
    {
        line_buffer = static_cast<char *>(MemoryContextAlloc(TopMemoryContext, size + 2));
        line_buffer[0] = '\0';
        buffer_length = 0;
        read_position = 0;
        buffer_limit = size;
    }
    else if (size > buffer_length)
    {
        line_buffer = static_cast<char *>(repalloc(line_buffer, size + 2));
        buffer_limit = size;
    }
}

void add_str(const char *bytes, int32 n)
{
    /* The first write after a read discards whatever was left unread. */
    if (read_position > 0)
    {
        buffer_length = 0;
        read_position = 0;
        line_buffer[0] = '\0';
    }

    if (static_cast<int64>(buffer_length) + n > buffer_limit)
        ereport(ERROR,
                (errcode(ERRCODE_INSUFFICIENT_RESOURCES),
                 errmsg("buffer overflow"),
                 errdetail("Buffer overflow, limit of %d bytes", buffer_limit),
                 errhint("Increase buffer size in dbms_output.enable() next time")));

    memcpy(line_buffer + buffer_length, bytes, n);
    buffer_length += n;
    line_buffer[buffer_length] = '\0';
}

/*
 * Sends every buffered line to the client as one raw notice message carrying only the message
 * field: no severity, no SQLSTATE, so client_min_messages does not filter it.
 */
void send_buffer()
{
    if (buffer_length <= 0)
        return;

    buffer_length--; /* the last line's terminator */
    for (int32 i = 0; i < buffer_length; i++)
        if (line_buffer[i] == '\0')
            line_buffer[i] = '\n';
    if (line_buffer[buffer_length] != '\0')
        ereport(ERROR,
                (errcode(ERRCODE_INTERNAL_ERROR),
                 errmsg("internal error"),
                 errdetail("Wrong message format detected")));

    if (whereToSendOutput == DestRemote)
    {
        StringInfoData msgbuf;

        pq_beginmessage(&msgbuf, 'N');
        pq_sendbyte(&msgbuf, PG_DIAG_MESSAGE_PRIMARY);
        pq_sendstring(&msgbuf, line_buffer);
        pq_sendbyte(&msgbuf, '\0');
        pq_endmessage(&msgbuf);
        pq_flush();
    }

    buffer_length = 0;
}

/* Completes a line: the NUL terminator, then the client notice when server output is on. */
void end_line()
{
    const char terminator = '\0';

    add_str(&terminator, 1);
    if (serveroutput_on)
        send_buffer();
}

/* The next line to read (a line still being built counts too), or nullptr. */
text *next_line()
{
    if (read_position >= buffer_length)
        return nullptr;

    const char *line = line_buffer + read_position;
    int32 len = static_cast<int32>(strlen(line));

    read_position += len + 1;
    return cstring_to_text_with_len(line, len);
}

TupleDesc row_result_type(FunctionCallInfo fcinfo)
{
    TupleDesc tupdesc;

    if (get_call_result_type(fcinfo, nullptr, &tupdesc) != TYPEFUNC_COMPOSITE)
        elog(ERROR, "return type must be a row type");
    return BlessTupleDesc(tupdesc);
}

Datum make_row(TupleDesc tupdesc, Datum first, bool first_null, int32 second)
{
    Datum values[2] = {first, Int32GetDatum(second)};
    bool nulls[2] = {first_null, false};

    return HeapTupleGetDatum(heap_form_tuple(tupdesc, values, nulls));
}

} // namespace

ZARVIK_FUNCTION(dbms_output_enable_default)
{
    enable_buffer(DEFAULT_BUFFER_SIZE);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_output_enable)
{
    int32 size = MAX_BUFFER_SIZE;

    if (!PG_ARGISNULL(0))
    {
        size = PG_GETARG_INT32(0);
        if (size > MAX_BUFFER_SIZE)
        {
            size = MAX_BUFFER_SIZE;
            elog(WARNING, "Limit decreased to %d bytes.", size);
        }
        else if (size < MIN_BUFFER_SIZE)
        {
            size = MIN_BUFFER_SIZE;
            elog(WARNING, "Limit increased to %d bytes.", size);
        }
    }
    enable_buffer(size);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_output_disable)
{
    if (line_buffer)
        pfree(line_buffer);
    line_buffer = nullptr;
    buffer_limit = 0;
    buffer_length = 0;
    read_position = 0;
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_output_serveroutput)
{
    serveroutput_on = PG_GETARG_BOOL(0);
    if (serveroutput_on && line_buffer == nullptr)
        enable_buffer(DEFAULT_BUFFER_SIZE);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_output_put)
{
    if (line_buffer)
    {
        text *str = PG_GETARG_TEXT_PP(0);

        add_str(VARDATA_ANY(str), VARSIZE_ANY_EXHDR(str));
    }
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_output_put_line)
{
    if (line_buffer)
    {
        text *str = PG_GETARG_TEXT_PP(0);

        add_str(VARDATA_ANY(str), VARSIZE_ANY_EXHDR(str));
        end_line();
    }
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_output_new_line)
{
    if (line_buffer)
        end_line();
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_output_get_line)
{
    TupleDesc tupdesc = row_result_type(fcinfo);
    text *line = next_line();

    if (line)
        PG_RETURN_DATUM(make_row(tupdesc, PointerGetDatum(line), false, 0));
    PG_RETURN_DATUM(make_row(tupdesc, (Datum) 0, true, 1));
}

ZARVIK_FUNCTION(dbms_output_get_lines)
{
    TupleDesc tupdesc = row_result_type(fcinfo);
    int32 max_lines = PG_GETARG_INT32(0);
    ArrayBuildState *astate = nullptr;
    int32 count = 0;

    for (; count < max_lines; count++)
    {
        text *line = next_line();

        if (line == nullptr)
            break;
        astate = accumArrayResult(astate, PointerGetDatum(line), false, TEXTOID,
                                  CurrentMemoryContext);
    }

    Datum lines = astate ? makeArrayResult(astate, CurrentMemoryContext)
                         : PointerGetDatum(construct_empty_array(TEXTOID));
    PG_RETURN_DATUM(make_row(tupdesc, lines, false, count));
}
