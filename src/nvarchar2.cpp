/*
 * nvarchar2.cpp: the nvarchar2 type, whose declared length counts characters of the database
 * encoding.  Representation, output, type modifier input and planner support are shared with
 * varchar2 (varchar2.cpp).
 *
 * Characters are counted only once the byte length exceeds the declared length: a value of at
 * most that many bytes cannot hold more characters, so short and ASCII-only values never pay
 * for counting.
 */
#include "zarvik.h"

#include <sys/types.h>

extern "C" {
#include "libpq/pqformat.h"
}

namespace {

/* Shared by input and receive: reject a value with more characters than the declared length. */
text *nvarchar2_input(const char *s, size_t len, int32 typmod)
{
    if (typmod >= static_cast<int32>(VARHDRSZ) && len > static_cast<size_t>(typmod - VARHDRSZ))
    {
        size_t chars = pg_mbstrlen_with_len(s, static_cast<int>(len));
        if (chars > static_cast<size_t>(typmod - VARHDRSZ))
            ereport(ERROR,
                    (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                     errmsg("input value length is %zd; too long for type nvarchar2(%zd)",
                            static_cast<ssize_t>(chars), static_cast<ssize_t>(typmod - VARHDRSZ))));
    }

    return cstring_to_text_with_len(s, static_cast<int>(len));
}

} // namespace

ZARVIK_FUNCTION(nvarchar2in)
{
    const char *s = PG_GETARG_CSTRING(0);
    int32 typmod = PG_GETARG_INT32(2);

    PG_RETURN_TEXT_P(nvarchar2_input(s, strlen(s), typmod));
}

ZARVIK_FUNCTION(nvarchar2recv)
{
    StringInfo buf = reinterpret_cast<StringInfo>(PG_GETARG_POINTER(0));
    int32 typmod = PG_GETARG_INT32(2);
    int nbytes;
    char *str = pq_getmsgtext(buf, buf->len - buf->cursor, &nbytes);
    text *result = nvarchar2_input(str, nbytes, typmod);

    pfree(str);
    PG_RETURN_TEXT_P(result);
}

/*
 * Length coercion.  An explicit cast keeps the first max characters; an implicit or assignment
 * cast refuses a value with more.
 */
ZARVIK_FUNCTION(nvarchar2)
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

    const char *s = VARDATA_ANY(source);
    int keep = pg_mbcharcliplen(s, len, max);
    if (keep == len)
        PG_RETURN_DATUM(value);

    if (!is_explicit)
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("input value too long for type nvarchar2(%d)", max)));

    PG_RETURN_TEXT_P(cstring_to_text_with_len(s, keep));
}
