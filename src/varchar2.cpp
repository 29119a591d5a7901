/*
 * varchar2.cpp: the varchar2 type, whose declared length counts bytes, and the concatenation
 * operator shared by varchar2 and nvarchar2.
 *
 * Values have exactly the representation of text, so the comparison, hashing and sending
 * functions are the server's own text functions (bound in the install script); only input,
 * length checks and coercion differ from text.
 *
 * Type modifier: the declared length plus VARHDRSZ, as for the server's character types; below
 * VARHDRSZ (normally -1) means no declared length.
 */
#include "zarvik.h"

#include <sys/types.h>

extern "C" {
#include "access/htup_details.h"
#include "libpq/pqformat.h"
}

namespace {

/* The hint of a length error: the limit counts bytes, which surprises with multibyte text. */
int bytes_hint(const char *s, int len, int max)
{
    return errhint("The length of varchar2(%d) counts bytes; the value has %d bytes in %d "
                   "characters. nvarchar2 counts characters.",
                   max, len, pg_mbstrlen_with_len(s, len));
}

/* Shared by input and receive: reject a value longer in bytes than the declared length. */
text *varchar2_input(const char *s, size_t len, int32 typmod)
{
    if (typmod >= static_cast<int32>(VARHDRSZ) && len > static_cast<size_t>(typmod - VARHDRSZ))
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("input value length is %zd; too long for type varchar2(%zd)",
                        static_cast<ssize_t>(len), static_cast<ssize_t>(typmod - VARHDRSZ)),
                 bytes_hint(s, static_cast<int>(len), typmod - VARHDRSZ)));

    return cstring_to_text_with_len(s, static_cast<int>(len));
}

/*
 * Type modifier input of both types (the name tells the messages apart): one length,
 * at least 1, at most what one value can hold.
 */
int32 char_typmodin(ArrayType *ta, const char *type_name)
{
    int n;
    int32 *tl = ArrayGetIntegerTypmods(ta, &n);

    if (n != 1)
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid type modifier")));
    if (tl[0] < 1)
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("length for type %s must be at least 1", type_name)));
    if (tl[0] > static_cast<int32>(MaxAttrSize))
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("length for type %s cannot exceed %d", type_name,
                        static_cast<int>(MaxAttrSize))));

    return VARHDRSZ + tl[0];
}

} // namespace

ZARVIK_FUNCTION(varchar2in)
{
    const char *s = PG_GETARG_CSTRING(0);
    int32 typmod = PG_GETARG_INT32(2);

    PG_RETURN_TEXT_P(varchar2_input(s, strlen(s), typmod));
}

ZARVIK_FUNCTION(varchar2out)
{
    PG_RETURN_CSTRING(TextDatumGetCString(PG_GETARG_DATUM(0)));
}

/* Both types print their bytes as they are: one implementation, two names. */
ZARVIK_FUNCTION(nvarchar2out)
{
    return varchar2out(fcinfo);
}

ZARVIK_FUNCTION(varchar2recv)
{
    StringInfo buf = reinterpret_cast<StringInfo>(PG_GETARG_POINTER(0));
    int32 typmod = PG_GETARG_INT32(2);
    int nbytes;
    char *str = pq_getmsgtext(buf, buf->len - buf->cursor, &nbytes);
    text *result = varchar2_input(str, nbytes, typmod);

    pfree(str);
    PG_RETURN_TEXT_P(result);
}

ZARVIK_FUNCTION(varchar2typmodin)
{
    PG_RETURN_INT32(char_typmodin(PG_GETARG_ARRAYTYPE_P(0), "varchar2"));
}

ZARVIK_FUNCTION(nvarchar2typmodin)
{
    PG_RETURN_INT32(char_typmodin(PG_GETARG_ARRAYTYPE_P(0), "nvarchar2"));
}

/*
 * Length coercion.  An explicit cast truncates to whole characters; an implicit or assignment
 * cast refuses a value that does not fit.
 */
ZARVIK_FUNCTION(varchar2)
{
    Datum value = PG_GETARG_DATUM(0);
    int32 max = PG_GETARG_INT32(1) - VARHDRSZ;
    bool is_explicit = PG_GETARG_BOOL(2);

    if (max < 0)
        PG_RETURN_DATUM(value);

    VarChar *source = PG_GETARG_VARCHAR_PP(0);
    int len = VARSIZE_ANY_EXHDR(source);
    if (len <= max)
        PG_RETURN_DATUM(value);

    if (!is_explicit)
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("input value length is %d; too long for type varchar2(%d)", len, max),
                 bytes_hint(VARDATA_ANY(source), len, max)));

    const char *s = VARDATA_ANY(source);
    int keep = pg_database_encoding_max_length() > 1 ? pg_mbcliplen(s, len, max) : max;
    PG_RETURN_TEXT_P(cstring_to_text_with_len(s, keep));
}

/* Planner support of both coercion functions: the server's own rule for varchar applies. */
ZARVIK_FUNCTION(zarvik_varchar_transform)
{
    return zarvik_server_varchar_support(fcinfo);
}

/*
 * Concatenation with Oracle's NULL rules, chosen by zarvik.varchar2_null_safe_concat: off, a
 * NULL operand makes the result NULL; on, NULL counts as the empty string and an empty result
 * is NULL.
 */
ZARVIK_FUNCTION(zarvik_concat2)
{
    bool null_a = PG_ARGISNULL(0);
    bool null_b = PG_ARGISNULL(1);
    text *a = null_a ? nullptr : PG_GETARG_TEXT_PP(0);
    text *b = null_b ? nullptr : PG_GETARG_TEXT_PP(1);
    int len_a = null_a ? 0 : VARSIZE_ANY_EXHDR(a);
    int len_b = null_b ? 0 : VARSIZE_ANY_EXHDR(b);

    if (zarvik_varchar2_null_safe_concat)
    {
        if (len_a == 0 && len_b == 0)
            PG_RETURN_NULL();
    }
    else if (null_a || null_b)
        PG_RETURN_NULL();

    text *result = static_cast<text *>(palloc(VARHDRSZ + len_a + len_b));
    SET_VARSIZE(result, VARHDRSZ + len_a + len_b);
    if (len_a > 0)
        memcpy(VARDATA(result), VARDATA_ANY(a), len_a);
    if (len_b > 0)
        memcpy(VARDATA(result) + len_a, VARDATA_ANY(b), len_b);
    PG_RETURN_TEXT_P(result);
}
