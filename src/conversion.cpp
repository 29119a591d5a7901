/*
 * conversion.cpp: Oracle's length of blank-padded strings, padding measured in display columns,
 * number and timestamp to text, text to number with the locale's decimal point, and
 * conversion between ASCII and its full-width forms in Japanese-capable encodings.
 */
#include "zarvik.h"
#include "formats.h"

#include <algorithm>
#include <array>
#include <cmath>

extern "C" {
#include "catalog/pg_collation.h"
#include "utils/date.h"
#include "utils/pg_locale.h"
#include "utils/timestamp.h"
}

namespace {

/* Padding never produces more than this many display columns. */
constexpr int32 MAX_PAD_WIDTH = 4000;

/* ---- Full-width forms: one entry per ASCII code 0x20..0x7E, zero-terminated ---- */

constexpr int FULLWIDTH_COUNT = 95;
using fullwidth_entry = std::array<char, 4>;
using fullwidth_table = std::array<fullwidth_entry, FULLWIDTH_COUNT>;

constexpr fullwidth_entry utf8_entry(unsigned cp)
{
    /* Every full-width form lies in the three-byte range U+0800..U+FFFF. */
    fullwidth_entry e{};
    e[0] = static_cast<char>(0xE0 | (cp >> 12));
    e[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    e[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return e;
}

constexpr fullwidth_table make_utf8_table()
{
    fullwidth_table t{};
    for (int i = 0; i < FULLWIDTH_COUNT; i++)
    {
        unsigned c = 0x20 + i;
        unsigned cp = 0xFF00 + (c - 0x20);
        switch (c)
        {
            case ' ': cp = 0x3000; break;
            case '"': cp = 0x201D; break;
            case '\'': cp = 0x2019; break;
            case '\\': cp = 0xFFE5; break;
            case '`': cp = 0x2018; break;
            default: break;
        }
        t[i] = utf8_entry(cp);
    }
    return t;
}

/*
 * EUC-JP: digits and letters sit in row A3 in ASCII order; the punctuation of row A1 has no
 * such order and is listed by its second byte (0 marks the digit and letter positions).
 */
constexpr unsigned char EUCJP_PUNCT[FULLWIDTH_COUNT] = {
    /* space ! " # $ % & ' ( ) * + , - . / */
    0xA1, 0xAA, 0xC9, 0xF4, 0xF0, 0xF3, 0xF5, 0xC7, 0xCA, 0xCB, 0xF6, 0xDC, 0xA4, 0xDD, 0xA5, 0xBF,
    /* 0-9 */
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    /* : ; < = > ? @ */
    0xA7, 0xA8, 0xE3, 0xE1, 0xE4, 0xA9, 0xF7,
    /* A-Z */
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    /* [ \ ] ^ _ ` */
    0xCE, 0xEF, 0xCF, 0xB0, 0xB2, 0xC6,
    /* a-z */
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    /* { | } ~ */
    0xD0, 0xC3, 0xD1, 0xC1,
};

constexpr fullwidth_table make_eucjp_table()
{
    fullwidth_table t{};
    for (int i = 0; i < FULLWIDTH_COUNT; i++)
    {
        unsigned c = 0x20 + i;
        if (EUCJP_PUNCT[i] != 0)
        {
            t[i][0] = static_cast<char>(0xA1);
            t[i][1] = static_cast<char>(EUCJP_PUNCT[i]);
        }
        else
        {
            t[i][0] = static_cast<char>(0xA3);
            t[i][1] = static_cast<char>(0x80 + c); /* '0' -> B0, 'A' -> C1, 'a' -> E1 */
        }
    }
    return t;
}

constexpr fullwidth_table UTF8_FULLWIDTH = make_utf8_table();
constexpr fullwidth_table EUCJP_FULLWIDTH = make_eucjp_table();

static_assert(UTF8_FULLWIDTH[0x41 - 0x20][2] == static_cast<char>(0xA1), "U+FF21 for A");
static_assert(EUCJP_FULLWIDTH[0x7E - 0x20][1] == static_cast<char>(0xC1), "A1 C1 for ~");

/* The table for the database encoding, or nullptr where there is none. */
const fullwidth_table *fullwidth_for_encoding()
{
    switch (GetDatabaseEncoding())
    {
        case PG_EUC_JP:
        case PG_EUC_JIS_2004:
            return &EUCJP_FULLWIDTH;
        case PG_UTF8:
            return &UTF8_FULLWIDTH;
        default:
            return nullptr;
    }
}

/* ---- Padding ---- */

/*
 * Display width of the character at p.  Every server encoding is an ASCII superset, so a
 * printable ASCII byte is always one character one column wide: the common case skips the
 * server's width lookup.
 */
inline int char_width(const char *p)
{
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c < 0x7F)
        return 1;
    return pg_dsplen(p);
}

inline int char_len(const char *p)
{
    return static_cast<unsigned char>(*p) < 0x80 ? 1 : pg_mblen(p);
}

/* What one padding call takes: a prefix of str, fill bytes taken cyclically, maybe a space. */
struct pad_plan
{
    int str_bytes;
    int64 fill_bytes; /* can exceed what a text holds: many bytes of zero-width characters */
    bool add_space;
};

/* The most data bytes a text value can hold: its header and data are one allocation. */
constexpr Size MAX_TEXT_BYTES = MaxAllocSize - VARHDRSZ;

[[noreturn]] void raise_result_too_long(const char *name)
{
    ereport(ERROR,
            (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED),
             errmsg("%s result is too long", name),
             errdetail("A text value holds at most %zu bytes.", MAX_TEXT_BYTES)));
    pg_unreachable();
}

/*
 * Measuring pass of lpad and rpad.  The result is exactly target columns wide unless a
 * character straddles the limit, in which case one space takes its place.
 */
pad_plan plan_padding(const char *str, int str_len, int32 width, const char *fill, int fill_len)
{
    pad_plan plan{0, 0, false};
    int target = width < 0 ? 0 : (width > MAX_PAD_WIDTH ? MAX_PAD_WIDTH : width);
    if (fill_len == 0)
        target = 0;

    int w = 0;
    int pos = 0;
    uint32 turns = 0;
    while (pos < str_len)
    {
        if ((++turns & 0xFFFFF) == 0)
            CHECK_FOR_INTERRUPTS();
        int clen = char_len(str + pos);
        w += char_width(str + pos);
        if (w == target)
        {
            plan.str_bytes = pos + clen;
            return plan;
        }
        if (w > target)
        {
            plan.str_bytes = pos;
            plan.add_space = target > 0;
            return plan;
        }
        pos += clen;
    }
    plan.str_bytes = str_len;

    /*
     * Fill cyclically.  Characters of width 0 or less never use up the remaining columns, so a
     * whole pass over the fill that adds no width ends the walk.
     */
    int64 remaining = static_cast<int64>(target) - w;
    int fpos = 0;
    int64 pass_width = 0;
    int64 pass_peak = 0; /* the widest any prefix of the pass got */
    bool first_pass = true;
    /* An empty fill adds nothing, even where control characters left the width below 0. */
    while (remaining > 0 && fill_len > 0)
    {
        int clen = char_len(fill + fpos);
        int d = char_width(fill + fpos);
        if (d > remaining)
        {
            plan.add_space = true;
            break;
        }
        plan.fill_bytes += clen;
        remaining -= d;
        pass_width += d;
        pass_peak = std::max(pass_peak, pass_width);
        fpos += clen;
        if (fpos >= fill_len)
        {
            if (pass_width <= 0)
                break;
            /*
             * Every further pass goes the same way while the columns left exceed its widest
             * prefix (so that no character of it is refused and none is left for lack of a
             * column): those passes are counted at once rather than walked.
             */
            if (first_pass && remaining > pass_peak)
            {
                int64 passes = (remaining - pass_peak - 1) / pass_width + 1;

                plan.fill_bytes += passes * fill_len;
                remaining -= passes * pass_width;
            }
            first_pass = false;
            fpos = 0;
            pass_width = 0;
            pass_peak = 0;
            CHECK_FOR_INTERRUPTS();
        }
        if ((++turns & 0xFFFFF) == 0)
            CHECK_FOR_INTERRUPTS();
    }
    return plan;
}

/* Copies n bytes of the fill, starting over at its first byte as often as needed. */
char *copy_fill(char *out, const char *fill, int fill_len, int n)
{
    while (n > 0)
    {
        int chunk = n < fill_len ? n : fill_len;
        memcpy(out, fill, chunk);
        out += chunk;
        n -= chunk;
    }
    return out;
}

Datum pad(FunctionCallInfo fcinfo, bool left)
{
    text *str = PG_GETARG_TEXT_PP(0);
    int32 width = PG_GETARG_INT32(1);
    text *fill = PG_GETARG_TEXT_PP(2);
    const char *s = VARDATA_ANY(str);
    const char *f = VARDATA_ANY(fill);
    int fill_len = VARSIZE_ANY_EXHDR(fill);

    pad_plan plan = plan_padding(s, VARSIZE_ANY_EXHDR(str), width, f, fill_len);
    int64 total64 = plan.str_bytes + plan.fill_bytes + (plan.add_space ? 1 : 0);
    if (static_cast<Size>(total64) > MAX_TEXT_BYTES)
        raise_result_too_long(left ? "lpad" : "rpad");
    int total = static_cast<int>(total64);
    text *result = static_cast<text *>(palloc(VARHDRSZ + total));
    SET_VARSIZE(result, VARHDRSZ + total);

    char *out = VARDATA(result);
    if (left)
    {
        if (plan.add_space)
            *out++ = ' ';
        out = copy_fill(out, f, fill_len, static_cast<int>(plan.fill_bytes));
        memcpy(out, s, plan.str_bytes);
    }
    else
    {
        memcpy(out, s, plan.str_bytes);
        out = copy_fill(out + plan.str_bytes, f, fill_len, static_cast<int>(plan.fill_bytes));
        if (plan.add_space)
            *out = ' ';
    }
    PG_RETURN_TEXT_P(result);
}

/* ---- Numbers ---- */

/* First byte of the numeric locale's decimal point and thousands separator (0 if none). */
char locale_decimal_point()
{
    return PGLC_localeconv()->decimal_point[0];
}

char locale_thousands_sep()
{
    return PGLC_localeconv()->thousands_sep[0];
}

Datum float_to_char(double value)
{
    /* The C library spells these inf and nan; they read back as the server spells them. */
    if (std::isnan(value))
        PG_RETURN_TEXT_P(cstring_to_text("NaN"));
    if (std::isinf(value))
        PG_RETURN_TEXT_P(cstring_to_text(value > 0 ? "Infinity" : "-Infinity"));

    char *s = psprintf("%f", value);
    char point = locale_decimal_point();
    for (char *p = s; *p; p++)
        if (*p == '.')
            *p = point;
    PG_RETURN_TEXT_P(cstring_to_text(s));
}

} // namespace

ZARVIK_FUNCTION(zarvik_bpcharlen)
{
    BpChar *arg = PG_GETARG_BPCHAR_PP(0);
    int len = VARSIZE_ANY_EXHDR(arg);

    if (pg_database_encoding_max_length() == 1)
        PG_RETURN_INT32(len);
    PG_RETURN_INT32(pg_mbstrlen_with_len(VARDATA_ANY(arg), len));
}

ZARVIK_FUNCTION(zarvik_lpad)
{
    return pad(fcinfo, true);
}

ZARVIK_FUNCTION(zarvik_rpad)
{
    return pad(fcinfo, false);
}

ZARVIK_FUNCTION(zarvik_to_char_int4)
{
    PG_RETURN_TEXT_P(cstring_to_text(psprintf("%d", PG_GETARG_INT32(0))));
}

ZARVIK_FUNCTION(zarvik_to_char_int8)
{
    PG_RETURN_TEXT_P(cstring_to_text(psprintf("%lld", static_cast<long long>(PG_GETARG_INT64(0)))));
}

ZARVIK_FUNCTION(zarvik_to_char_float4)
{
    return float_to_char(static_cast<double>(PG_GETARG_FLOAT4(0)));
}

ZARVIK_FUNCTION(zarvik_to_char_float8)
{
    return float_to_char(PG_GETARG_FLOAT8(0));
}

/* The numeric's digits with the locale's decimal point and no trailing fractional zeros. */
ZARVIK_FUNCTION(zarvik_to_char_numeric)
{
    char *s = DatumGetCString(DirectFunctionCall1(numeric_out, PG_GETARG_DATUM(0)));
    char point = locale_decimal_point();
    char *point_at = nullptr;

    for (char *p = s; *p; p++)
        if (*p == '.')
        {
            *p = point;
            point_at = p;
        }

    if (point_at != nullptr)
    {
        char *end = s + strlen(s) - 1;
        while (end >= point_at && (*end == '0' || *end == point))
            *end-- = '\0';
    }
    PG_RETURN_TEXT_P(cstring_to_text(s));
}

/*
 * Without a format: zarvik.nls_timestamp_format, else zarvik.nls_date_format, else the
 * server's text.
 */
ZARVIK_FUNCTION(zarvik_to_char_timestamp)
{
    Timestamp ts = PG_GETARG_TIMESTAMP(0);

    /* The server's formatting gives no text for an infinite value: neither do we. */
    if (TIMESTAMP_NOT_FINITE(ts) &&
        ((zarvik_nls_timestamp_format != nullptr && zarvik_nls_timestamp_format[0] != '\0') ||
         (zarvik_nls_date_format != nullptr && zarvik_nls_date_format[0] != '\0')))
        PG_RETURN_NULL();
    text *shown = datetime_to_char_setting(ts, DateTimeKind::TIMESTAMP);

    if (shown == nullptr)
        shown = datetime_to_char_setting(ts, DateTimeKind::DATE);
    if (shown != nullptr)
        PG_RETURN_TEXT_P(shown);
    PG_RETURN_TEXT_P(cstring_to_text(DatumGetCString(
        DirectFunctionCall1(timestamp_out, TimestampGetDatum(ts)))));
}

/*
 * A date without a format writes as the timestamp of its midnight did before to_char had a
 * timestamptz form (which the server would otherwise prefer for a date).
 */
ZARVIK_FUNCTION(zarvik_to_char_date)
{
    DateADT date = PG_GETARG_DATEADT(0);
    Datum ts = DirectFunctionCall1(date_timestamp, DateADTGetDatum(date));

    return DirectFunctionCall1(zarvik_to_char_timestamp, ts);
}

/* Without a format: zarvik.nls_timestamp_tz_format, else the server's text. */
ZARVIK_FUNCTION(zarvik_to_char_timestamptz)
{
    TimestampTz ts = PG_GETARG_TIMESTAMPTZ(0);
    text *shown = datetime_to_char_setting(ts, DateTimeKind::TIMESTAMP_TZ);

    if (shown != nullptr)
        PG_RETURN_TEXT_P(shown);
    if (TIMESTAMP_NOT_FINITE(ts) && zarvik_nls_timestamp_tz_format != nullptr &&
        zarvik_nls_timestamp_tz_format[0] != '\0')
        PG_RETURN_NULL();
    PG_RETURN_TEXT_P(cstring_to_text(DatumGetCString(
        DirectFunctionCall1(timestamptz_out, TimestampTzGetDatum(ts)))));
}

/* ---- TO_CHAR and TO_NUMBER with an Oracle format model (formats.cpp) ---- */

ZARVIK_FUNCTION(zarvik_to_char_timestamp_fmt)
{
    text *result = datetime_to_char(fcinfo, PG_GETARG_TIMESTAMP(0), DateTimeKind::TIMESTAMP);

    if (result == nullptr)
        PG_RETURN_NULL();
    PG_RETURN_TEXT_P(result);
}

ZARVIK_FUNCTION(zarvik_to_char_timestamptz_fmt)
{
    text *result = datetime_to_char(fcinfo, PG_GETARG_TIMESTAMPTZ(0), DateTimeKind::TIMESTAMP_TZ);

    if (result == nullptr)
        PG_RETURN_NULL();
    PG_RETURN_TEXT_P(result);
}

/* A date is midnight of its day; an infinite one has no text. */
ZARVIK_FUNCTION(zarvik_to_char_date_fmt)
{
    DateADT date = PG_GETARG_DATEADT(0);

    if (DATE_NOT_FINITE(date))
        PG_RETURN_NULL();
    text *result = datetime_to_char(fcinfo, static_cast<Timestamp>(date) * USECS_PER_DAY,
                                    DateTimeKind::DATE);

    if (result == nullptr)
        PG_RETURN_NULL();
    PG_RETURN_TEXT_P(result);
}

#define ZARVIK_NUMBER_TO_CHAR(name, type_oid)                                                       \
    ZARVIK_FUNCTION(name)                                                                           \
    {                                                                                               \
        text *result = number_to_char(fcinfo, PG_GETARG_DATUM(0), type_oid);                        \
                                                                                                    \
        if (result == nullptr)                                                                      \
            PG_RETURN_NULL();                                                                       \
        PG_RETURN_TEXT_P(result);                                                                   \
    }

ZARVIK_NUMBER_TO_CHAR(zarvik_to_char_int4_fmt, INT4OID)
ZARVIK_NUMBER_TO_CHAR(zarvik_to_char_int8_fmt, INT8OID)
ZARVIK_NUMBER_TO_CHAR(zarvik_to_char_float4_fmt, FLOAT4OID)
ZARVIK_NUMBER_TO_CHAR(zarvik_to_char_float8_fmt, FLOAT8OID)
ZARVIK_NUMBER_TO_CHAR(zarvik_to_char_numeric_fmt, NUMERICOID)

ZARVIK_FUNCTION(zarvik_to_number_fmt)
{
    Datum result;

    if (!number_from_char(fcinfo, &result))
        PG_RETURN_NULL();
    PG_RETURN_DATUM(result);
}

ZARVIK_FUNCTION(zarvik_to_number)
{
    char *s = text_to_cstring(PG_GETARG_TEXT_PP(0));
    char point = locale_decimal_point();
    char sep = locale_thousands_sep();

    for (char *p = s; *p; p++)
    {
        if (point != '\0' && *p == point)
            *p = '.';
        else if (sep != '\0' && *p == sep)
            *p = ',';
    }
    return DirectFunctionCall3(numeric_in, CStringGetDatum(s), ObjectIdGetDatum(InvalidOid),
                               Int32GetDatum(-1));
}

ZARVIK_FUNCTION(zarvik_to_multi_byte)
{
    const fullwidth_table *table = fullwidth_for_encoding();
    if (table == nullptr)
        PG_RETURN_DATUM(PG_GETARG_DATUM(0));

    text *src = PG_GETARG_TEXT_PP(0);
    const unsigned char *in = reinterpret_cast<const unsigned char *>(VARDATA_ANY(src));
    int len = VARSIZE_ANY_EXHDR(src);

    /* Measured first: the full-width forms take two or three bytes for each one. */
    Size size = 0;
    for (int i = 0; i < len; i++)
        size += (in[i] >= 0x20 && in[i] <= 0x7E) ? strlen((*table)[in[i] - 0x20].data()) : 1;
    if (size > MAX_TEXT_BYTES)
        raise_result_too_long("to_multi_byte");

    text *result = static_cast<text *>(palloc(VARHDRSZ + size));
    char *out = VARDATA(result);

    for (int i = 0; i < len; i++)
    {
        if (in[i] >= 0x20 && in[i] <= 0x7E)
        {
            for (const char *e = (*table)[in[i] - 0x20].data(); *e; e++)
                *out++ = *e;
        }
        else
            *out++ = static_cast<char>(in[i]);
    }
    SET_VARSIZE(result, out - reinterpret_cast<char *>(result));
    PG_RETURN_TEXT_P(result);
}

ZARVIK_FUNCTION(zarvik_to_single_byte)
{
    const fullwidth_table *table = fullwidth_for_encoding();
    if (table == nullptr)
        PG_RETURN_DATUM(PG_GETARG_DATUM(0));

    text *src = PG_GETARG_TEXT_PP(0);
    const char *in = VARDATA_ANY(src);
    int len = VARSIZE_ANY_EXHDR(src);
    text *result = static_cast<text *>(palloc0(VARHDRSZ + static_cast<Size>(len)));
    char *out = VARDATA(result);

    for (int i = 0; i < len && in[i] != '\0';)
    {
        int clen = pg_mblen(in + i);
        if (clen > len - i)
            clen = len - i;
        if (clen == 1)
            *out++ = in[i];
        else
        {
            int found = -1;
            for (int k = 0; k < FULLWIDTH_COUNT && found < 0; k++)
            {
                const fullwidth_entry &e = (*table)[k];
                if (static_cast<int>(strlen(e.data())) == clen && memcmp(e.data(), in + i, clen) == 0)
                    found = k;
            }
            if (found >= 0)
                *out++ = static_cast<char>(found + 0x20);
            else
            {
                memcpy(out, in + i, clen);
                out += clen;
            }
        }
        i += clen;
    }
    SET_VARSIZE(result, out - reinterpret_cast<char *>(result));
    PG_RETURN_TEXT_P(result);
}
