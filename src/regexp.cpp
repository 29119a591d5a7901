/*
 * regexp.cpp: Oracle's REGEXP_LIKE, REGEXP_COUNT, REGEXP_INSTR, REGEXP_SUBSTR and
 * REGEXP_REPLACE on the server's regular expression engine.
 *
 * Positions and occurrences count characters of the database encoding from 1.  Oracle's match
 * parameter maps onto the engine's flags: by default "." does not match a newline and ^ and $
 * anchor only at the ends of the text (REG_NLSTOP); 'n' lets "." match a newline, 'm' makes ^ and
 * $ anchor at every line, 'i' and 'c' switch case-insensitive and case-sensitive matching (the
 * last one given wins), 'x' ignores white space in the pattern.  Compiled patterns are cached by
 * the server per pattern and flags.
 *
 * Occurrences do not overlap: the search for the next one starts where the previous one ended,
 * one character further after an empty match.
 */
#include "zarvik.h"

extern "C" {
#include "catalog/pg_collation.h"
#include "regex/regex.h"
}

namespace {

/* At most \1 to \9 in a replacement; subexpressions beyond that are never reported. */
constexpr int MAX_SUBEXPR = 9;

constexpr int DEFAULT_FLAGS = REG_ADVANCED | REG_NLSTOP;

[[noreturn]] void out_of_range(const char *what, int value, const char *allowed)
{
    ereport(ERROR,
            (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
             errmsg("argument '%d' is out of range", value),
             errdetail("The %s must be %s.", what, allowed)));
    pg_unreachable();
}

/* The engine's flags for Oracle's match parameter; NULL or empty means the defaults. */
int match_flags(FunctionCallInfo fcinfo, int argno)
{
    int flags = DEFAULT_FLAGS;

    if (argno >= PG_NARGS() || PG_ARGISNULL(argno))
        return flags;
    text *param = PG_GETARG_TEXT_PP(argno);
    const char *p = VARDATA_ANY(param);
    int len = VARSIZE_ANY_EXHDR(param);

    for (int i = 0; i < len; i++)
    {
        switch (p[i])
        {
            case 'i': flags |= REG_ICASE; break;
            case 'c': flags &= ~REG_ICASE; break;
            case 'n': flags &= ~REG_NLSTOP; break;
            case 'm': flags |= REG_NLANCH; break;
            case 'x': flags |= REG_EXPANDED; break;
            default:
                ereport(ERROR,
                        (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                         errmsg("illegal argument for function"),
                         errdetail("The match parameter \"%s\" holds \"%.*s\", which is none of i, c, n, m, x.",
                                   text_to_cstring(param), pg_mblen(p + i), p + i)));
        }
    }
    return flags;
}

/* The text searched: its bytes, and the same characters widened for the engine. */
struct Subject
{
    const char *bytes;
    int nbytes;
    pg_wchar *wide;
    int nchars;
    int *byte_at; /* byte offset of each character and of the end; NULL in single-byte text */
};

Subject make_subject(text *src)
{
    Subject s;

    s.bytes = VARDATA_ANY(src);
    s.nbytes = VARSIZE_ANY_EXHDR(src);
    s.wide = static_cast<pg_wchar *>(palloc((s.nbytes + 1) * sizeof(pg_wchar)));
    s.nchars = pg_mb2wchar_with_len(s.bytes, s.wide, s.nbytes);
    s.byte_at = nullptr;
    if (s.nchars != s.nbytes)
    {
        s.byte_at = static_cast<int *>(palloc((s.nchars + 1) * sizeof(int)));
        int offset = 0;
        for (int i = 0; i < s.nchars; i++)
        {
            s.byte_at[i] = offset;
            offset += pg_mblen(s.bytes + offset);
        }
        s.byte_at[s.nchars] = offset;
    }
    return s;
}

int byte_offset(const Subject &s, int char_offset)
{
    return s.byte_at ? s.byte_at[char_offset] : char_offset;
}

struct Search
{
    regex_t *re;
    Subject subject;
    int next;                            /* character where the next search starts */
    regmatch_t match[MAX_SUBEXPR + 1];   /* the last match and its subexpressions */
};

Search make_search(FunctionCallInfo fcinfo, int flags, int position)
{
    Oid collation = PG_GET_COLLATION();
    Search search;

    if (!OidIsValid(collation))
        collation = DEFAULT_COLLATION_OID;
    search.re = RE_compile_and_cache(PG_GETARG_TEXT_PP(1), flags, collation);
    search.subject = make_subject(PG_GETARG_TEXT_PP(0));
    search.next = position - 1;
    return search;
}

/* The next occurrence; false when there is none. */
bool next_match(Search &search)
{
    Subject &s = search.subject;

    CHECK_FOR_INTERRUPTS();
    if (search.next > s.nchars)
        return false;
    int rc = pg_regexec(search.re, s.wide, s.nchars, search.next, nullptr, MAX_SUBEXPR + 1,
                        search.match, 0);
    if (rc == REG_NOMATCH)
        return false;
    if (rc != REG_OKAY)
    {
        char message[256];

        pg_regerror(rc, search.re, message, sizeof(message));
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_REGULAR_EXPRESSION),
                 errmsg("regular expression failed: %s", message)));
    }
    const regmatch_t &m = search.match[0];
    search.next = m.rm_eo == m.rm_so ? m.rm_eo + 1 : m.rm_eo;
    return true;
}

/* The occurrence-th match from the search's start; false when there are fewer. */
bool nth_match(Search &search, int occurrence)
{
    for (int n = 0; n < occurrence; n++)
        if (!next_match(search))
            return false;
    return true;
}

/* Subexpression n of the last match, or false when the pattern has none such or it took no part. */
bool subexpression(const Search &search, int n, regmatch_t *out)
{
    if (n > MAX_SUBEXPR || static_cast<size_t>(n) > search.re->re_nsub)
        return false;
    *out = search.match[n];
    return out->rm_so >= 0;
}

/*
 * An optional integer argument of at least min (0 or 1); false when it is NULL, which makes the
 * result NULL as in Oracle.
 */
bool int_arg(FunctionCallInfo fcinfo, int argno, int fallback, int min, const char *what, int *value)
{
    if (argno >= PG_NARGS())
    {
        *value = fallback;
        return true;
    }
    if (PG_ARGISNULL(argno))
        return false;
    *value = PG_GETARG_INT32(argno);
    if (*value < min)
        out_of_range(what, *value, min > 0 ? "a positive integer" : "zero or a positive integer");
    return true;
}

text *slice(const Subject &s, int from_char, int to_char)
{
    int from = byte_offset(s, from_char);

    return cstring_to_text_with_len(s.bytes + from, byte_offset(s, to_char) - from);
}

/*
 * Appends the replacement for the last match: \1 to \9 stand for subexpressions (empty when the
 * pattern has none such or it took no part), \\ for one backslash; any other backslash is kept.
 */
void append_replacement(StringInfo out, const Search &search, text *replacement)
{
    const char *p = VARDATA_ANY(replacement);
    const char *end = p + VARSIZE_ANY_EXHDR(replacement);
    const Subject &s = search.subject;

    while (p < end)
    {
        const char *backslash = static_cast<const char *>(memchr(p, '\\', end - p));
        if (backslash == nullptr || backslash + 1 == end)
        {
            appendBinaryStringInfo(out, p, end - p);
            return;
        }
        appendBinaryStringInfo(out, p, backslash - p);
        char c = backslash[1];
        if (c >= '1' && c <= '9')
        {
            regmatch_t sub;
            if (subexpression(search, c - '0', &sub))
            {
                int from = byte_offset(s, sub.rm_so);
                appendBinaryStringInfo(out, s.bytes + from, byte_offset(s, sub.rm_eo) - from);
            }
        }
        else if (c == '\\')
            appendStringInfoChar(out, '\\');
        else
            appendBinaryStringInfo(out, backslash, 2);
        p = backslash + 2;
    }
}

} // namespace

/* REGEXP_LIKE(source, pattern [, match_param]) */
ZARVIK_FUNCTION(zarvik_regexp_like)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    Search search = make_search(fcinfo, match_flags(fcinfo, 2), 1);

    PG_RETURN_BOOL(next_match(search));
}

/* REGEXP_COUNT(source, pattern [, position [, match_param]]) */
ZARVIK_FUNCTION(zarvik_regexp_count)
{
    int position;

    if (PG_ARGISNULL(0) || PG_ARGISNULL(1) || !int_arg(fcinfo, 2, 1, 1, "position", &position))
        PG_RETURN_NULL();
    Search search = make_search(fcinfo, match_flags(fcinfo, 3), position);
    int count = 0;

    while (next_match(search))
        count++;
    PG_RETURN_INT32(count);
}

/* REGEXP_INSTR(source, pattern [, position [, occurrence [, return_opt [, match_param [, subexpr]]]]]) */
ZARVIK_FUNCTION(zarvik_regexp_instr)
{
    int position, occurrence, return_opt, subexpr;

    if (PG_ARGISNULL(0) || PG_ARGISNULL(1) || !int_arg(fcinfo, 2, 1, 1, "position", &position) ||
        !int_arg(fcinfo, 3, 1, 1, "occurrence", &occurrence) ||
        !int_arg(fcinfo, 4, 0, 0, "return option", &return_opt) ||
        !int_arg(fcinfo, 6, 0, 0, "subexpression", &subexpr))
        PG_RETURN_NULL();
    if (return_opt > 1)
        out_of_range("return option", return_opt, "0 or 1");
    Search search = make_search(fcinfo, match_flags(fcinfo, 5), position);
    regmatch_t sub;

    if (!nth_match(search, occurrence) || !subexpression(search, subexpr, &sub))
        PG_RETURN_INT32(0);
    PG_RETURN_INT32((return_opt == 0 ? sub.rm_so : sub.rm_eo) + 1);
}

/* REGEXP_SUBSTR(source, pattern [, position [, occurrence [, match_param [, subexpr]]]]) */
ZARVIK_FUNCTION(zarvik_regexp_substr)
{
    int position, occurrence, subexpr;

    if (PG_ARGISNULL(0) || PG_ARGISNULL(1) || !int_arg(fcinfo, 2, 1, 1, "position", &position) ||
        !int_arg(fcinfo, 3, 1, 1, "occurrence", &occurrence) ||
        !int_arg(fcinfo, 5, 0, 0, "subexpression", &subexpr))
        PG_RETURN_NULL();
    Search search = make_search(fcinfo, match_flags(fcinfo, 4), position);
    regmatch_t sub;

    if (!nth_match(search, occurrence) || !subexpression(search, subexpr, &sub))
        PG_RETURN_NULL();
    PG_RETURN_TEXT_P(slice(search.subject, sub.rm_so, sub.rm_eo));
}

/*
 * REGEXP_REPLACE(source, pattern [, replacement [, position [, occurrence [, match_param]]]]):
 * occurrence 0 (the default) replaces every match, n only the n-th; a NULL replacement removes
 * what matched, and a NULL pattern leaves the source as it is, as Oracle does.
 */
ZARVIK_FUNCTION(zarvik_regexp_replace)
{
    int position, occurrence;

    if (PG_ARGISNULL(0) || !int_arg(fcinfo, 3, 1, 1, "position", &position) ||
        !int_arg(fcinfo, 4, 0, 0, "occurrence", &occurrence))
        PG_RETURN_NULL();
    if (PG_ARGISNULL(1))
        PG_RETURN_DATUM(PG_GETARG_DATUM(0));
    text *replacement = PG_NARGS() > 2 && !PG_ARGISNULL(2) ? PG_GETARG_TEXT_PP(2) : nullptr;
    Search search = make_search(fcinfo, match_flags(fcinfo, 5), position);
    const Subject &s = search.subject;
    StringInfoData out;
    int copied = 0; /* characters of the source already in out */
    int n = 0;

    initStringInfo(&out);
    while (next_match(search))
    {
        n++;
        if (occurrence != 0 && n < occurrence)
            continue;
        const regmatch_t &m = search.match[0];
        int from = byte_offset(s, copied);
        appendBinaryStringInfo(&out, s.bytes + from, byte_offset(s, m.rm_so) - from);
        if (replacement)
            append_replacement(&out, search, replacement);
        copied = m.rm_eo;
        if (occurrence != 0)
            break;
    }
    if (n == 0 || (occurrence != 0 && n < occurrence))
        PG_RETURN_DATUM(PG_GETARG_DATUM(0));
    int from = byte_offset(s, copied);
    appendBinaryStringInfo(&out, s.bytes + from, s.nbytes - from);
    PG_RETURN_TEXT_P(cstring_to_text_with_len(out.data, out.len));
}
