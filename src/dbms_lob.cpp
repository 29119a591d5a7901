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
 *
 * What the procedures return is built once, in an expanded object of the server (a flat value
 * kept in a memory context of its own).  CALL hands a procedure's output record on twice (into
 * SPI's result, then into the variable); an expanded value passes both as a pointer, and
 * PL/pgSQL adopts the object as the variable's value without copying it.  The procedures read
 * such a value in place, so a loop of CALL dbms_lob.append copies the growing value once per
 * step, where v := v || part copies it twice.  The pointer is handed out only to PL/pgSQL's
 * CALL statement: any other consumer of the record could keep it past the object's life.
 */
#include "callstack.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

extern "C" {
#include "access/detoast.h"
#include "access/xact.h"
#include "utils/expandeddatum.h"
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

/*
 * A value built by the procedures: a flat varlena in a buffer of its own.  The buffers are
 * taken from malloc and given back when the object's memory context goes, so that the last one
 * given back can serve the next value: a loop that appends to a variable then moves between two
 * buffers whose pages are already in place, instead of having fresh memory mapped (and zeroed
 * by the kernel) for every step.
 */
struct lob_object
{
    ExpandedObjectHeader hdr;
    struct varlena *flat;
    size_t capacity;
    MemoryContextCallback release;
};

/* The buffer kept for the next value, within a transaction only. */
char *spare_buffer = nullptr;
size_t spare_capacity = 0;
bool spare_callback_registered = false;

void spare_free()
{
    free(spare_buffer);
    spare_buffer = nullptr;
    spare_capacity = 0;
}

void spare_at_transaction_end(XactEvent event, void *arg)
{
    spare_free();
}

/* An object's buffer is kept as the spare when it is the larger one and the transaction goes on. */
void lob_release(void *arg)
{
    lob_object *obj = static_cast<lob_object *>(arg);
    char *buffer = reinterpret_cast<char *>(obj->flat);

    if (IsTransactionState() && obj->capacity > spare_capacity)
    {
        free(spare_buffer);
        spare_buffer = buffer;
        spare_capacity = obj->capacity;
    }
    else
        free(buffer);
    obj->flat = nullptr;
}

char *buffer_for(size_t need, size_t *capacity)
{
    if (!spare_callback_registered)
    {
        RegisterXactCallback(spare_at_transaction_end, nullptr);
        spare_callback_registered = true;
    }
    /* The spare serves when it fits and is not wastefully large. */
    if (spare_buffer && spare_capacity >= need && spare_capacity / 4 <= need)
    {
        char *b = spare_buffer;

        *capacity = spare_capacity;
        spare_buffer = nullptr;
        spare_capacity = 0;
        return b;
    }
    /* Room to grow, so that a growing value finds the spare large enough most of the time. */
    size_t cap = std::max<size_t>(need + need / 2, 1024);

    cap = std::min<size_t>(cap, std::max<size_t>(need, static_cast<size_t>(ZK_MAX_VALUE_BYTES) + VARHDRSZ));

    char *b = static_cast<char *>(malloc(cap));

    if (!b)
        ereport(ERROR,
                (errcode(ERRCODE_OUT_OF_MEMORY),
                 errmsg("out of memory"),
                 errdetail("Failed on a request of size %zu for a LOB value.", cap)));
    *capacity = cap;
    return b;
}

Size lob_flat_size(ExpandedObjectHeader *eohptr)
{
    return VARSIZE(reinterpret_cast<lob_object *>(eohptr)->flat);
}

void lob_flatten(ExpandedObjectHeader *eohptr, void *result, Size allocated_size)
{
    memcpy(result, reinterpret_cast<lob_object *>(eohptr)->flat, allocated_size);
}

const ExpandedObjectMethods LOB_METHODS = {lob_flat_size, lob_flatten};

/* The flat value inside one of our expanded objects, or nullptr for any other datum. */
struct varlena *lob_flat(Datum d)
{
    struct varlena *v = reinterpret_cast<struct varlena *>(DatumGetPointer(d));

    if (!VARATT_IS_EXTERNAL_EXPANDED(v))
        return nullptr;

    ExpandedObjectHeader *eoh = DatumGetEOHP(d);

    return eoh->eoh_methods == &LOB_METHODS ? reinterpret_cast<lob_object *>(eoh)->flat : nullptr;
}

/*
 * A new object for a result of `len` bytes, its data left to the caller.  It must outlive the
 * SPI call that runs CALL (whose memory is reset before PL/pgSQL reads the output), so it hangs
 * under the portal's context until PL/pgSQL adopts it; an output nobody adopts is freed with
 * the statement.
 */
lob_object *new_object(int64 len, const char *func)
{
    zk_check_value_size(len, func);

    MemoryContext parent = PortalContext ? PortalContext : TopTransactionContext;
    MemoryContext cxt = AllocSetContextCreate(parent, "dbms_lob value", ALLOCSET_SMALL_SIZES);
    lob_object *obj = static_cast<lob_object *>(MemoryContextAlloc(cxt, sizeof(lob_object)));

    EOH_init_header(&obj->hdr, &LOB_METHODS, cxt);
    obj->flat = reinterpret_cast<struct varlena *>(buffer_for(VARHDRSZ + len, &obj->capacity));
    SET_VARSIZE(obj->flat, VARHDRSZ + len);
    obj->release.func = lob_release;
    obj->release.arg = obj;
    MemoryContextRegisterResetCallback(cxt, &obj->release);
    return obj;
}

/* A text argument as a text pointer: our objects in place, anything else as it came. */
text *lob_text(Datum d)
{
    struct varlena *flat = lob_flat(d);

    return flat ? reinterpret_cast<text *>(flat) : reinterpret_cast<text *>(DatumGetPointer(d));
}

lob lob_of(Datum d, bool chars)
{
    struct varlena *v = lob_flat(d);

    if (!v)
        v = PG_DETOAST_DATUM_PACKED(d);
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
lob_object *overwrite(const char *proc, const lob &dest, int64 at, const lob &piece,
                      int64 piece_count)
{
    int64 reached;
    int head = byte_offset(dest, at, &reached);
    int64 pad = at - reached;

    /* Checked before anything is added, so that no sum can overflow. */
    zk_check_value_size(static_cast<int64>(head) + pad, proc);
    lob after{dest.p + head, dest.len - head, dest.chars};
    int skip = byte_offset(after, piece_count, &reached);
    int64 tail = after.len - skip;
    lob_object *obj = new_object(head + pad + piece.len + tail, proc);
    char *out = VARDATA(obj->flat);

    memcpy(out, dest.p, head);
    memset(out + head, dest.chars ? ' ' : '\0', pad);
    memcpy(out + head + pad, piece.p, piece.len);
    memcpy(out + head + pad + piece.len, after.p + skip, tail);
    return obj;
}

lob_object *append_bytes(const char *proc, const lob &dest, const lob &src)
{
    lob_object *obj = new_object(static_cast<int64>(dest.len) + src.len, proc);

    memcpy(VARDATA(obj->flat), dest.p, dest.len);
    memcpy(VARDATA(obj->flat) + dest.len, src.p, src.len);
    return obj;
}

/*
 * The record of a procedure's IN OUT parameters, in their order.  When obj is given it is the
 * first one: the record then holds a read-write pointer to it, which CALL and SPI copy as it is
 * and PL/pgSQL adopts.  The record is formed with a short placeholder of the pointer's size
 * (short values are stored unaligned, as pointers are) that is then overwritten, and it is
 * marked as holding an external value, so that anything that flattens records flattens it.
 */
Datum out_record(FunctionCallInfo fcinfo, Datum *values, bool *nulls, lob_object *obj = nullptr)
{
    TupleDesc desc;

    if (get_call_result_type(fcinfo, nullptr, &desc) != TYPEFUNC_COMPOSITE)
        ereport(ERROR,
                (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                 errmsg("dbms_lob: a procedure was called in a context that takes no record")));
    desc = BlessTupleDesc(desc);

    /*
     * Only PL/pgSQL's CALL statement takes the record apart at once and adopts the object into
     * its variable.  Anything else (a cursor or EXECUTE over a CALL, a record variable) may keep
     * the record after the object is gone, or hand the pointer on twice: it gets a flat copy.
     */
    if (obj && !callstack_in_call_statement())
    {
        values[0] = PointerGetDatum(obj->flat);
        nulls[0] = false;
        HeapTuple flat = heap_form_tuple(desc, values, nulls);

        MemoryContextDelete(obj->hdr.eoh_context);
        PG_RETURN_DATUM(HeapTupleGetDatum(flat));
    }
    if (!obj)
        PG_RETURN_DATUM(HeapTupleGetDatum(heap_form_tuple(desc, values, nulls)));

    const char *pointer = static_cast<const char *>(DatumGetPointer(EOHPGetRWDatum(&obj->hdr)));
    Size size = VARSIZE_EXTERNAL(pointer);
    char *placeholder = static_cast<char *>(palloc0(size));

    SET_VARSIZE_SHORT(placeholder, size);
    values[0] = PointerGetDatum(placeholder);
    nulls[0] = false;

    HeapTuple tuple = heap_form_tuple(desc, values, nulls);
    char *first = reinterpret_cast<char *>(tuple->t_data) + tuple->t_data->t_hoff;

    memcpy(first, pointer, size);
    tuple->t_data->t_infomask |= HEAP_HASEXTERNAL;
    PG_RETURN_DATUM(PointerGetDatum(tuple->t_data));
}

Datum out_value(FunctionCallInfo fcinfo, Datum value, bool isnull = false)
{
    return out_record(fcinfo, &value, &isnull);
}

Datum out_object(FunctionCallInfo fcinfo, lob_object *obj)
{
    Datum value;
    bool isnull;

    return out_record(fcinfo, &value, &isnull, obj);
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
        text *t = mb_substring(lob_text(PG_GETARG_DATUM(0)),
                               static_cast<int>(offset), static_cast<int>(amount));

        if (VARSIZE_ANY_EXHDR(t) == 0)
            PG_RETURN_NULL();
        PG_RETURN_TEXT_P(t);
    }

    /* A bytea is read only as far as the slice reaches. */
    if (offset - 1 > PG_INT32_MAX)
        PG_RETURN_NULL();
    if (lob_flat(PG_GETARG_DATUM(0)))
    {
        lob part = slice(lob_of(PG_GETARG_DATUM(0), false), offset - 1, amount);

        if (part.len == 0)
            PG_RETURN_NULL();
        PG_RETURN_DATUM(make_value(part.p, part.len));
    }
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
        PG_RETURN_INT64(ora_instr(lob_text(PG_GETARG_DATUM(0)), lob_text(PG_GETARG_DATUM(1)),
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
    return out_object(fcinfo, append_bytes("dbms_lob.append", lob_of(PG_GETARG_DATUM(0), chars),
                                           lob_of(PG_GETARG_DATUM(1), chars)));
}

Datum lob_writeappend(FunctionCallInfo fcinfo, bool chars)
{
    static const char *const names[] = {"lob_loc", "amount", "buffer"};

    require_args(fcinfo, "writeappend", names, 3);
    int64 amount = PG_GETARG_INT32(1);

    check_amount("writeappend", amount, MAX_BUFFER);
    lob head = buffer_head("writeappend", lob_of(PG_GETARG_DATUM(2), chars), amount);

    return out_object(fcinfo,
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

    return out_object(fcinfo, overwrite("dbms_lob.write", lob_of(PG_GETARG_DATUM(0), chars),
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
    Datum values[2] = {PG_GETARG_DATUM(0), Int64GetDatum(erased)};
    bool nulls[2] = {false, false};

    if (erased == 0)
        return out_record(fcinfo, values, nulls);

    char *blank = static_cast<char *>(palloc(erased));

    memset(blank, chars ? ' ' : '\0', erased);
    return out_record(fcinfo, values, nulls,
                      overwrite("dbms_lob.erase", l, offset - 1,
                                lob{blank, static_cast<int>(erased), chars}, erased));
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
    lob_object *obj = new_object(kept.len, "dbms_lob.trim");

    memcpy(VARDATA(obj->flat), kept.p, kept.len);
    return out_object(fcinfo, obj);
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

    return out_object(fcinfo, overwrite("dbms_lob.copy", lob_of(PG_GETARG_DATUM(0), chars),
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
    PG_RETURN_INT64(mb_char_count(lob_text(PG_GETARG_DATUM(0))));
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
    return out_value(fcinfo, static_cast<Datum>(0), true);
}
