/*
 * others.cpp: general value functions, and the server-version functions, which report the
 * server headers this library was built against (not the running server).
 */
#include "zarvik.h"

#include <clocale>
#include <cmath>

extern "C" {
#include "access/xact.h"
#include "parser/parse_oper.h"
#include "utils/datum.h"
#include "utils/numeric.h"
#include "utils/timestamp.h"
}

namespace {

constexpr const char *PLATFORM_WORD = sizeof(void *) == 8 ? "64bit" : "32bit";

/*
 * The version string of the headers, without a packager's suffix: "15.20 (Debian ...)" is
 * reported as "15.20".
 */
text *built_version(const char *prefix)
{
    const char *version = PG_VERSION;
    StringInfoData buf;

    initStringInfo(&buf);
    appendStringInfoString(&buf, prefix);
    appendBinaryStringInfo(&buf, version, strcspn(version, " "));
    return cstring_to_text_with_len(buf.data, buf.len);
}

} // namespace

ZARVIK_FUNCTION(ora_get_major_version)
{
    PG_RETURN_TEXT_P(built_version("PostgreSQL "));
}

ZARVIK_FUNCTION(ora_get_major_version_num)
{
    PG_RETURN_TEXT_P(cstring_to_text(PG_MAJORVERSION));
}

ZARVIK_FUNCTION(ora_get_full_version_num)
{
    PG_RETURN_TEXT_P(built_version(""));
}

ZARVIK_FUNCTION(ora_get_platform)
{
    PG_RETURN_TEXT_P(cstring_to_text(PLATFORM_WORD));
}

ZARVIK_FUNCTION(ora_get_status)
{
    PG_RETURN_TEXT_P(cstring_to_text("Production"));
}

/* ---- General value functions ---- */

namespace {

/* The session's default sort locale (a text value with its header), set by set_nls_sort. */
text *session_sort_locale = nullptr;

/* LC_COLLATE as the process had it at the first sort-key request: what every switch returns to. */
char *default_collate = nullptr;

/* Learned estimate of sort-key bytes per input byte, so that most keys are built in one try. */
size_t key_size_factor = 1;

/* The equality function for decode's first argument, cached in the call site's extra slot. */
struct decode_cache
{
    Oid type;
    FmgrInfo eq;
};

/* strxfrm into a bytea of room bytes (terminator included); returns the key's full length. */
size_t transform_into(bytea **out, const char *s, size_t room)
{
    *out = static_cast<bytea *>(palloc(VARHDRSZ + room));
    return strxfrm(VARDATA(*out), s, room);
}

/*
 * Sort key of str under locale (empty: the process's default).  LC_COLLATE is process-wide, so
 * it is switched only around strxfrm and switched back on every way out, errors included.
 */
bytea *_nls_run_strxfrm(text *str, text *locale)
{
    if (default_collate == nullptr)
    {
        const char *current = setlocale(LC_COLLATE, nullptr);
        char *copy = current != nullptr ? strdup(current) : nullptr;
        if (copy == nullptr)
            elog(ERROR, "failed to retrieve the default LC_COLLATE value");
        default_collate = copy;
    }

    size_t len = VARSIZE_ANY_EXHDR(str);
    char *s = text_to_cstring(str);
    char *locale_name = nullptr;

    if (locale != nullptr && VARSIZE_ANY_EXHDR(locale) > 0)
    {
        locale_name = text_to_cstring(locale);
        if (strcmp(locale_name, default_collate) == 0)
        {
            pfree(locale_name);
            locale_name = nullptr;
        }
        else if (setlocale(LC_COLLATE, locale_name) == nullptr)
            elog(ERROR, "failed to set the requested LC_COLLATE value [%s]", locale_name);
    }

    bytea *volatile key = nullptr;
    volatile size_t key_len = 0;
    PG_TRY();
    {
        /* Keep the first guess within one allocation's limit; a longer key still gets retried. */
        size_t room = key_size_factor * len + 1;
        if (len != 0 && (room - 1) / len != key_size_factor)
            room = len + 1;
        if (room > MaxAllocSize - VARHDRSZ)
            room = len + 1;

        bytea *buf;
        size_t k = transform_into(&buf, s, room);
        while (k >= room)
        {
            pfree(buf);
            room = k + 1;
            k = transform_into(&buf, s, room);
            if (len > 0)
                key_size_factor = k / len + 2;
        }
        key = buf;
        key_len = k;
    }
    PG_CATCH();
    {
        /* A process left in another collation would misorder everything after: end it. */
        if (locale_name != nullptr && setlocale(LC_COLLATE, default_collate) == nullptr)
            elog(FATAL, "failed to set back the default LC_COLLATE value [%s]", default_collate);
        PG_RE_THROW();
    }
    PG_END_TRY();

    if (locale_name != nullptr)
    {
        if (setlocale(LC_COLLATE, default_collate) == nullptr)
            elog(FATAL, "failed to set back the default LC_COLLATE value [%s]", default_collate);
        pfree(locale_name);
    }
    pfree(s);

    if (len > 0 && key_len < (len * key_size_factor) / 4)
        key_size_factor = key_len / len + 1;

    SET_VARSIZE(key, VARHDRSZ + key_len);
    return key;
}

/* The most data bytes a text value can hold: its header and data are one allocation. */
constexpr Size MAX_TEXT_BYTES = MaxAllocSize - VARHDRSZ;
/* More than "Typ=<oid> Len=<size>: " ever takes. */
constexpr Size DUMP_HEADER_BYTES = 64;

bool dump_format_known(int format)
{
    return format == 8 || format == 10 || format == 16 || format == 17;
}

/* Characters that one byte takes in the dump, without its comma. */
Size dump_digits(unsigned b, int format)
{
    switch (format)
    {
        case 8: return b < 8 ? 1 : b < 64 ? 2 : 3;
        case 10: return b < 10 ? 1 : b < 100 ? 2 : 3;
        case 16: return b < 16 ? 1 : 2;
        default: return 1;
    }
}

/* The bytes of a dumped value separated by commas, in the requested base or as characters. */
void appendDatum(StringInfo out, const unsigned char *bytes, size_t length, int format)
{
    if (format != 8 && format != 10 && format != 16 && format != 17)
        ereport(ERROR,
                (errcode(ERRCODE_INTERNAL_ERROR),
                 errmsg("unknown format"),
                 errhint("The format is %d; valid formats are 8 (octal), 10 (decimal), "
                         "16 (hexadecimal) and 17 (characters).", format)));

    for (size_t i = 0; i < length; i++)
    {
        unsigned short b = bytes[i];
        if ((i & 0xFFFF) == 0xFFFF)
            CHECK_FOR_INTERRUPTS();
        if (i > 0)
            appendStringInfoChar(out, ',');
        switch (format)
        {
            case 8: appendStringInfo(out, "%ho", b); break;
            case 10: appendStringInfo(out, "%hu", b); break;
            case 16: appendStringInfo(out, "%hx", b); break;
            default:
                appendStringInfoChar(out, (b < 0x20 || b >= 0x7F) ? '?' : static_cast<char>(b));
                break;
        }
    }
}

} // namespace

ZARVIK_FUNCTION(ora_lnnvl)
{
    PG_RETURN_BOOL(PG_ARGISNULL(0) || !PG_GETARG_BOOL(0));
}

ZARVIK_FUNCTION(ora_concat)
{
    if (PG_ARGISNULL(0) && PG_ARGISNULL(1))
        PG_RETURN_NULL();
    if (PG_ARGISNULL(0))
        PG_RETURN_DATUM(PG_GETARG_DATUM(1));
    if (PG_ARGISNULL(1))
        PG_RETURN_DATUM(PG_GETARG_DATUM(0));

    text *a = PG_GETARG_TEXT_PP(0);
    text *b = PG_GETARG_TEXT_PP(1);
    int len_a = VARSIZE_ANY_EXHDR(a);
    int len_b = VARSIZE_ANY_EXHDR(b);
    text *result = static_cast<text *>(palloc(VARHDRSZ + len_a + len_b));
    SET_VARSIZE(result, VARHDRSZ + len_a + len_b);
    memcpy(VARDATA(result), VARDATA_ANY(a), len_a);
    memcpy(VARDATA(result) + len_a, VARDATA_ANY(b), len_b);
    PG_RETURN_TEXT_P(result);
}

ZARVIK_FUNCTION(ora_nvl)
{
    if (!PG_ARGISNULL(0))
        PG_RETURN_DATUM(PG_GETARG_DATUM(0));
    if (!PG_ARGISNULL(1))
        PG_RETURN_DATUM(PG_GETARG_DATUM(1));
    PG_RETURN_NULL();
}

ZARVIK_FUNCTION(ora_nvl2)
{
    int chosen = PG_ARGISNULL(0) ? 2 : 1;
    if (PG_ARGISNULL(chosen))
        PG_RETURN_NULL();
    PG_RETURN_DATUM(PG_GETARG_DATUM(chosen));
}

/*
 * decode(expr, search1, result1, ..., [default]): an even argument count means a default.
 * NULL matches NULL; otherwise searches compare with expr's type's default equality.
 */
ZARVIK_FUNCTION(ora_decode)
{
    int nargs = PG_NARGS();
    int pairs_end = (nargs % 2 == 0) ? nargs - 1 : nargs; /* one past the last pair */
    int match = -1;

    if (PG_ARGISNULL(0))
    {
        for (int i = 1; i < pairs_end && match < 0; i += 2)
            if (PG_ARGISNULL(i))
                match = i;
    }
    else
    {
        decode_cache *cache = static_cast<decode_cache *>(fcinfo->flinfo->fn_extra);
        Oid type = get_fn_expr_argtype(fcinfo->flinfo, 0);
        if (cache == nullptr || cache->type != type)
        {
            Oid eq_opr;
            get_sort_group_operators(type, false, true, false, nullptr, &eq_opr, nullptr, nullptr);
            if (cache == nullptr)
                cache = static_cast<decode_cache *>(
                    MemoryContextAlloc(fcinfo->flinfo->fn_mcxt, sizeof(decode_cache)));
            fmgr_info_cxt(get_opcode(eq_opr), &cache->eq, fcinfo->flinfo->fn_mcxt);
            cache->type = type;
            fcinfo->flinfo->fn_extra = cache;
        }

        Datum expr = PG_GETARG_DATUM(0);
        Oid collation = PG_GET_COLLATION();
        for (int i = 1; i < pairs_end && match < 0; i += 2)
            if (!PG_ARGISNULL(i) &&
                DatumGetBool(FunctionCall2Coll(&cache->eq, collation, expr, PG_GETARG_DATUM(i))))
                match = i;
    }

    int chosen = match >= 0 ? match + 1 : (nargs % 2 == 0 ? nargs - 1 : -1);
    if (chosen < 0 || PG_ARGISNULL(chosen))
        PG_RETURN_NULL();
    PG_RETURN_DATUM(PG_GETARG_DATUM(chosen));
}

ZARVIK_FUNCTION(ora_set_nls_sort)
{
    text *name = PG_GETARG_TEXT_PP(0);
    Size size = VARSIZE_ANY_EXHDR(name) + VARHDRSZ;
    text *copy = static_cast<text *>(MemoryContextAlloc(TopMemoryContext, size));

    SET_VARSIZE(copy, size);
    memcpy(VARDATA(copy), VARDATA_ANY(name), size - VARHDRSZ);
    if (session_sort_locale != nullptr)
        pfree(session_sort_locale);
    session_sort_locale = copy;
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(ora_nlssort)
{
    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();

    text *locale = PG_ARGISNULL(1) ? session_sort_locale : PG_GETARG_TEXT_PP(1);
    PG_RETURN_BYTEA_P(_nls_run_strxfrm(PG_GETARG_TEXT_PP(0), locale));
}

/* "Typ=<type oid> Len=<stored size>: " and the value's bytes as stored. */
ZARVIK_FUNCTION(zarvik_dump)
{
    if (fcinfo->flinfo == nullptr || fcinfo->flinfo->fn_expr == nullptr)
        elog(ERROR, "function is called from invalid context");
    if (PG_ARGISNULL(0))
        elog(ERROR, "argument is NULL");

    int format = (PG_NARGS() >= 2 && !PG_ARGISNULL(1)) ? PG_GETARG_INT32(1) : 10;
    Oid type = get_fn_expr_argtype(fcinfo->flinfo, 0);
    int16 typlen;
    bool typbyval;
    get_typlenbyval(type, &typlen, &typbyval);

    Datum value = PG_GETARG_DATUM(0);
    /*
     * A value kept out of line or compressed is brought back first: its stored form there is a
     * TOAST pointer or compressed bytes, not the value.  Inline values keep their header as is.
     */
    if (typlen == -1 && (VARATT_IS_EXTERNAL(DatumGetPointer(value)) ||
                         VARATT_IS_COMPRESSED(DatumGetPointer(value))))
        value = PointerGetDatum(PG_DETOAST_DATUM_PACKED(value));
    Size size = datumGetSize(value, typbyval, typlen);

    /*
     * Up to four characters per byte ("255,"): the dump of a value above a quarter of the
     * largest text is measured first, and refused before the buffer grows if no text holds it.
     */
    if (!typbyval && size > (MAX_TEXT_BYTES - DUMP_HEADER_BYTES) / 4 && dump_format_known(format))
    {
        const unsigned char *bytes = reinterpret_cast<const unsigned char *>(DatumGetPointer(value));
        Size width = DUMP_HEADER_BYTES;

        for (Size i = 0; i < size; i++)
            width += dump_digits(bytes[i], format) + 1;
        if (width > MAX_TEXT_BYTES)
            ereport(ERROR,
                    (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED),
                     errmsg("dump result is too long"),
                     errdetail("A text value holds at most %zu bytes.", MAX_TEXT_BYTES)));
    }

    StringInfoData out;
    initStringInfo(&out);
    appendStringInfo(&out, "Typ=%d Len=%d: ", static_cast<int>(type), static_cast<int>(size));

    if (typbyval)
    {
        /* The value in the smallest machine integer that holds it, in machine byte order. */
        unsigned char buf[8];
        size_t n;
        if (size <= 1)
        {
            char v = DatumGetChar(value);
            n = 1;
            memcpy(buf, &v, n);
        }
        else if (size <= 2)
        {
            int16 v = DatumGetInt16(value);
            n = 2;
            memcpy(buf, &v, n);
        }
        else if (size <= 4)
        {
            int32 v = DatumGetInt32(value);
            n = 4;
            memcpy(buf, &v, n);
        }
        else
        {
            int64 v = DatumGetInt64(value);
            n = 8;
            memcpy(buf, &v, n);
        }
        appendDatum(&out, buf, n, format);
    }
    else
        appendDatum(&out, reinterpret_cast<const unsigned char *>(DatumGetPointer(value)), size,
                    format);

    PG_RETURN_TEXT_P(cstring_to_text_with_len(out.data, out.len));
}

/* ---- Small functions porters expect ---- */

/* SYSTIMESTAMP: the statement's start, as SYSDATE uses it. */
ZARVIK_FUNCTION(zarvik_systimestamp)
{
    PG_RETURN_TIMESTAMPTZ(GetCurrentStatementStartTimestamp());
}

/* SYS_GUID: 16 bytes from the server's strong random source. */
ZARVIK_FUNCTION(zarvik_sys_guid)
{
    constexpr int GUID_BYTES = 16;
    bytea *result = static_cast<bytea *>(palloc(VARHDRSZ + GUID_BYTES));

    SET_VARSIZE(result, VARHDRSZ + GUID_BYTES);
    if (!pg_strong_random(VARDATA(result), GUID_BYTES))
        ereport(ERROR,
                (errcode(ERRCODE_INTERNAL_ERROR),
                 errmsg("could not generate random values")));
    PG_RETURN_BYTEA_P(result);
}

namespace {

Datum numeric_of(int64 value)
{
    return DirectFunctionCall1(int8_numeric, Int64GetDatum(value));
}

/* The integer part of a number, as a 64-bit integer (22003 beyond that range, and for NaN). */
int64 integer_part(Datum number)
{
    return DatumGetInt64(DirectFunctionCall1(
        numeric_int8, DirectFunctionCall2(numeric_trunc, number, Int32GetDatum(0))));
}

} // namespace

/* BITAND: the bits two integers share, in two's complement; fractions are cut off first. */
ZARVIK_FUNCTION(zarvik_bitand)
{
    int64 bits = integer_part(PG_GETARG_DATUM(0)) & integer_part(PG_GETARG_DATUM(1));

    PG_RETURN_DATUM(numeric_of(bits));
}

/*
 * NANVL is not strict: a value that is not NaN is returned whatever the substitute, and a NULL
 * substitute maps NaN to NULL.  A NULL value gives NULL.
 */
ZARVIK_FUNCTION(zarvik_nanvl_float8)
{
    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();
    float8 value = PG_GETARG_FLOAT8(0);
    if (!std::isnan(value))
        PG_RETURN_FLOAT8(value);
    if (PG_ARGISNULL(1))
        PG_RETURN_NULL();
    PG_RETURN_FLOAT8(PG_GETARG_FLOAT8(1));
}

ZARVIK_FUNCTION(zarvik_nanvl_float4)
{
    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();
    float4 value = PG_GETARG_FLOAT4(0);
    if (!std::isnan(value))
        PG_RETURN_FLOAT4(value);
    if (PG_ARGISNULL(1))
        PG_RETURN_NULL();
    PG_RETURN_FLOAT4(PG_GETARG_FLOAT4(1));
}

namespace {

[[noreturn]] void division_by_zero()
{
    ereport(ERROR,
            (errcode(ERRCODE_DIVISION_BY_ZERO),
             errmsg("division by zero")));
    pg_unreachable();
}

} // namespace

/*
 * REMAINDER(n2, n1): n2 - n1 * N with N the integer nearest n2 / n1, halves going to the even
 * one.  From the truncating remainder r = n2 - n1 * trunc(n2 / n1): when |r| is more than half
 * of |n1|, or exactly half and trunc(n2 / n1) is odd, N is one step further from zero.
 */
ZARVIK_FUNCTION(zarvik_remainder_numeric)
{
    Datum dividend = PG_GETARG_DATUM(0);
    Datum divisor = PG_GETARG_DATUM(1);
    Datum zero = numeric_of(0);

    if (!numeric_is_nan(DatumGetNumeric(divisor)) &&
        DatumGetInt32(DirectFunctionCall2(numeric_cmp, divisor, zero)) == 0)
        division_by_zero();
    Datum rest = DirectFunctionCall2(numeric_mod, dividend, divisor);

    if (numeric_is_nan(DatumGetNumeric(rest)))
        PG_RETURN_DATUM(rest);

    Datum twice_rest = DirectFunctionCall2(numeric_mul, DirectFunctionCall1(numeric_abs, rest),
                                           numeric_of(2));
    int side = DatumGetInt32(DirectFunctionCall2(numeric_cmp, twice_rest,
                                                 DirectFunctionCall1(numeric_abs, divisor)));
    bool step = side > 0;

    if (side == 0)
    {
        Datum quotient = DirectFunctionCall2(numeric_div_trunc, dividend, divisor);
        Datum parity = DirectFunctionCall2(numeric_mod, quotient, numeric_of(2));

        step = DatumGetInt32(DirectFunctionCall2(numeric_cmp, parity, zero)) != 0;
    }
    if (!step)
        PG_RETURN_DATUM(rest);

    /* One step further from zero moves the remainder by the divisor towards the other side. */
    bool same_sign = (DatumGetInt32(DirectFunctionCall2(numeric_cmp, rest, zero)) > 0) ==
                     (DatumGetInt32(DirectFunctionCall2(numeric_cmp, divisor, zero)) > 0);

    PG_RETURN_DATUM(DirectFunctionCall2(same_sign ? numeric_sub : numeric_add, rest, divisor));
}

/* The C library's remainder is exactly this rule for binary floating point. */
ZARVIK_FUNCTION(zarvik_remainder_float8)
{
    float8 divisor = PG_GETARG_FLOAT8(1);

    if (divisor == 0)
        division_by_zero();
    PG_RETURN_FLOAT8(std::remainder(PG_GETARG_FLOAT8(0), divisor));
}

/*
 * RAISE_APPLICATION_ERROR: an ERROR with SQLSTATE P0001 and the caller's message; the Oracle
 * error number travels in the detail, where a handler reads it with GET STACKED DIAGNOSTICS.
 * There is no stack of earlier errors to keep, so keep_errors changes nothing.
 */
ZARVIK_FUNCTION(zarvik_raise_application_error)
{
    constexpr int32 FIRST_CODE = -20999;
    constexpr int32 LAST_CODE = -20000;

    if (PG_ARGISNULL(0))
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("invalid parameter"),
                 errdetail("The error number is NULL.")));
    int32 code = PG_GETARG_INT32(0);

    if (code < FIRST_CODE || code > LAST_CODE)
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("invalid parameter"),
                 errdetail("The error number %d is outside -20999 to -20000.", code)));
    const char *message = PG_ARGISNULL(1) ? "" : text_to_cstring(PG_GETARG_TEXT_PP(1));

    ereport(ERROR,
            (errcode(ERRCODE_RAISE_EXCEPTION),
             errmsg_internal("%s", message),
             errdetail("application error %d", code)));
    PG_RETURN_VOID();
}
