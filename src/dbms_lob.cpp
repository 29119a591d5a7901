/*
 * dbms_lob.cpp: DBMS_LOB for text (a CLOB) and bytea (a BLOB).
 *
 * Offsets and amounts count characters of the database encoding for text and bytes for bytea;
 * both are 1-based.  A LOB is simply its value here: the procedures with IN OUT parameters are
 * SQL procedures that return the new value, which CALL assigns back to the caller's variable.
 *
 * Oracle answers bad arguments in two ways, and each subprogram keeps its own: the functions
 * (substr, instr, compare) return NULL for a NULL or out-of-range argument, the procedures raise
 * (VALUE_ERROR for NULL: 22004 here; INVALID_ARGVAL for a value out of range: 22023).
 */
#include "zarvik.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include "access/detoast.h"
}

namespace {

/* Oracle's largest amount for a VARCHAR2 or RAW buffer (DBMS_LOB.SUBSTR, WRITE, WRITEAPPEND). */
constexpr int64 MAX_BUFFER = 32767;

/* Oracle's duration constants. */
constexpr int32 DURATION_SESSION = 10;
constexpr int32 DURATION_CALL = 12;

/* A LOB's bytes, and whether its offsets count characters (text) or bytes (bytea). */
struct lob
{
    const char *p;
    int len;
    bool chars;
};

lob lob_of(Datum d, bool chars)
{
    struct varlena *v = PG_DETOAST_DATUM_PACKED(d);

    return lob{VARDATA_ANY(v), static_cast<int>(VARSIZE_ANY_EXHDR(v)), chars};
}

/*
 * Byte offset of the 0-based position `pos` of l; *reached is how many positions that was
 * (fewer than pos when l ends first: the offset is then l.len).
 */
int byte_offset(const lob &l, int64 pos, int64 *reached)
{
    int want = static_cast<int>(std::min<int64>(pos, PG_INT32_MAX));

    if (!l.chars)
    {
        *reached = std::min<int64>(pos, l.len);
        return static_cast<int>(*reached);
    }

    int skipped;
    int off = mb_skip_chars(l.p, l.len, want, &skipped);

    *reached = skipped;
    return off;
}

/* The part of l from 0-based position `from`, `amount` positions long (less at the end). */
lob slice(const lob &l, int64 from, int64 amount)
{
    int64 reached;
    int start = byte_offset(l, from, &reached);
    lob rest{l.p + start, l.len - start, l.chars};
    int end = byte_offset(rest, amount, &reached);

    return lob{rest.p, end, l.chars};
}

Datum make_value(const char *p, int64 len)
{
    struct varlena *v = static_cast<struct varlena *>(palloc(VARHDRSZ + len));

    SET_VARSIZE(v, VARHDRSZ + len);
    memcpy(VARDATA(v), p, len);
    return PointerGetDatum(v);
}

/* ---- argument checks ---- */

void null_argument(const char *proc, const char *arg)
{
    ereport(ERROR,
            (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED),
             errmsg("dbms_lob.%s: %s is NULL", proc, arg),
             errdetail("Oracle raises VALUE_ERROR for a NULL argument of this procedure."),
             errhint("A LOB variable is initialized with dbms_lob.createtemporary or an "
                     "empty value ('').")));
}

void out_of_range(const char *proc, const char *arg, int64 value, const char *rule)
{
    ereport(ERROR,
            (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
             errmsg("dbms_lob.%s: %s %lld is out of range", proc, arg,
                    static_cast<long long>(value)),
             errdetail("%s", rule),
             errhint("Oracle raises INVALID_ARGVAL (ORA-21560) here.")));
}

void require_args(FunctionCallInfo fcinfo, const char *proc, const char *const *names, int n)
{
    for (int i = 0; i < n; i++)
        if (PG_ARGISNULL(i))
            null_argument(proc, names[i]);
}

void check_offset(const char *proc, const char *arg, int64 v)
{
    if (v < 1)
        out_of_range(proc, arg, v, "An offset is at least 1.");
}

void check_amount(const char *proc, int64 v, int64 max)
{
    if (v < 1 || v > max)
        out_of_range(proc, "amount", v,
                     max == MAX_BUFFER ? "The amount must be between 1 and 32767."
                                       : "The amount is at least 1.");
}

/* The first `amount` positions of buffer; more than the buffer holds is an error, as in Oracle. */
lob buffer_head(const char *proc, const lob &buffer, int64 amount)
{
    lob head = slice(buffer, 0, amount);
    int64 have = buffer.chars ? mb_count_chars(head.p, head.len) : head.len;

    if (have < amount)
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("dbms_lob.%s: amount %lld is larger than the buffer", proc,
                        static_cast<long long>(amount)),
                 errdetail("The buffer holds %lld %s.", static_cast<long long>(have),
                           buffer.chars ? "characters" : "bytes"),
                 errhint("Oracle raises INVALID_ARGVAL (ORA-21560) here.")));
    return head;
}

/* ---- building results ---- */

/*
 * dest with `piece` written over it from 0-based position `at`: dest is padded (spaces for
 * text, zero bytes for bytea) up to `at` when it is shorter, and grows when the piece runs past
 * its end.
 */
Datum overwrite(const char *proc, const lob &dest, int64 at, const lob &piece, int64 piece_count)
{
    int64 reached;
    int head = byte_offset(dest, at, &reached);
    int64 pad = at - reached;

    /* Checked before anything is added, so that no sum can overflow. */
    zk_check_value_size(static_cast<int64>(head) + pad, proc);
    lob after{dest.p + head, dest.len - head, dest.chars};
    int skip = byte_offset(after, piece_count, &reached);
    int64 tail = after.len - skip;
    int64 total = head + pad + piece.len + tail;

    zk_check_value_size(total, proc);

    struct varlena *v = static_cast<struct varlena *>(palloc(VARHDRSZ + total));
    char *out = VARDATA(v);

    SET_VARSIZE(v, VARHDRSZ + total);
    memcpy(out, dest.p, head);
    memset(out + head, dest.chars ? ' ' : '\0', pad);
    memcpy(out + head + pad, piece.p, piece.len);
    memcpy(out + head + pad + piece.len, after.p + skip, tail);
    return PointerGetDatum(v);
}

Datum append_bytes(const char *proc, const lob &dest, const lob &src)
{
    int64 total = static_cast<int64>(dest.len) + src.len;

    zk_check_value_size(total, proc);

    struct varlena *v = static_cast<struct varlena *>(palloc(VARHDRSZ + total));

    SET_VARSIZE(v, VARHDRSZ + total);
    memcpy(VARDATA(v), dest.p, dest.len);
    memcpy(VARDATA(v) + dest.len, src.p, src.len);
    return PointerGetDatum(v);
}

/* The record of a procedure's IN OUT parameters, in their order. */
Datum out_record(FunctionCallInfo fcinfo, Datum *values, bool *nulls)
{
    TupleDesc desc;

    if (get_call_result_type(fcinfo, nullptr, &desc) != TYPEFUNC_COMPOSITE)
        ereport(ERROR,
                (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                 errmsg("dbms_lob: a procedure was called in a context that takes no record")));
    desc = BlessTupleDesc(desc);
    PG_RETURN_DATUM(HeapTupleGetDatum(heap_form_tuple(desc, values, nulls)));
}

Datum out_value(FunctionCallInfo fcinfo, Datum value, bool isnull = false)
{
    return out_record(fcinfo, &value, &isnull);
}

/* ---- the subprograms, for either kind of LOB ---- */

Datum lob_substr(FunctionCallInfo fcinfo, bool chars)
{
    int64 amount = PG_GETARG_INT32(1);
    int64 offset = PG_GETARG_INT64(2);

    if (amount < 1 || amount > MAX_BUFFER || offset < 1)
        PG_RETURN_NULL();

    if (chars)
    {
        if (offset > PG_INT32_MAX)
            PG_RETURN_NULL();
        text *t = mb_substring(reinterpret_cast<text *>(PG_GETARG_POINTER(0)),
                               static_cast<int>(offset), static_cast<int>(amount));

        if (VARSIZE_ANY_EXHDR(t) == 0)
            PG_RETURN_NULL();
        PG_RETURN_TEXT_P(t);
    }

    /* A bytea is read only as far as the slice reaches. */
    if (offset - 1 > PG_INT32_MAX)
        PG_RETURN_NULL();
    bytea *b = PG_GETARG_BYTEA_P_SLICE(0, static_cast<int32>(offset - 1),
                                       static_cast<int32>(amount));

    if (VARSIZE_ANY_EXHDR(b) == 0)
        PG_RETURN_NULL();
    PG_RETURN_BYTEA_P(b);
}

Datum lob_instr(FunctionCallInfo fcinfo, bool chars)
{
    int64 offset = PG_GETARG_INT64(2);
    int64 nth = PG_GETARG_INT64(3);

    if (offset < 1 || nth < 1)
        PG_RETURN_NULL();
    /* An empty pattern is Oracle's NULL. */
    if (toast_raw_datum_size(PG_GETARG_DATUM(1)) == VARHDRSZ)
        PG_RETURN_NULL();
    /* No value holds more than 2^31 positions: a later start or occurrence is never found. */
    if (offset > PG_INT32_MAX || nth > PG_INT32_MAX)
        PG_RETURN_INT64(0);
    if (chars)
        PG_RETURN_INT64(ora_instr(reinterpret_cast<text *>(PG_GETARG_POINTER(0)),
                                  reinterpret_cast<text *>(PG_GETARG_POINTER(1)),
                                  static_cast<int>(offset), static_cast<int>(nth)));

    lob hay = lob_of(PG_GETARG_DATUM(0), false);
    lob pattern = lob_of(PG_GETARG_DATUM(1), false);

    PG_RETURN_INT64(byte_instr(hay.p, hay.len, pattern.p, pattern.len, static_cast<int>(offset),
                               static_cast<int>(nth)));
}

Datum lob_compare(FunctionCallInfo fcinfo, bool chars)
{
    int64 amount = PG_GETARG_INT64(2);
    int64 offset_1 = PG_GETARG_INT64(3);
    int64 offset_2 = PG_GETARG_INT64(4);

    if (amount < 1 || offset_1 < 1 || offset_2 < 1)
        PG_RETURN_NULL();

    lob a = slice(lob_of(PG_GETARG_DATUM(0), chars), offset_1 - 1, amount);
    lob b = slice(lob_of(PG_GETARG_DATUM(1), chars), offset_2 - 1, amount);

    /* In UTF-8 byte order is code point order. */
    int c = memcmp(a.p, b.p, std::min(a.len, b.len));

    if (c == 0)
        c = (a.len > b.len) - (a.len < b.len);
    PG_RETURN_INT32(c < 0 ? -1 : c > 0 ? 1 : 0);
}

Datum lob_append(FunctionCallInfo fcinfo, bool chars)
{
    static const char *const names[] = {"dest_lob", "src_lob"};

    require_args(fcinfo, "append", names, 2);
    return out_value(fcinfo, append_bytes("dbms_lob.append", lob_of(PG_GETARG_DATUM(0), chars),
                                          lob_of(PG_GETARG_DATUM(1), chars)));
}

Datum lob_writeappend(FunctionCallInfo fcinfo, bool chars)
{
    static const char *const names[] = {"lob_loc", "amount", "buffer"};

    require_args(fcinfo, "writeappend", names, 3);
    int64 amount = PG_GETARG_INT32(1);

    check_amount("writeappend", amount, MAX_BUFFER);
    lob head = buffer_head("writeappend", lob_of(PG_GETARG_DATUM(2), chars), amount);

    return out_value(fcinfo,
                     append_bytes("dbms_lob.writeappend", lob_of(PG_GETARG_DATUM(0), chars), head));
}

Datum lob_write(FunctionCallInfo fcinfo, bool chars)
{
    static const char *const names[] = {"lob_loc", "amount", "offset", "buffer"};

    require_args(fcinfo, "write", names, 4);
    int64 amount = PG_GETARG_INT32(1);
    int64 offset = PG_GETARG_INT64(2);

    check_amount("write", amount, MAX_BUFFER);
    check_offset("write", "offset", offset);
    lob head = buffer_head("write", lob_of(PG_GETARG_DATUM(3), chars), amount);

    return out_value(fcinfo, overwrite("dbms_lob.write", lob_of(PG_GETARG_DATUM(0), chars),
                                       offset - 1, head, amount));
}

/* erase: amount positions from offset become spaces or zero bytes; the amount erased comes back. */
Datum lob_erase(FunctionCallInfo fcinfo, bool chars)
{
    static const char *const names[] = {"lob_loc", "amount", "offset"};

    require_args(fcinfo, "erase", names, 3);
    int64 amount = PG_GETARG_INT64(1);
    int64 offset = PG_GETARG_INT64(2);

    check_amount("erase", amount, PG_INT64_MAX);
    check_offset("erase", "offset", offset);

    lob l = lob_of(PG_GETARG_DATUM(0), chars);
    lob part = slice(l, offset - 1, amount);
    int64 erased = chars ? mb_count_chars(part.p, part.len) : part.len;
    Datum values[2];
    bool nulls[2] = {false, false};

    if (erased == 0)
        values[0] = PG_GETARG_DATUM(0);
    else
    {
        char *blank = static_cast<char *>(palloc(erased));

        memset(blank, chars ? ' ' : '\0', erased);
        values[0] = overwrite("dbms_lob.erase", l, offset - 1, lob{blank, static_cast<int>(erased), chars},
                              erased);
    }
    values[1] = Int64GetDatum(erased);
    return out_record(fcinfo, values, nulls);
}

Datum lob_trim(FunctionCallInfo fcinfo, bool chars)
{
    static const char *const names[] = {"lob_loc", "newlen"};

    require_args(fcinfo, "trim", names, 2);
    int64 newlen = PG_GETARG_INT64(1);

    if (newlen < 0)
        out_of_range("trim", "newlen", newlen, "The new length is at least 0.");

    lob l = lob_of(PG_GETARG_DATUM(0), chars);
    lob kept = slice(l, 0, newlen);
    int64 have = chars ? mb_count_chars(kept.p, kept.len) : kept.len;

    if (have < newlen)
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("dbms_lob.trim: new length %lld is greater than the current length %lld",
                        static_cast<long long>(newlen), static_cast<long long>(have)),
                 errhint("Oracle raises ORA-22926 here.")));
    return out_value(fcinfo, make_value(kept.p, kept.len));
}

Datum lob_copy(FunctionCallInfo fcinfo, bool chars)
{
    static const char *const names[] = {"dest_lob", "src_lob", "amount", "dest_offset",
                                        "src_offset"};

    require_args(fcinfo, "copy", names, 5);
    int64 amount = PG_GETARG_INT64(2);
    int64 dest_offset = PG_GETARG_INT64(3);
    int64 src_offset = PG_GETARG_INT64(4);

    check_amount("copy", amount, PG_INT64_MAX);
    check_offset("copy", "dest_offset", dest_offset);
    check_offset("copy", "src_offset", src_offset);

    lob piece = slice(lob_of(PG_GETARG_DATUM(1), chars), src_offset - 1, amount);

    /* Nothing to copy (the source ends before src_offset) leaves the destination as it is. */
    if (piece.len == 0)
        return out_value(fcinfo, PG_GETARG_DATUM(0));
    int64 count = chars ? mb_count_chars(piece.p, piece.len) : piece.len;

    return out_value(fcinfo, overwrite("dbms_lob.copy", lob_of(PG_GETARG_DATUM(0), chars),
                                       dest_offset - 1, piece, count));
}

Datum lob_createtemporary(FunctionCallInfo fcinfo)
{
    if (!PG_ARGISNULL(2))
    {
        int32 dur = PG_GETARG_INT32(2);

        if (dur != DURATION_SESSION && dur != DURATION_CALL)
            out_of_range("createtemporary", "dur", dur,
                         "The duration is dbms_lob.session() (10) or dbms_lob.call() (12).");
    }
    return out_value(fcinfo, make_value("", 0));
}

} // namespace

/* Each subprogram has one export per kind: _text for a CLOB, _bytea for a BLOB. */
#define LOB_EXPORTS(name)                                                                          \
    ZARVIK_FUNCTION(dbms_lob_##name##_text)                                                        \
    {                                                                                              \
        return lob_##name(fcinfo, true);                                                           \
    }                                                                                              \
    ZARVIK_FUNCTION(dbms_lob_##name##_bytea)                                                       \
    {                                                                                              \
        return lob_##name(fcinfo, false);                                                          \
    }

LOB_EXPORTS(substr)
LOB_EXPORTS(instr)
LOB_EXPORTS(compare)
LOB_EXPORTS(append)
LOB_EXPORTS(writeappend)
LOB_EXPORTS(write)
LOB_EXPORTS(erase)
LOB_EXPORTS(trim)
LOB_EXPORTS(copy)

ZARVIK_FUNCTION(dbms_lob_getlength_text)
{
    PG_RETURN_INT64(mb_char_count(reinterpret_cast<text *>(PG_GETARG_POINTER(0))));
}

/* A bytea's length is read from its header: a toasted value is not fetched. */
ZARVIK_FUNCTION(dbms_lob_getlength_bytea)
{
    PG_RETURN_INT64(toast_raw_datum_size(PG_GETARG_DATUM(0)) - VARHDRSZ);
}

ZARVIK_FUNCTION(dbms_lob_createtemporary)
{
    return lob_createtemporary(fcinfo);
}

ZARVIK_FUNCTION(dbms_lob_freetemporary)
{
    return out_value(fcinfo, PointerGetDatum(nullptr), true);
}
