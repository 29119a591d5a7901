/*
 * utl_match.cpp: UTL_MATCH: edit distance (Levenshtein) and the Jaro-Winkler measure.
 *
 * Strings are compared character by character in the database encoding, case-sensitively.
 * Oracle has no empty string: an empty argument is taken as NULL, for which Oracle returns
 * -1 from edit_distance, 0 from the similarities (100 when both are NULL for
 * edit_distance_similarity) and 0 from jaro_winkler.
 */
#include "zarvik.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include "access/detoast.h"
}

namespace {

/* Winkler's prefix bonus: up to 4 common leading characters, 0.1 each, above a Jaro of 0.7. */
constexpr int WINKLER_PREFIX = 4;
constexpr double WINKLER_SCALE = 0.1;
constexpr double WINKLER_THRESHOLD = 0.7;

/* A string's characters: bytes when every byte is one character, else code points. */
struct chars
{
    const unsigned char *bytes; /* set when one byte is one character */
    pg_wchar *wide;
    int n;
};

inline uint32 char_at(const chars &c, int i)
{
    return c.bytes ? c.bytes[i] : c.wide[i];
}

bool is_ascii(const char *p, int len)
{
    for (int i = 0; i < len; i++)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

chars chars_of(text *t)
{
    const char *p = VARDATA_ANY(t);
    int len = VARSIZE_ANY_EXHDR(t);

    if (!mb_encoding_is_multibyte() || is_ascii(p, len))
        return chars{reinterpret_cast<const unsigned char *>(p), nullptr, len};
    if (static_cast<int64>(len) + 1 > static_cast<int64>(MaxAllocSize / sizeof(pg_wchar)))
        ereport(ERROR,
                (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED),
                 errmsg("utl_match: a string of %d bytes is too long to compare", len),
                 errdetail("Strings of characters beyond ASCII are compared up to %d bytes.",
                           static_cast<int>(MaxAllocSize / sizeof(pg_wchar)) - 1)));

    pg_wchar *w = static_cast<pg_wchar *>(palloc((len + 1) * sizeof(pg_wchar)));
    int n = pg_mb2wchar_with_len(p, w, len);

    return chars{nullptr, w, n};
}

/* NULL or empty: Oracle's NULL. */
bool absent(FunctionCallInfo fcinfo, int arg)
{
    return PG_ARGISNULL(arg) || toast_raw_datum_size(PG_GETARG_DATUM(arg)) == VARHDRSZ;
}

/*
 * Levenshtein distance with one row of the shorter string's length; common leading and trailing
 * characters are taken off first, as they never change the distance.
 */
int edit_distance(const chars &s, const chars &t)
{
    int lo = 0;
    int sn = s.n;
    int tn = t.n;

    while (lo < sn && lo < tn && char_at(s, lo) == char_at(t, lo))
        lo++;
    while (sn > lo && tn > lo && char_at(s, sn - 1) == char_at(t, tn - 1))
    {
        sn--;
        tn--;
    }

    const chars &a = sn - lo >= tn - lo ? s : t; /* the longer: rows */
    const chars &b = sn - lo >= tn - lo ? t : s; /* the shorter: columns */
    int an = (&a == &s ? sn : tn) - lo;
    int bn = (&b == &s ? sn : tn) - lo;

    if (bn == 0)
        return an;

    int *row = static_cast<int *>(palloc((bn + 1) * sizeof(int)));

    for (int j = 0; j <= bn; j++)
        row[j] = j;
    for (int i = 1; i <= an; i++)
    {
        uint32 ca = char_at(a, lo + i - 1);
        int diag = row[0];

        /* Every row when rows are long, else every 256 rows. */
        if ((i & 255) == 0 || bn >= 4096)
            CHECK_FOR_INTERRUPTS();
        row[0] = i;
        for (int j = 1; j <= bn; j++)
        {
            int up = row[j];
            int cost = diag + (ca != char_at(b, lo + j - 1));
            int best = std::min(std::min(up, row[j - 1]) + 1, cost);

            diag = up;
            row[j] = best;
        }
    }
    int d = row[bn];

    pfree(row);
    return d;
}

/*
 * Jaro-Winkler as the U.S. Census Bureau's comparator defines it: matches within half the
 * longer length less one, half the out-of-order matches (rounded down) as transpositions, and
 * the prefix bonus above a Jaro of 0.7.
 */
double jaro_winkler(const chars &s, const chars &t)
{
    int window = std::max(std::max(s.n, t.n) / 2 - 1, 0);
    bool *s_hit = static_cast<bool *>(palloc0(s.n));
    bool *t_hit = static_cast<bool *>(palloc0(t.n));
    int matches = 0;

    for (int i = 0; i < s.n; i++)
    {
        int from = std::max(0, i - window);
        int to = std::min(t.n - 1, i + window);

        if ((i & 255) == 0 || window >= 4096)
            CHECK_FOR_INTERRUPTS();
        for (int j = from; j <= to; j++)
            if (!t_hit[j] && char_at(s, i) == char_at(t, j))
            {
                s_hit[i] = t_hit[j] = true;
                matches++;
                break;
            }
    }
    if (matches == 0)
        return 0.0;

    int half_transpositions = 0;

    for (int i = 0, j = 0; i < s.n; i++)
    {
        if (!s_hit[i])
            continue;
        while (!t_hit[j])
            j++;
        if (char_at(s, i) != char_at(t, j))
            half_transpositions++;
        j++;
    }

    double m = matches;
    double jaro = (m / s.n + m / t.n + (m - half_transpositions / 2) / m) / 3.0;

    if (jaro <= WINKLER_THRESHOLD)
        return jaro;

    int prefix = 0;

    while (prefix < WINKLER_PREFIX && prefix < s.n && prefix < t.n &&
           char_at(s, prefix) == char_at(t, prefix))
        prefix++;
    return jaro + prefix * WINKLER_SCALE * (1.0 - jaro);
}

/* A 0..100 score; the small allowance keeps 0.95 from becoming 94 by rounding error. */
int32 percent_down(double v)
{
    return static_cast<int32>(std::floor(v * 100.0 + 1e-9));
}

} // namespace

ZARVIK_FUNCTION(utl_match_edit_distance)
{
    if (absent(fcinfo, 0) || absent(fcinfo, 1))
        PG_RETURN_INT32(-1);
    PG_RETURN_INT32(edit_distance(chars_of(PG_GETARG_TEXT_PP(0)), chars_of(PG_GETARG_TEXT_PP(1))));
}

/* 100 * (1 - distance / longer length), rounded half up. */
ZARVIK_FUNCTION(utl_match_edit_distance_similarity)
{
    bool a = absent(fcinfo, 0);
    bool b = absent(fcinfo, 1);

    if (a || b)
        PG_RETURN_INT32(a && b ? 100 : 0);

    chars s = chars_of(PG_GETARG_TEXT_PP(0));
    chars t = chars_of(PG_GETARG_TEXT_PP(1));
    int64 longer = std::max(s.n, t.n);
    int64 d = edit_distance(s, t);

    PG_RETURN_INT32(static_cast<int32>((200 * (longer - d) + longer) / (2 * longer)));
}

ZARVIK_FUNCTION(utl_match_jaro_winkler)
{
    if (absent(fcinfo, 0) || absent(fcinfo, 1))
        PG_RETURN_FLOAT8(0.0);
    PG_RETURN_FLOAT8(jaro_winkler(chars_of(PG_GETARG_TEXT_PP(0)), chars_of(PG_GETARG_TEXT_PP(1))));
}

ZARVIK_FUNCTION(utl_match_jaro_winkler_similarity)
{
    if (absent(fcinfo, 0) || absent(fcinfo, 1))
        PG_RETURN_INT32(0);
    PG_RETURN_INT32(
        percent_down(jaro_winkler(chars_of(PG_GETARG_TEXT_PP(0)), chars_of(PG_GETARG_TEXT_PP(1)))));
}
