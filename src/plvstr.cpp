/*
 * plvstr.cpp: the multibyte string primitives, Oracle-style substr and instr, and the PLVstr
 * and PLVchr packages.
 *
 * Everything counts in characters of the database encoding.  In single-byte encodings a byte is
 * a character, so those paths read lengths from the header and compare bytes in place; only
 * multibyte encodings walk characters.  Character lengths are always clamped to the bytes that
 * are left, so a damaged value can never make a walk read past its end.
 */
#include "zarvik.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

extern "C" {
#include "catalog/pg_collation.h"
#include "utils/numeric.h"
}

namespace {

/* ---- character walking ---- */

text *detoasted(text *str)
{
    return reinterpret_cast<text *>(PG_DETOAST_DATUM_PACKED(PointerGetDatum(str)));
}

/* Byte length of the character at p, never more than the `left` bytes that remain. */
inline int char_len(const char *p, int left)
{
    int w = pg_mblen(p);

    return w < left ? w : left;
}

/*
 * UTF-8 is self-synchronising: a continuation byte never starts a character, so characters can
 * be counted and a whole valid needle found by looking at bytes alone.
 */
inline bool encoding_is_utf8()
{
    return GetDatabaseEncoding() == PG_UTF8;
}

inline int utf8_char_len(unsigned char c)
{
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0)
        return 2;
    if ((c & 0xF0) == 0xE0)
        return 3;
    if ((c & 0xF8) == 0xF0)
        return 4;
    return 1;
}

/* Bytes walked between interrupt checks in loops over a whole value. */
constexpr int WALK_CHUNK = 1 << 20;

int utf8_count(const char *p, int len)
{
    int n = 0;

    /* In chunks, so that the inner loop stays free of calls and a cancel still gets through. */
    for (int done = 0; done < len; done += WALK_CHUNK)
    {
        int end = std::min(len - done, WALK_CHUNK);

        if (done > 0)
            CHECK_FOR_INTERRUPTS();
        for (int i = 0; i < end; i++)
            n += (static_cast<unsigned char>(p[done + i]) & 0xC0) != 0x80;
    }
    return n;
}

/* Called with a walk's character count: every 2^20 characters a cancel gets through. */
inline void walk_tick(int64 i)
{
    if ((i & (WALK_CHUNK - 1)) == 0)
        CHECK_FOR_INTERRUPTS();
}

/* Characters in len bytes at p (bytes in single-byte encodings). */
int count_chars(const char *p, int len)
{
    if (!mb_encoding_is_multibyte())
        return len;
    if (encoding_is_utf8())
        return utf8_count(p, len);

    int n = 0;

    for (int left = len; left > 0; n++)
    {
        int w = char_len(p, left);

        walk_tick(n);

        p += w;
        left -= w;
    }
    return n;
}

/*
 * Byte offset just past the first `chars` characters of len bytes at p; *skipped receives how
 * many characters that was (fewer when the bytes ran out first).
 */
int skip_chars(const char *p, int len, int chars, int *skipped)
{
    if (!mb_encoding_is_multibyte())
    {
        *skipped = std::min(chars, len);
        return *skipped;
    }

    int pos = 0;
    int i = 0;

    for (; i < chars && pos < len; i++)
    {
        walk_tick(i);
        pos += char_len(p + pos, len - pos);
    }
    *skipped = i;
    return pos;
}

text *empty_text()
{
    return cstring_to_text_with_len("", 0);
}

text *copy_text(const char *p, int len)
{
    return cstring_to_text_with_len(p, len);
}

/* ---- instr ---- */

/*
 * Searching for a needle's bytes, forward or backward, at a cost linear in the haystack whatever
 * the bytes are.  One search serves every occurrence a call asks for: it keeps its tables and
 * state from one match to the next, so the n-th occurrence costs a single pass.
 *
 * Candidates are numbered in the direction of the search ("steps"): forward a step is the byte
 * offset where the needle would start, backward it counts down from the last offset where the
 * needle fits.  Haystack and needle are read through the same mapping, so every loop below
 * serves both directions.
 *
 * A search begins with the way that needs no set-up and moves to the next one when its byte
 * comparisons exceed a few per haystack byte covered:
 *   first_byte  memchr for the needle's first byte, then memcmp: quickest on ordinary text;
 *   skip        Horspool's skip table on the last byte of each window, as the server's strpos;
 *   borders     Knuth-Morris-Pratt over the needle's border table: a bounded amount of work
 *               per haystack byte however repetitive both are, and overlapping occurrences
 *               cost nothing extra because the partial match carries over.
 */
enum class search_way
{
    first_byte,
    skip,
    borders
};

/* Comparisons allowed per byte covered, and once per way, before the next way is taken. */
constexpr int64 SEARCH_COST_FACTOR = 4;
constexpr int64 SEARCH_COST_SLACK = 4096;

struct byte_search
{
    const char *hay;
    const char *needle;
    int hlen;
    int nlen;         /* at least 1 */
    int last;         /* hlen - nlen: the last step (and offset) where the needle fits */
    bool backward;
    search_way way;
    int64 charged;    /* bytes of comparisons made since the current way began */
    int base;         /* step at which it began */
    int *borders;     /* borders: length of the longest proper border of each needle prefix */
    int read;         /* borders: the next haystack byte to read, in steps */
    int matched;      /* borders: needle bytes matched just before it */
    uint32 turns;     /* loop turns, for interrupt checks */
    int skip[256];    /* skip: shift of the window by its last byte */
};

inline unsigned char hay_at(const byte_search *s, int k)
{
    return static_cast<unsigned char>(s->backward ? s->hay[s->hlen - 1 - k] : s->hay[k]);
}

inline unsigned char needle_at(const byte_search *s, int k)
{
    return static_cast<unsigned char>(s->backward ? s->needle[s->nlen - 1 - k] : s->needle[k]);
}

/* Byte offset of the candidate at a step, and back (the mapping is its own inverse). */
inline int step_offset(const byte_search *s, int step)
{
    return s->backward ? s->last - step : step;
}

inline bool matches_at(byte_search *s, int step)
{
    s->charged += s->nlen;
    return memcmp(s->hay + step_offset(s, step), s->needle, s->nlen) == 0;
}

inline void search_tick(byte_search *s)
{
    if ((++s->turns & 0xFFFF) == 0)
        CHECK_FOR_INTERRUPTS();
}

inline bool over_budget(const byte_search *s, int step)
{
    return s->charged > SEARCH_COST_FACTOR * (step - s->base) + 2 * static_cast<int64>(s->nlen) +
                            SEARCH_COST_SLACK;
}

void search_init(byte_search *s, const char *hay, int hlen, const char *needle, int nlen,
                 bool backward)
{
    s->hay = hay;
    s->needle = needle;
    s->hlen = hlen;
    s->nlen = nlen;
    s->last = hlen - nlen;
    s->backward = backward;
    s->way = search_way::first_byte;
    s->charged = 0;
    s->base = 0;
    s->borders = nullptr;
    s->read = 0;
    s->matched = 0;
    s->turns = 0;
}

/* Moves the search to the next way; the candidates before step are settled. */
void escalate(byte_search *s, int step)
{
    s->charged = 0;
    s->base = step;
    if (s->way == search_way::first_byte)
    {
        s->way = search_way::skip;
        for (int &shift : s->skip)
            shift = s->nlen;
        for (int k = 0; k < s->nlen - 1; k++)
            s->skip[needle_at(s, k)] = s->nlen - 1 - k;
        return;
    }

    s->way = search_way::borders;
    /* A needle may be nearly 1 GB long: its table may be larger than palloc allows. */
    s->borders = static_cast<int *>(
        MemoryContextAllocHuge(CurrentMemoryContext, sizeof(int) * static_cast<Size>(s->nlen)));
    s->borders[0] = 0;
    for (int q = 1; q < s->nlen; q++)
    {
        int t = s->borders[q - 1];

        while (t > 0 && needle_at(s, q) != needle_at(s, t))
            t = s->borders[t - 1];
        if (needle_at(s, q) == needle_at(s, t))
            t++;
        s->borders[q] = t;
    }
    s->read = step;
    s->matched = 0;
}

constexpr int SEARCH_NONE = -1;
constexpr int SEARCH_ESCALATED = -2;

int search_first_byte(byte_search *s, int step)
{
    const unsigned char first = needle_at(s, 0);

    while (step <= s->last)
    {
        search_tick(s);
        if (!s->backward)
        {
            const void *hit = memchr(s->hay + step, first, s->last - step + 1);

            if (hit == nullptr)
                return SEARCH_NONE;
            step = static_cast<int>(static_cast<const char *>(hit) - s->hay);
        }
        else
        {
            /* The window's first byte in the search's direction is its last byte in memory. */
            while (step <= s->last && hay_at(s, step) != first)
                if ((++step & (WALK_CHUNK - 1)) == 0)
                    CHECK_FOR_INTERRUPTS();
            if (step > s->last)
                return SEARCH_NONE;
        }
        if (s->nlen == 1)
            return step;
        if (over_budget(s, step))
        {
            escalate(s, step);
            return SEARCH_ESCALATED;
        }
        if (matches_at(s, step))
            return step;
        step++;
    }
    return SEARCH_NONE;
}

int search_skip(byte_search *s, int step)
{
    const unsigned char last_byte = needle_at(s, s->nlen - 1);

    while (step <= s->last)
    {
        search_tick(s);

        unsigned char c = hay_at(s, step + s->nlen - 1);

        if (c == last_byte)
        {
            if (over_budget(s, step))
            {
                escalate(s, step);
                return SEARCH_ESCALATED;
            }
            if (matches_at(s, step))
                return step;
        }
        step += s->skip[c];
    }
    return SEARCH_NONE;
}

int search_borders(byte_search *s, int step)
{
    /* The partial match must not begin before the first candidate wanted. */
    while (s->matched > 0 && s->read - s->matched < step)
        s->matched = s->borders[s->matched - 1];
    if (s->read - s->matched < step)
        s->read = step;

    while (s->read < s->hlen)
    {
        search_tick(s);

        unsigned char c = hay_at(s, s->read);

        while (s->matched > 0 && c != needle_at(s, s->matched))
            s->matched = s->borders[s->matched - 1];
        if (c == needle_at(s, s->matched))
            s->matched++;
        s->read++;
        if (s->matched == s->nlen)
        {
            s->matched = s->borders[s->nlen - 1];
            return s->read - s->nlen;
        }
    }
    return SEARCH_NONE;
}

/*
 * Offset of the next occurrence: forward the first at or after offset `from`, backward the last
 * at or before it; -1 when there is none.  Successive calls must move in the search's direction.
 */
int search_next(byte_search *s, int from)
{
    if (from < 0 || (!s->backward && from > s->last))
        return -1;

    int step = s->backward ? std::max(s->last - from, 0) : from;

    if (step > s->last)
        return -1;
    for (;;)
    {
        int found;

        switch (s->way)
        {
            case search_way::first_byte:
                found = search_first_byte(s, step);
                break;
            case search_way::skip:
                found = search_skip(s, step);
                break;
            default:
                found = search_borders(s, step);
                break;
        }
        if (found == SEARCH_NONE)
            return -1;
        if (found != SEARCH_ESCALATED)
            return step_offset(s, found);
        step = s->way == search_way::borders ? s->read : s->base;
    }
}

int sb_instr(const char *hay, int hlen, const char *needle, int nlen, int start, int n)
{
    int matches = 0;
    byte_search s;

    if (start > 0)
    {
        int from = start - 1;

        if (from >= hlen - nlen + 1)
            return 0;
        if (nlen == 0)
        {
            /* Every candidate matches: the n-th is n - 1 places on, if it exists. */
            int64 at = static_cast<int64>(from) + n - 1;

            return at <= hlen ? static_cast<int>(at + 1) : 0;
        }
        search_init(&s, hay, hlen, needle, nlen, false);
        while ((from = search_next(&s, from)) >= 0)
        {
            if (++matches == n)
                return from + 1;
            from++;
        }
        return 0;
    }

    int from = std::min(hlen + start, hlen - nlen);

    if (from < 0)
        return 0;
    if (nlen == 0)
    {
        int64 at = static_cast<int64>(from) - n + 1;

        return at >= 0 ? static_cast<int>(at + 1) : 0;
    }
    search_init(&s, hay, hlen, needle, nlen, true);
    while ((from = search_next(&s, from)) >= 0)
    {
        if (++matches == n)
            return from + 1;
        from--;
    }
    return 0;
}

/* Forward search in a multibyte encoding: characters are walked once, nothing is allocated. */
int mb_instr_forward(const char *hay, int hlen, const char *needle, int nlen, int start, int n)
{
    int skipped;
    int pos = skip_chars(hay, hlen, start - 1, &skipped);
    int64 index = start - 1; /* character number of the candidate at pos */

    if (skipped < index)
        return 0; /* start lies more than one place past the last character */
    if (nlen == 0)
    {
        /* Every candidate matches, up to the place just past the last character. */
        int64 at = index + n - 1;
        int64 chars = skipped + count_chars(hay + pos, hlen - pos);

        return at <= chars ? static_cast<int>(at + 1) : 0;
    }

    int matches = 0;
    int at;
    byte_search s;

    search_init(&s, hay, hlen, needle, nlen, false);
    if (encoding_is_utf8())
    {
        /* A valid needle found byte-wise always starts at a character boundary. */
        while ((at = search_next(&s, pos)) >= 0)
        {
            index += utf8_count(hay + pos, at - pos);
            if (++matches == n)
                return static_cast<int>(index + 1);
            pos = at + std::min(utf8_char_len(static_cast<unsigned char>(hay[at])), hlen - at);
            index++;
        }
        return 0;
    }

    /*
     * Elsewhere the bytes of a needle may also appear inside a character: a hit counts only
     * where the walk of the characters lands on it, otherwise the search goes on from the
     * character after.
     */
    while ((at = search_next(&s, pos)) >= 0)
    {
        while (pos < at)
        {
            walk_tick(index);
            pos += char_len(hay + pos, hlen - pos);
            index++;
        }
        if (pos > at)
            continue;
        if (++matches == n)
            return static_cast<int>(index + 1);
        pos += char_len(hay + pos, hlen - pos);
        index++;
    }
    return 0;
}

/*
 * Where the characters of a multibyte value start.  UTF-8 tells by the byte itself; other
 * encodings need one walk from the start, kept as one bit per byte.
 */
struct char_starts
{
    const char *p;
    int len;
    uint8 *bits; /* nullptr in UTF-8 */
};

int char_starts_build(char_starts *cs, const char *p, int len)
{
    cs->p = p;
    cs->len = len;
    cs->bits = nullptr;
    if (encoding_is_utf8())
        return utf8_count(p, len);

    cs->bits = static_cast<uint8 *>(palloc0(len / 8 + 1));

    int n = 0;

    for (int pos = 0; pos < len; n++)
    {
        walk_tick(n);
        cs->bits[pos / 8] |= static_cast<uint8>(1 << (pos % 8));
        pos += char_len(p + pos, len - pos);
    }
    return n;
}

inline bool char_starts_at(const char_starts *cs, int pos)
{
    if (cs->bits == nullptr)
        return (static_cast<unsigned char>(cs->p[pos]) & 0xC0) != 0x80;
    return (cs->bits[pos / 8] >> (pos % 8)) & 1;
}

/* Characters starting in [from, to). */
int char_starts_between(const char_starts *cs, int from, int to)
{
    if (cs->bits == nullptr)
        return utf8_count(cs->p + from, to - from);

    int n = 0;

    for (int pos = from; pos < to; pos++)
        n += char_starts_at(cs, pos);
    return n;
}

/*
 * Backward search in a multibyte encoding.  The byte search runs from the first candidate
 * down; each hit that starts a character gets its character number by counting the characters
 * between it and the previous one, so the whole search walks the haystack a bounded number of
 * times.
 */
int mb_instr_backward(const char *h, int hlen, const char *nd, int nlen, int start, int n)
{
    char_starts cs;
    int chars = char_starts_build(&cs, h, hlen);
    int64 first = std::min<int64>(static_cast<int64>(chars) + start, chars - count_chars(nd, nlen));

    if (first < 0)
        return 0;
    if (nlen == 0)
    {
        /* Every candidate matches. */
        int64 at = first - n + 1;

        return at >= 0 ? static_cast<int>(at + 1) : 0;
    }

    /* Offset of character number first: count back from the end. */
    int64 index = chars;
    int offset = hlen;

    while (index > first)
    {
        offset--;
        if (char_starts_at(&cs, offset))
        {
            index--;
            walk_tick(index);
        }
    }

    byte_search s;
    int matches = 0;
    int at;
    int from = offset;

    search_init(&s, h, hlen, nd, nlen, true);
    while ((at = search_next(&s, from)) >= 0)
    {
        if (char_starts_at(&cs, at))
        {
            index -= char_starts_between(&cs, at, offset);
            offset = at;
            if (++matches == n)
                return static_cast<int>(index + 1);
        }
        from = at - 1;
    }
    return 0;
}

/* The character-counting search, forward or backward. */
int mb_instr_scan(text *hay, text *needle, int start, int n)
{
    const char *h = VARDATA_ANY(hay);
    const char *nd = VARDATA_ANY(needle);
    int hlen = VARSIZE_ANY_EXHDR(hay);
    int nlen = VARSIZE_ANY_EXHDR(needle);

    if (start > 0)
        return mb_instr_forward(h, hlen, nd, nlen, start, n);
    return mb_instr_backward(h, hlen, nd, nlen, start, n);
}

} // namespace

/* ---- primitives ---- */

int mb_char_count(text *str)
{
    text *t = detoasted(str);

    return count_chars(VARDATA_ANY(t), VARSIZE_ANY_EXHDR(t));
}

text *mb_substring(text *str, int start, int len)
{
    if (start == 0)
        start = 1;
    if (start < 0)
    {
        str = detoasted(str);
        start = count_chars(VARDATA_ANY(str), VARSIZE_ANY_EXHDR(str)) + start + 1;
        if (start <= 0)
            return empty_text();
    }
    if (len < 0)
        return DatumGetTextP(DirectFunctionCall2Coll(text_substr_no_len, InvalidOid,
                                                     PointerGetDatum(str), Int32GetDatum(start)));
    return DatumGetTextP(DirectFunctionCall3Coll(text_substr, InvalidOid, PointerGetDatum(str),
                                                 Int32GetDatum(start), Int32GetDatum(len)));
}

int mb_count_chars(const char *p, int len)
{
    return count_chars(p, len);
}

int mb_skip_chars(const char *p, int len, int chars, int *skipped)
{
    return skip_chars(p, len, chars, skipped);
}

int byte_instr(const char *hay, int hlen, const char *needle, int nlen, int start, int n)
{
    return sb_instr(hay, hlen, needle, nlen, start, n);
}

int ora_instr(text *hay, text *needle, int start, int n)
{
    if (n < 1)
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("invalid parameter"),
                 errdetail("Four parameter isn't positive.")));

    hay = detoasted(hay);
    needle = detoasted(needle);
    if (mb_encoding_is_multibyte())
        return mb_instr_scan(hay, needle, start, n);
    return sb_instr(VARDATA_ANY(hay), VARSIZE_ANY_EXHDR(hay), VARDATA_ANY(needle),
                    VARSIZE_ANY_EXHDR(needle), start, n);
}

/* ---- substr and instr ---- */

namespace {

Datum substr_to_end(FunctionCallInfo fcinfo)
{
    PG_RETURN_TEXT_P(mb_substring(reinterpret_cast<text *>(PG_GETARG_POINTER(0)),
                                  PG_GETARG_INT32(1), -1));
}

Datum substr_len(FunctionCallInfo fcinfo)
{
    int32 len = PG_GETARG_INT32(2);

    if (len < 0)
        PG_RETURN_NULL();
    PG_RETURN_TEXT_P(mb_substring(reinterpret_cast<text *>(PG_GETARG_POINTER(0)),
                                  PG_GETARG_INT32(1), len));
}

} // namespace

ZARVIK_FUNCTION(oracle_substr2)
{
    return substr_to_end(fcinfo);
}

ZARVIK_FUNCTION(oracle_substr3)
{
    return substr_len(fcinfo);
}

ZARVIK_FUNCTION(plvstr_substr2)
{
    return substr_to_end(fcinfo);
}

ZARVIK_FUNCTION(plvstr_substr3)
{
    return substr_len(fcinfo);
}

ZARVIK_FUNCTION(plvstr_instr2)
{
    PG_RETURN_INT32(ora_instr(PG_GETARG_TEXT_PP(0), PG_GETARG_TEXT_PP(1), 1, 1));
}

ZARVIK_FUNCTION(plvstr_instr3)
{
    PG_RETURN_INT32(ora_instr(PG_GETARG_TEXT_PP(0), PG_GETARG_TEXT_PP(1), PG_GETARG_INT32(2), 1));
}

ZARVIK_FUNCTION(plvstr_instr4)
{
    PG_RETURN_INT32(ora_instr(PG_GETARG_TEXT_PP(0), PG_GETARG_TEXT_PP(1), PG_GETARG_INT32(2),
                              PG_GETARG_INT32(3)));
}

/* ---- PLVstr ---- */

namespace {

inline bool is_white(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/* The most data bytes a text value can hold: its header and data are one allocation. */
constexpr Size MAX_TEXT_BYTES = MaxAllocSize - VARHDRSZ;

/* Concatenates up to three texts into one new value; name is the SQL function, for the error. */
text *concat3(text *a, text *b, text *c, const char *name)
{
    int la = VARSIZE_ANY_EXHDR(a);
    int lb = VARSIZE_ANY_EXHDR(b);
    int lc = VARSIZE_ANY_EXHDR(c);

    if (static_cast<Size>(la) + lb + lc > MAX_TEXT_BYTES)
        ereport(ERROR,
                (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED),
                 errmsg("%s result is too long", name),
                 errdetail("A text value holds at most %zu bytes.", MAX_TEXT_BYTES)));

    text *result = static_cast<text *>(palloc(VARHDRSZ + la + lb + lc));
    char *p = VARDATA(result);

    memcpy(p, VARDATA_ANY(a), la);
    memcpy(p + la, VARDATA_ANY(b), lb);
    memcpy(p + la + lb, VARDATA_ANY(c), lc);
    SET_VARSIZE(result, VARHDRSZ + la + lb + lc);
    return result;
}

inline int clamp_int(int64 v)
{
    return static_cast<int>(std::clamp<int64>(v, PG_INT32_MIN, PG_INT32_MAX));
}

template <typename T> bool is_prefix_number(T n, T prefix)
{
    for (;;)
    {
        if (n == prefix)
            return true;
        /* 0 divides into itself: a negative prefix not met by now never will be. */
        if (n == 0)
            return false;
        n /= 10;
        if (n < prefix)
            return false;
    }
}

} // namespace

/*
 * Collapses white space: leading and trailing runs vanish, inner runs become one space.  Control
 * characters other than the white-space ones are dropped, and so is any lone byte above 0x7F:
 * in a single-byte encoding that means every byte 0x80-0xFF, whereas a whole multibyte
 * character is kept.
 */
ZARVIK_FUNCTION(plvstr_normalize)
{
    text *str = PG_GETARG_TEXT_PP(0);
    const char *p = VARDATA_ANY(str);
    int len = VARSIZE_ANY_EXHDR(str);
    bool multibyte = mb_encoding_is_multibyte();
    text *result = static_cast<text *>(palloc(VARHDRSZ + len));
    char *out = VARDATA(result);
    char *o = out;
    bool written = false;
    bool pending = false;

    for (int i = 0; i < len;)
    {
        /* Read signed, so that 0x80-0xFF fall below the space with the control bytes. */
        signed char c = static_cast<signed char>(p[i]);
        int w = multibyte ? char_len(p + i, len - i) : 1;

        if (is_white(p[i]))
            pending = written;
        else if (c > 0x20 || w > 1)
        {
            if (pending)
            {
                *o++ = ' ';
                pending = false;
            }
            memcpy(o, p + i, w);
            o += w;
            written = true;
        }
        i += w;
    }
    SET_VARSIZE(result, VARHDRSZ + (o - out));
    PG_RETURN_TEXT_P(result);
}

ZARVIK_FUNCTION(plvstr_is_prefix_text)
{
    text *str = PG_GETARG_TEXT_PP(0);
    text *prefix = PG_GETARG_TEXT_PP(1);
    bool case_sensitive = PG_GETARG_BOOL(2);
    bool multibyte = mb_encoding_is_multibyte();

    if (!case_sensitive && multibyte)
    {
        /* lower() needs a collation; without one from the call, the database's own serves. */
        Oid collation = OidIsValid(PG_GET_COLLATION()) ? PG_GET_COLLATION() : DEFAULT_COLLATION_OID;

        str = DatumGetTextPP(DirectFunctionCall1Coll(lower, collation, PointerGetDatum(str)));
        prefix = DatumGetTextPP(DirectFunctionCall1Coll(lower, collation, PointerGetDatum(prefix)));
    }

    const char *s = VARDATA_ANY(str);
    const char *q = VARDATA_ANY(prefix);
    int slen = VARSIZE_ANY_EXHDR(str);
    int plen = VARSIZE_ANY_EXHDR(prefix);
    bool fold = !case_sensitive && !multibyte;
    int i = 0;

    if (plen > slen)
        PG_RETURN_BOOL(false);
    for (; i < plen; i++)
    {
        unsigned char a = static_cast<unsigned char>(s[i]);
        unsigned char b = static_cast<unsigned char>(q[i]);

        if (fold ? pg_toupper(a) != pg_toupper(b) : a != b)
            break;
    }
    PG_RETURN_BOOL(i == plen);
}

ZARVIK_FUNCTION(plvstr_is_prefix_int)
{
    PG_RETURN_BOOL(is_prefix_number<int32>(PG_GETARG_INT32(0), PG_GETARG_INT32(1)));
}

ZARVIK_FUNCTION(plvstr_is_prefix_int64)
{
    PG_RETURN_BOOL(is_prefix_number<int64>(PG_GETARG_INT64(0), PG_GETARG_INT64(1)));
}

/*
 * The characters from..to reversed.  Nothing is allocated but the result: the characters are
 * walked forward and copied into it from its end, so any value the server can hold can be
 * reversed.
 */
ZARVIK_FUNCTION(plvstr_rvrs)
{
    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();

    text *str = PG_GETARG_TEXT_PP(0);
    const char *p = VARDATA_ANY(str);
    int bytes = VARSIZE_ANY_EXHDR(str);
    bool multibyte = mb_encoding_is_multibyte();
    int len = count_chars(p, bytes);
    int64 start = PG_ARGISNULL(1) ? 1 : PG_GETARG_INT32(1);
    int64 end;

    /* Of an empty string the default end is 0, below the default start: that is an error. */
    if (!PG_ARGISNULL(2))
        end = PG_GETARG_INT32(2);
    else
        end = start >= 0 ? len : -len;

    if ((start > end && start > 0) || (start < end && start < 0))
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("invalid parameter"),
                 errdetail("Second parameter is bigger than third.")));

    /* A negative start is the right-hand bound once both are mapped from the end. */
    int64 from = start < 0 ? end + len + 1 : start;
    int64 to = start < 0 ? start + len + 1 : end;

    from = std::max<int64>(from, 1);
    to = std::min<int64>(to, len);
    if (to < from)
        PG_RETURN_TEXT_P(empty_text());

    int count = static_cast<int>(to - from + 1);
    int skipped;
    int first = skip_chars(p, bytes, static_cast<int>(from - 1), &skipped);
    int out_bytes = skip_chars(p + first, bytes - first, count, &skipped);
    text *result = static_cast<text *>(palloc(VARHDRSZ + out_bytes));
    char *o = VARDATA(result) + out_bytes;

    if (!multibyte)
        for (int i = 0; i < out_bytes; i++)
            *--o = p[first + i];
    else
        for (int pos = first, i = 0; i < count; i++)
        {
            int w = char_len(p + pos, bytes - pos);

            walk_tick(i);
            o -= w;
            memcpy(o, p + pos, w);
            pos += w;
        }
    SET_VARSIZE(result, VARHDRSZ + out_bytes);
    PG_RETURN_TEXT_P(result);
}

ZARVIK_FUNCTION(plvstr_lpart)
{
    text *str = PG_GETARG_TEXT_PP(0);
    int p = ora_instr(str, PG_GETARG_TEXT_PP(1), PG_GETARG_INT32(2), PG_GETARG_INT32(3));

    if (p > 0)
        PG_RETURN_TEXT_P(mb_substring(str, 1, p - 1));
    if (PG_GETARG_BOOL(4))
        PG_RETURN_TEXT_P(copy_text(VARDATA_ANY(str), VARSIZE_ANY_EXHDR(str)));
    PG_RETURN_NULL();
}

ZARVIK_FUNCTION(plvstr_rpart)
{
    text *str = PG_GETARG_TEXT_PP(0);
    int p = ora_instr(str, PG_GETARG_TEXT_PP(1), PG_GETARG_INT32(2), PG_GETARG_INT32(3));

    /*
     * The right part begins one character after the divider's first character: the rest of a
     * divider of several characters stays at its front.
     */
    if (p > 0)
        PG_RETURN_TEXT_P(mb_substring(str, p + 1, -1));
    if (PG_GETARG_BOOL(4))
        PG_RETURN_TEXT_P(copy_text(VARDATA_ANY(str), VARSIZE_ANY_EXHDR(str)));
    PG_RETURN_NULL();
}

ZARVIK_FUNCTION(plvstr_lstrip)
{
    text *str = PG_GETARG_TEXT_PP(0);
    text *sub = PG_GETARG_TEXT_PP(1);
    int32 num = PG_GETARG_INT32(2);
    const char *p = VARDATA_ANY(str);
    int len = VARSIZE_ANY_EXHDR(str);
    const char *s = VARDATA_ANY(sub);
    int slen = VARSIZE_ANY_EXHDR(sub);

    if (slen > 0)
        for (; num > 0 && len >= slen && memcmp(p, s, slen) == 0; num--)
        {
            p += slen;
            len -= slen;
        }
    PG_RETURN_TEXT_P(copy_text(p, len));
}

ZARVIK_FUNCTION(plvstr_rstrip)
{
    text *str = PG_GETARG_TEXT_PP(0);
    text *sub = PG_GETARG_TEXT_PP(1);
    int32 num = PG_GETARG_INT32(2);
    const char *p = VARDATA_ANY(str);
    int len = VARSIZE_ANY_EXHDR(str);
    const char *s = VARDATA_ANY(sub);
    int slen = VARSIZE_ANY_EXHDR(sub);

    if (slen == 0 || num <= 0)
        PG_RETURN_TEXT_P(copy_text(p, len));

    /*
     * In multibyte encodings other than UTF-8 the bytes of a character can end another one
     * (EUC-JP's three-byte 8f b0 a1 ends with the two-byte b0 a1): a suffix is only cut where a
     * character starts, so that the result never ends in half a character.
     */
    bool *starts = nullptr;

    if (mb_encoding_is_multibyte() && !encoding_is_utf8())
    {
        starts = static_cast<bool *>(palloc0(len + 1));
        for (int i = 0; i < len; i += char_len(p + i, len - i))
            starts[i] = true;
        starts[len] = true;
    }
    for (; num > 0 && len >= slen && memcmp(p + len - slen, s, slen) == 0; num--)
    {
        if (starts && !starts[len - slen])
            break;
        len -= slen;
    }
    PG_RETURN_TEXT_P(copy_text(p, len));
}

ZARVIK_FUNCTION(plvstr_left)
{
    text *str = PG_GETARG_TEXT_PP(0);
    int64 n = PG_GETARG_INT32(1);

    if (n < 0)
        n += mb_char_count(str);
    PG_RETURN_TEXT_P(mb_substring(str, 1, static_cast<int>(std::max<int64>(n, 0))));
}

/*
 * The last n characters (n < 0: all but the first -n), taken as substr from -n.  Since start 0
 * is read as 1, a count of 0 (or a negative one that reaches 0) gives the whole string, and a
 * count beyond the length starts before the first character and gives an empty string.
 */
ZARVIK_FUNCTION(plvstr_right)
{
    text *str = PG_GETARG_TEXT_PP(0);
    int64 n = PG_GETARG_INT32(1);

    if (n < 0)
        n += mb_char_count(str);
    PG_RETURN_TEXT_P(mb_substring(str, static_cast<int>(-std::max<int64>(n, 0)), -1));
}

ZARVIK_FUNCTION(plvstr_swap)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();

    text *str = PG_GETARG_TEXT_PP(0);
    text *replace = PG_GETARG_TEXT_PP(1);
    int64 start = PG_ARGISNULL(2) ? 1 : PG_GETARG_INT32(2);
    /* A negative stretch would repeat characters in front of the replacement. */
    int64 oldlen = PG_ARGISNULL(3) ? mb_char_count(replace) : std::max(PG_GETARG_INT32(3), 0);
    int64 n = mb_char_count(str);

    if (start <= 0)
        start += n + 1;
    /* Before the first character (0 or below once mapped) or past the last: nothing to swap. */
    if (start <= 0 || start > n)
        PG_RETURN_TEXT_P(copy_text(VARDATA_ANY(str), VARSIZE_ANY_EXHDR(str)));

    text *tail = mb_substring(str, clamp_int(start + oldlen), -1);

    if (start == 1)
        PG_RETURN_TEXT_P(concat3(replace, tail, empty_text(), "plvstr.swap"));
    PG_RETURN_TEXT_P(
        concat3(mb_substring(str, 1, static_cast<int>(start - 1)), replace, tail, "plvstr.swap"));
}

ZARVIK_FUNCTION(plvstr_betwn_i)
{
    text *str = PG_GETARG_TEXT_PP(0);
    int64 start = PG_GETARG_INT32(1);
    int64 end = PG_GETARG_INT32(2);
    bool inclusive = PG_GETARG_BOOL(3);

    if ((start < 0 && end > 0) || (start > 0 && end < 0) || start > end)
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("invalid parameter"),
                 errdetail("Wrong positions.")));

    if (start < 0)
    {
        int n = mb_char_count(str);

        start += n + 1;
        end += n + 1;
    }
    if (!inclusive)
    {
        start++;
        end--;
    }
    /*
     * Positions mapped before the first character are cut to it rather than handed on as
     * negative starts, which would count from the end again.
     */
    if (start < 0)
        start = 1;
    if (start > end)
        PG_RETURN_TEXT_P(empty_text());
    PG_RETURN_TEXT_P(mb_substring(str, clamp_int(start), clamp_int(end - start + 1)));
}

ZARVIK_FUNCTION(plvstr_betwn_c)
{
    for (int i : {0, 1, 3, 4, 5, 6})
        if (PG_ARGISNULL(i))
            PG_RETURN_NULL();

    text *str = PG_GETARG_TEXT_PP(0);
    text *start = PG_GETARG_TEXT_PP(1);
    text *end = PG_ARGISNULL(2) ? start : PG_GETARG_TEXT_PP(2);
    int32 startnth = PG_GETARG_INT32(3);
    int32 endnth = PG_GETARG_INT32(4);
    bool inclusive = PG_GETARG_BOOL(5);
    bool gotoend = PG_GETARG_BOOL(6);
    int64 from;
    int64 to;

    if (startnth == 0)
    {
        from = 1;
        to = ora_instr(str, end, 1, endnth);
    }
    else
    {
        from = ora_instr(str, start, 1, startnth);
        to = ora_instr(str, end, clamp_int(from + 1), endnth);
        if (from == 0)
            PG_RETURN_NULL();
    }

    bool end_found = to > 0;

    if (inclusive)
        to += mb_char_count(end) - 1;
    else
    {
        if (startnth != 0)
            from += mb_char_count(start);
        to--;
    }

    /* A missing end marker never yields a stretch of its own length: it is the end or nothing. */
    if (!end_found)
    {
        if (!gotoend)
            PG_RETURN_NULL();
        to = mb_char_count(str);
    }
    else if (to < from || to < 1)
    {
        if (to > 0 || !gotoend)
            PG_RETURN_NULL();
        to = mb_char_count(str);
    }
    PG_RETURN_TEXT_P(mb_substring(str, clamp_int(from), clamp_int(to - from + 1)));
}

/* ---- PLVchr ---- */

namespace {

constexpr std::array<const char *, 33> char_names = {
    "NULL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "DEL", "BS",  "HT",  "NL",
    "VT",   "NP",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN",  "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "SP"};

enum class char_kind : int32
{
    blank = 1,
    digit = 2,
    quote = 3,
    other = 4,
    letter = 5
};

bool is_kind(unsigned char c, int32 kind)
{
    switch (static_cast<char_kind>(kind))
    {
        case char_kind::blank:
            return c == ' ';
        case char_kind::digit:
            return c >= '0' && c <= '9';
        case char_kind::quote:
            return c == '\'';
        case char_kind::other:
            return (c >= 0x20 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) ||
                   (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
        case char_kind::letter:
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }
    ereport(ERROR,
            (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
             errmsg("invalid parameter"),
             errdetail("Second parametr isn't in enum {1,2,3,4,5}")));
    return false; /* not reached */
}

/* A macro, so that the report names the function whose argument was refused. */
#define check_not_empty(str)                                                                       \
    do                                                                                              \
    {                                                                                               \
        if (VARSIZE_ANY_EXHDR(str) == 0)                                                            \
            ereport(ERROR,                                                                          \
                    (errcode(ERRCODE_INVALID_PARAMETER_VALUE),                                      \
                     errmsg("invalid parameter"),                                                   \
                     errdetail("Not allowed empty string.")));                                      \
    } while (0)

text *first_char(text *str)
{
    return DatumGetTextP(DirectFunctionCall3Coll(text_substr, InvalidOid, PointerGetDatum(str),
                                                 Int32GetDatum(1), Int32GetDatum(1)));
}

} // namespace

ZARVIK_FUNCTION(plvchr_nth)
{
    PG_RETURN_TEXT_P(mb_substring(PG_GETARG_TEXT_PP(0), PG_GETARG_INT32(1), 1));
}

ZARVIK_FUNCTION(plvchr_first)
{
    PG_RETURN_TEXT_P(first_char(PG_GETARG_TEXT_PP(0)));
}

ZARVIK_FUNCTION(plvchr_last)
{
    text *str = PG_GETARG_TEXT_PP(0);
    int n = mb_char_count(str);

    PG_RETURN_TEXT_P(n > 0 ? mb_substring(str, n, 1) : empty_text());
}

ZARVIK_FUNCTION(plvchr_is_kind_i)
{
    PG_RETURN_BOOL(is_kind(static_cast<unsigned char>(PG_GETARG_INT32(0) & 0xFF),
                           PG_GETARG_INT32(1)));
}

/* A character of several bytes counts as a letter and as nothing else. */
ZARVIK_FUNCTION(plvchr_is_kind_a)
{
    text *str = PG_GETARG_TEXT_PP(0);
    int32 kind = PG_GETARG_INT32(1);

    check_not_empty(str);

    const char *p = VARDATA_ANY(str);

    if (!mb_encoding_is_multibyte() || char_len(p, VARSIZE_ANY_EXHDR(str)) == 1)
        PG_RETURN_BOOL(is_kind(static_cast<unsigned char>(*p), kind));
    PG_RETURN_BOOL(kind == static_cast<int32>(char_kind::letter));
}

ZARVIK_FUNCTION(plvchr_char_name)
{
    text *str = PG_GETARG_TEXT_PP(0);

    check_not_empty(str);

    unsigned char c = static_cast<unsigned char>(*VARDATA_ANY(str));

    if (c < char_names.size())
        PG_RETURN_TEXT_P(cstring_to_text(char_names[c]));
    PG_RETURN_TEXT_P(first_char(str));
}

/* ---- Byte-counted forms: INSTRB and SUBSTRB ---- */

namespace {

/* The start of the character holding byte offset at (the database encoding's boundaries). */
int char_start_at(const char *p, int len, int at)
{
    if (!mb_encoding_is_multibyte())
        return at;
    if (encoding_is_utf8())
    {
        /* Continuation bytes are 10xxxxxx; a character has at most three of them. */
        int start = at;

        while (start > 0 && at - start < 3 && (static_cast<unsigned char>(p[start]) & 0xC0) == 0x80)
            start--;
        return start;
    }

    int pos = 0;

    for (int64 n = 1;; n++)
    {
        int w = char_len(p + pos, len - pos);

        if (pos + w > at)
            return pos;
        pos += w;
        walk_tick(n);
    }
}

/*
 * The bytes [from, to) of p, whole characters copied, and each byte of a character that the
 * range cuts at either end replaced by a space: the result is valid text of exactly to - from
 * bytes.
 */
text *byte_range(const char *p, int len, int from, int to)
{
    text *result = static_cast<text *>(palloc(VARHDRSZ + (to - from)));
    char *out = VARDATA(result);

    SET_VARSIZE(result, VARHDRSZ + (to - from));
    if (!mb_encoding_is_multibyte())
    {
        memcpy(out, p + from, to - from);
        return result;
    }

    int pos = from;
    int head = char_start_at(p, len, from);

    if (head < from)
    {
        int head_end = std::min(head + char_len(p + head, len - head), to);

        memset(out, ' ', head_end - from);
        pos = head_end;
    }
    /* The last character that starts before the end, and how much of it fits. */
    int tail = pos < to ? char_start_at(p, len, to - 1) : to;

    if (tail < pos)
        tail = pos;
    memcpy(out + (pos - from), p + pos, tail - pos);
    if (tail < to)
    {
        int w = char_len(p + tail, len - tail);

        if (tail + w <= to)
            memcpy(out + (tail - from), p + tail, w);
        else
            memset(out + (tail - from), ' ', to - tail);
    }
    return result;
}

/* An Oracle NUMBER used as a position or length: its integer part, kept within int4. */
[[noreturn]] void position_is_nan()
{
    ereport(ERROR,
            (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
             errmsg("invalid parameter"),
             errdetail("A position or length is NaN.")));
    pg_unreachable();
}

} // namespace

/* instrb(str, patt [, start [, nth]]): instr counted in bytes, in any encoding. */
ZARVIK_FUNCTION(oracle_instrb)
{
    text *hay = PG_GETARG_TEXT_PP(0);
    text *needle = PG_GETARG_TEXT_PP(1);
    int32 start = PG_NARGS() > 2 ? PG_GETARG_INT32(2) : 1;
    int32 n = PG_NARGS() > 3 ? PG_GETARG_INT32(3) : 1;

    if (n < 1)
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("invalid parameter"),
                 errdetail("Four parameter isn't positive.")));
    PG_RETURN_INT32(sb_instr(VARDATA_ANY(hay), VARSIZE_ANY_EXHDR(hay), VARDATA_ANY(needle),
                             VARSIZE_ANY_EXHDR(needle), start, n));
}

/*
 * substrb(str, start [, len]): len bytes (default: to the end) from byte start; 0 is taken as
 * 1, a negative start counts from the end, a start outside the string gives an empty string and
 * a len below 1 gives NULL.
 */
ZARVIK_FUNCTION(oracle_substrb)
{
    text *str = PG_GETARG_TEXT_PP(0);
    int64 start = PG_GETARG_INT32(1);
    const char *p = VARDATA_ANY(str);
    int len = VARSIZE_ANY_EXHDR(str);
    int64 count = len;

    if (PG_NARGS() > 2)
    {
        count = PG_GETARG_INT32(2);
        if (count < 1)
            PG_RETURN_NULL();
    }
    if (start == 0)
        start = 1;
    else if (start < 0)
        start += len + 1;
    if (start < 1 || start > len)
        PG_RETURN_TEXT_P(empty_text());

    int from = static_cast<int>(start - 1);
    int to = static_cast<int>(std::min<int64>(from + count, len));

    PG_RETURN_TEXT_P(byte_range(p, len, from, to));
}

ZARVIK_FUNCTION(zarvik_position_numeric)
{
    Datum value = DirectFunctionCall2(numeric_trunc, PG_GETARG_DATUM(0), Int32GetDatum(0));

    if (numeric_is_nan(DatumGetNumeric(value)))
        position_is_nan();
    if (DatumGetInt32(DirectFunctionCall2(numeric_cmp, value,
                                          DirectFunctionCall1(int4_numeric,
                                                              Int32GetDatum(PG_INT32_MAX)))) > 0)
        PG_RETURN_INT32(PG_INT32_MAX);
    if (DatumGetInt32(DirectFunctionCall2(numeric_cmp, value,
                                          DirectFunctionCall1(int4_numeric,
                                                              Int32GetDatum(PG_INT32_MIN)))) < 0)
        PG_RETURN_INT32(PG_INT32_MIN);
    PG_RETURN_DATUM(DirectFunctionCall1(numeric_int4, value));
}

ZARVIK_FUNCTION(zarvik_position_float8)
{
    float8 value = PG_GETARG_FLOAT8(0);

    if (std::isnan(value))
        position_is_nan();
    value = std::trunc(value);
    if (value >= static_cast<float8>(PG_INT32_MAX))
        PG_RETURN_INT32(PG_INT32_MAX);
    if (value <= static_cast<float8>(PG_INT32_MIN))
        PG_RETURN_INT32(PG_INT32_MIN);
    PG_RETURN_INT32(static_cast<int32>(value));
}
