/*
 * plvsubst.cpp: PLVsubst, filling a template from a list of values.
 *
 * Each occurrence of the session's substitution keyword in the template is replaced, in order,
 * by the next value.  The keyword is session state: it lives in TopMemoryContext and is not
 * undone by a rollback.
 */
#include "zarvik.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include "catalog/pg_collation.h"
#include "utils/arrayaccess.h"
}

namespace {

constexpr const char DEFAULT_SUBST[] = "%s";

text *current_keyword = nullptr; /* in TopMemoryContext; nullptr until first used */

/* Replaces the keyword; the old one is freed only once the new copy exists. */
void store_keyword(const char *bytes, int len)
{
    text *copy = static_cast<text *>(MemoryContextAlloc(TopMemoryContext, VARHDRSZ + len));

    SET_VARSIZE(copy, VARHDRSZ + len);
    memcpy(VARDATA(copy), bytes, len);
    if (current_keyword)
        pfree(current_keyword);
    current_keyword = copy;
}

text *keyword()
{
    if (current_keyword == nullptr)
        store_keyword(DEFAULT_SUBST, strlen(DEFAULT_SUBST));
    return current_keyword;
}

/* The output function of an array's element type, ready to call. */
struct element_output
{
    Oid elemtype;
    int16 typlen;
    bool typbyval;
    char typalign;
    FmgrInfo proc;
};

/*
 * Looked up once per call site and kept in fn_extra: an output function that keeps a cache of
 * its own (records, arrays) then builds it once, not once per row of the query.
 */
element_output *lookup_output(Oid elemtype, FunctionCallInfo fcinfo)
{
    auto *out = static_cast<element_output *>(fcinfo->flinfo->fn_extra);

    if (out != nullptr && out->elemtype == elemtype)
        return out;
    if (out == nullptr)
        out = static_cast<element_output *>(
            MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof(element_output)));

    char typdelim;
    Oid typioparam;
    Oid typoutput;

    get_type_io_data(elemtype, IOFunc_output, &out->typlen, &out->typbyval, &out->typalign,
                     &typdelim, &typioparam, &typoutput);
    fmgr_info_cxt(typoutput, &out->proc, fcinfo->flinfo->fn_mcxt);
    out->elemtype = elemtype;
    fcinfo->flinfo->fn_extra = out;
    return out;
}

/* The most data bytes a text value can hold: its header and data are one allocation. */
constexpr Size MAX_TEXT_BYTES = MaxAllocSize - VARHDRSZ;

/* Appends to the result, which must stay a text value. */
void append_checked(StringInfo out, const char *bytes, Size len)
{
    if (static_cast<Size>(out->len) + len > MAX_TEXT_BYTES)
        ereport(ERROR,
                (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED),
                 errmsg("plvsubst.string result is too long"),
                 errdetail("A text value holds at most %zu bytes.", MAX_TEXT_BYTES)));
    appendBinaryStringInfo(out, bytes, static_cast<int>(len));
}

/* The template filled from params (nullptr: no values), keyword kw. */
text *plvsubst_string(text *template_in, ArrayType *params, text *kw, FunctionCallInfo fcinfo)
{
    int items = 0;
    element_output *elem = nullptr;
    array_iter iter = {};

    if (params && ARR_NDIM(params) > 0)
    {
        if (ARR_NDIM(params) > 1)
            ereport(ERROR,
                    (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                     errmsg("invalid parameter"),
                     errdetail("Array of arguments has wrong dimension: %d", ARR_NDIM(params))));
        items = ArrayGetNItems(ARR_NDIM(params), ARR_DIMS(params));
        elem = lookup_output(ARR_ELEMTYPE(params), fcinfo);
        zarvik_array_iter_setup(&iter, reinterpret_cast<AnyArrayType *>(params), elem->typlen,
                                elem->typbyval, elem->typalign);
    }

    const char *tp = VARDATA_ANY(template_in);
    int tlen = VARSIZE_ANY_EXHDR(template_in);
    const char *kp = VARDATA_ANY(kw);
    int klen = VARSIZE_ANY_EXHDR(kw);
    bool multibyte = mb_encoding_is_multibyte();
    StringInfoData out;
    int used = 0;
    int copied = 0; /* template bytes before this offset are in out already */
    uint32 turns = 0;

    initStringInfo(&out);
    /* The template is walked a character at a time; the keyword matches at character starts. */
    for (int at = 0; at <= tlen;)
    {
        if ((++turns & 0xFFFF) == 0)
            CHECK_FOR_INTERRUPTS();
        if (at == tlen || tlen - at < klen || memcmp(tp + at, kp, klen) != 0)
        {
            if (at == tlen)
                break;
            int w = multibyte ? std::min(pg_mblen(tp + at), tlen - at) : 1;

            at += w;
            continue;
        }

        /*
         * A substitution point.  The keyword's characters are skipped; an empty keyword skips
         * none, so every place consumes values until they run out.
         */
        if (used >= items)
            ereport(ERROR,
                    (errcode(ERRCODE_SYNTAX_ERROR),
                     errmsg("too few parameters specified for template string")));

        bool isnull;
        Datum value = zarvik_array_iter_next(&iter, &isnull, used, elem->typlen, elem->typbyval,
                                      elem->typalign);

        used++;
        append_checked(&out, tp + copied, at - copied);
        if (isnull)
            append_checked(&out, "NULL", 4);
        else
        {
            char *s = OutputFunctionCall(&elem->proc, value);

            append_checked(&out, s, strlen(s));
            pfree(s);
        }
        at += klen;
        copied = at;
    }
    append_checked(&out, tp + copied, tlen - copied);

    text *result = cstring_to_text_with_len(out.data, out.len);

    pfree(out.data);
    return result;
}

text *keyword_arg(FunctionCallInfo fcinfo, int argno)
{
    if (PG_NARGS() > argno && !PG_ARGISNULL(argno))
        return PG_GETARG_TEXT_PP(argno);
    return keyword();
}

} // namespace

ZARVIK_FUNCTION(plvsubst_string_array)
{
    text *kw = keyword_arg(fcinfo, 2);

    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    PG_RETURN_TEXT_P(plvsubst_string(PG_GETARG_TEXT_PP(0), PG_GETARG_ARRAYTYPE_P(1), kw, fcinfo));
}

ZARVIK_FUNCTION(plvsubst_string_string)
{
    text *kw = keyword_arg(fcinfo, 3);

    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();

    Datum delim = PG_NARGS() > 2 && !PG_ARGISNULL(2) ? PG_GETARG_DATUM(2)
                                                      : CStringGetTextDatum(",");
    Oid collation = OidIsValid(PG_GET_COLLATION()) ? PG_GET_COLLATION() : DEFAULT_COLLATION_OID;
    ArrayType *params = DatumGetArrayTypeP(
        DirectFunctionCall2Coll(text_to_array, collation, PG_GETARG_DATUM(1), delim));

    PG_RETURN_TEXT_P(plvsubst_string(PG_GETARG_TEXT_PP(0), params, kw, fcinfo));
}

ZARVIK_FUNCTION(plvsubst_setsubst)
{
    if (PG_ARGISNULL(0))
        ereport(ERROR,
                (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED),
                 errmsg("substition is NULL"),
                 errdetail("Substitution keyword may not be NULL.")));

    text *kw = PG_GETARG_TEXT_PP(0);

    store_keyword(VARDATA_ANY(kw), VARSIZE_ANY_EXHDR(kw));
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(plvsubst_setsubst_default)
{
    store_keyword(DEFAULT_SUBST, strlen(DEFAULT_SUBST));
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(plvsubst_subst)
{
    text *kw = keyword();

    PG_RETURN_TEXT_P(cstring_to_text_with_len(VARDATA_ANY(kw), VARSIZE_ANY_EXHDR(kw)));
}
