/*
 * oradate.cpp: oracle.oradate, Oracle's DATE: a date and a time of day to the second.
 *
 * The value is a timestamp whose fractional second is always zero, finite and inside the
 * timestamp range, so casts to timestamp cost nothing, comparison and hashing are timestamp's,
 * and the timestamp forms of the date functions work on it unchanged.  Everything that makes an
 * oradate from something else goes through make_oradate, which drops the fraction (towards the
 * past, as Oracle truncates) and refuses what the type cannot hold.
 *
 * Day arithmetic is in numeric: d + 1.5 is a day and twelve hours later, rounded to the second,
 * and d1 - d2 is the exact difference in days.
 */
#include "oradate.h"
#include "formats.h"

extern "C" {
#include "common/int.h"
#include "libpq/pqformat.h"
#include "pgtime.h"
#include "utils/date.h"
#include "utils/datetime.h"
#include "utils/numeric.h"
#include "utils/timestamp.h"
}

namespace {

constexpr int64 SECONDS_PER_DAY = 86400;
constexpr int QUOTIENT_DIGITS = 38;

[[noreturn]] void oradate_out_of_range()
{
    ereport(ERROR,
            (errcode(ERRCODE_DATETIME_FIELD_OVERFLOW),
             errmsg("date out of range")));
    pg_unreachable();
}

/* Whole seconds, towards the past: 1999-12-31 23:59:59.5 becomes 23:59:59. */
Timestamp make_oradate(Timestamp value)
{
    if (TIMESTAMP_NOT_FINITE(value) || !IS_VALID_TIMESTAMP(value))
        oradate_out_of_range();
    Timestamp fraction = value % USECS_PER_SEC;

    if (fraction < 0)
        fraction += USECS_PER_SEC;
    return value - fraction;
}

/*
 * Whether str is the canonical text, as the output function writes it: at least four digits
 * of year, then -MM-DD HH24:MI:SS, then " BC" before year 1.  Such text is always read as
 * canonical, whatever zarvik.nls_date_format holds, so that dumps, COPY and replication read
 * back what they wrote.
 */
bool is_canonical_text(const char *s)
{
    static const char SHAPE[] = "-dd-dd dd:dd:dd";
    int year_digits = 0;

    while (isdigit(static_cast<unsigned char>(*s)))
    {
        s++;
        year_digits++;
    }
    if (year_digits < 4)
        return false;
    for (const char *p = SHAPE; *p; p++, s++)
        if (*p == 'd' ? !isdigit(static_cast<unsigned char>(*s)) : *s != *p)
            return false;
    return *s == '\0' || strcmp(s, " BC") == 0;
}

/* The default text form, independent of DateStyle; years before 1 AD carry " BC". */
char *write_default(Timestamp value)
{
    pg_tm tm;
    fsec_t fsec;

    if (timestamp2tm(value, nullptr, &tm, &fsec, nullptr, nullptr) != 0)
        oradate_out_of_range();
    bool ad = tm.tm_year > 0;

    return psprintf("%04d-%02d-%02d %02d:%02d:%02d%s", ad ? tm.tm_year : 1 - tm.tm_year,
                    tm.tm_mon, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ad ? "" : " BC");
}

/*
 * A number of days as whole seconds, rounded half away from zero.  Anything beyond twice the
 * span of the timestamp range (NaN and infinity included, which compare above every number)
 * cannot give a valid result, and is refused before the conversion could overflow.
 */
int64 days_to_seconds(Numeric days)
{
    static const int64 LIMIT_DAYS = 2 * (TIMESTAMP_END_JULIAN - DATETIME_MIN_JULIAN);
    Datum limit = DirectFunctionCall1(int8_numeric, Int64GetDatum(LIMIT_DAYS));
    Datum magnitude = DirectFunctionCall1(numeric_abs, NumericGetDatum(days));

    if (DatumGetInt32(DirectFunctionCall2(numeric_cmp, magnitude, limit)) > 0)
        oradate_out_of_range();
    Datum seconds = DirectFunctionCall2(numeric_mul, NumericGetDatum(days),
                                        DirectFunctionCall1(int8_numeric,
                                                            Int64GetDatum(SECONDS_PER_DAY)));

    seconds = DirectFunctionCall2(numeric_round, seconds, Int32GetDatum(0));
    return DatumGetInt64(DirectFunctionCall1(numeric_int8, seconds));
}

/* The span of the timestamp range is more than an int64 of microseconds can count. */
Timestamp add_seconds(Timestamp value, int64 seconds)
{
    int64 offset;
    Timestamp result;

    if (pg_mul_s64_overflow(seconds, USECS_PER_SEC, &offset) ||
        pg_add_s64_overflow(value, offset, &result) || !IS_VALID_TIMESTAMP(result))
        oradate_out_of_range();
    return result;
}

} // namespace

/*
 * The quotient is written straight in the server's numeric format: parsing its text costs
 * several times the arithmetic, and d1 - d2 runs once per row.  The short header used here
 * (sign, display scale and weight in one 16-bit word, then base-10000 digits, none of them
 * leading or trailing zeros) is what the server writes itself for every value whose scale and
 * weight fit it; it is part of the stored format and cannot change.  The quotients here always
 * fit: a scale of at most 38 and at most five whole base-10000 digits.
 */
namespace {

constexpr int NBASE = 10000;
constexpr int DEC_DIGITS = 4;
/* Base-10000 digits holding the 38 decimal places: the last one keeps only two of its four. */
constexpr int FRACTION_GROUPS = (QUOTIENT_DIGITS + DEC_DIGITS - 1) / DEC_DIGITS;
constexpr uint16 NUMERIC_SHORT = 0x8000;
constexpr uint16 NUMERIC_SHORT_SIGN_MASK = 0x2000;
constexpr int NUMERIC_SHORT_DSCALE_SHIFT = 7;
constexpr uint16 NUMERIC_SHORT_WEIGHT_SIGN_MASK = 0x0040;
constexpr uint16 NUMERIC_SHORT_WEIGHT_MASK = 0x003F;

static_assert(QUOTIENT_DIGITS % DEC_DIGITS == 2, "the last group is rounded to two places");

Datum short_numeric(bool negative, int weight, int dscale, const int16 *digits, int count)
{
    Size len = VARHDRSZ + sizeof(uint16) + count * sizeof(int16);
    char *result = static_cast<char *>(palloc(len));
    uint16 header = NUMERIC_SHORT | (negative ? NUMERIC_SHORT_SIGN_MASK : 0) |
                    static_cast<uint16>(dscale << NUMERIC_SHORT_DSCALE_SHIFT) |
                    (weight < 0 ? NUMERIC_SHORT_WEIGHT_SIGN_MASK : 0) |
                    (static_cast<uint16>(weight) & NUMERIC_SHORT_WEIGHT_MASK);

    SET_VARSIZE(result, len);
    memcpy(result + VARHDRSZ, &header, sizeof(header));
    memcpy(result + VARHDRSZ + sizeof(header), digits, count * sizeof(int16));
    return PointerGetDatum(result);
}

} // namespace

Datum exact_quotient_numeric(int64 numerator, int64 denominator)
{
    bool negative = numerator < 0;
    uint64 magnitude = negative ? -static_cast<uint64>(numerator) : static_cast<uint64>(numerator);
    uint64 den = static_cast<uint64>(denominator);
    uint64 whole = magnitude / den;
    uint64 rest = magnitude % den;

    if (rest == 0)
        return DirectFunctionCall1(int8_numeric, Int64GetDatum(numerator / denominator));

    /* Whole part, most significant group first (a uint64 has at most five). */
    int16 digits[5 + FRACTION_GROUPS];
    int16 whole_groups[5];
    int nwhole = 0;

    for (uint64 w = whole; w > 0; w /= NBASE)
        whole_groups[nwhole++] = static_cast<int16>(w % NBASE);
    for (int i = 0; i < nwhole; i++)
        digits[i] = whole_groups[nwhole - 1 - i];

    /* Long division in base 10000; rest < den < 10^15, so rest * NBASE never overflows. */
    int16 *fraction = digits + nwhole;

    for (int i = 0; i < FRACTION_GROUPS; i++)
    {
        rest *= NBASE;
        fraction[i] = static_cast<int16>(rest / den);
        rest %= den;
    }

    /* Round the last group to two places (its third decides), carrying as far as needed. */
    int last = fraction[FRACTION_GROUPS - 1];
    int kept = last / 100 + ((last / 10) % 10 >= 5 ? 1 : 0);

    fraction[FRACTION_GROUPS - 1] = static_cast<int16>(kept * 100);
    for (int i = nwhole + FRACTION_GROUPS - 1; i >= 0 && digits[i] >= NBASE; i--)
    {
        digits[i] -= NBASE;
        if (i > 0)
            digits[i - 1]++;
        else
        {
            /* 0.99...95 and above round up to a new leading group. */
            memmove(digits + 1, digits, (nwhole + FRACTION_GROUPS) * sizeof(int16));
            digits[0] = 1;
            nwhole++;
        }
    }

    /* Drop trailing zero groups; the display scale counts the decimal places left. */
    int count = nwhole + FRACTION_GROUPS;

    while (count > nwhole && digits[count - 1] == 0)
        count--;
    int dscale = 0;

    if (count > nwhole)
    {
        int tail = digits[count - 1];

        dscale = (count - nwhole) * DEC_DIGITS;
        for (; tail % 10 == 0; tail /= 10)
            dscale--;
    }

    /* Drop leading zero groups: a value below 1 starts in its first non-zero fraction group. */
    int weight = nwhole - 1;
    int first = 0;

    while (first < count && digits[first] == 0)
    {
        first++;
        weight--;
    }
    if (first == count)
        return DirectFunctionCall1(int8_numeric, Int64GetDatum(0));
    return short_numeric(negative, weight, dscale, digits + first, count - first);
}

/* ---- Input and output ---- */

/*
 * Text in: the canonical form always, else zarvik.nls_date_format when it is set, else
 * anything the timestamp input reads.
 */
ZARVIK_FUNCTION(oradate_in)
{
    const char *str = PG_GETARG_CSTRING(0);
    Timestamp value;

    if (is_canonical_text(str) ||
        !datetime_from_setting(str, static_cast<int>(strlen(str)), DateTimeKind::DATE, &value))
        value = DatumGetTimestamp(DirectFunctionCall3(timestamp_in, CStringGetDatum(str),
                                                      ObjectIdGetDatum(InvalidOid),
                                                      Int32GetDatum(-1)));
    PG_RETURN_TIMESTAMP(make_oradate(value));
}

/*
 * Text out: always the canonical form, which every reader of the type's text (COPY, dumps,
 * logical replication, drivers) can read back whatever the session sets.
 */
ZARVIK_FUNCTION(oradate_out)
{
    PG_RETURN_CSTRING(write_default(PG_GETARG_TIMESTAMP(0)));
}

/*
 * Oracle's implicit conversion of a date to character (the casts to text, varchar and
 * varchar2, to_char without a format): in zarvik.nls_date_format when it is set.
 */
ZARVIK_FUNCTION(oradate_to_text)
{
    Timestamp value = PG_GETARG_TIMESTAMP(0);
    text *shown = datetime_to_char_setting(value, DateTimeKind::DATE);

    if (shown == nullptr)
        shown = cstring_to_text(write_default(value));
    PG_RETURN_TEXT_P(shown);
}

ZARVIK_FUNCTION(oradate_to_char_fmt)
{
    text *result = datetime_to_char(fcinfo, PG_GETARG_TIMESTAMP(0), DateTimeKind::DATE);

    if (result == nullptr)
        PG_RETURN_NULL();
    PG_RETURN_TEXT_P(result);
}

/* TO_DATE(str, fmt [, nlsparam]): an oradate, read with an Oracle format model. */
ZARVIK_FUNCTION(oradate_to_date_fmt)
{
    Timestamp result;

    if (!datetime_from_char(fcinfo, DateTimeKind::DATE, &result))
        PG_RETURN_NULL();
    PG_RETURN_TIMESTAMP(make_oradate(result));
}

/* The binary form is timestamp's; a value from elsewhere is held to the type's rules. */
ZARVIK_FUNCTION(oradate_recv)
{
    StringInfo buf = reinterpret_cast<StringInfo>(PG_GETARG_POINTER(0));

    PG_RETURN_TIMESTAMP(make_oradate(pq_getmsgint64(buf)));
}

/* ---- Casts ---- */

ZARVIK_FUNCTION(oradate_from_date)
{
    DateADT date = PG_GETARG_DATEADT(0);

    if (DATE_NOT_FINITE(date) || date >= TIMESTAMP_END_JULIAN - POSTGRES_EPOCH_JDATE)
        oradate_out_of_range();
    PG_RETURN_TIMESTAMP(make_oradate(static_cast<Timestamp>(date) * USECS_PER_DAY));
}

ZARVIK_FUNCTION(oradate_from_timestamp)
{
    PG_RETURN_TIMESTAMP(make_oradate(PG_GETARG_TIMESTAMP(0)));
}

/* The local time of the session's zone, as a timestamptz becomes a timestamp. */
ZARVIK_FUNCTION(oradate_from_timestamptz)
{
    TimestampTz value = PG_GETARG_TIMESTAMPTZ(0);

    if (TIMESTAMP_NOT_FINITE(value))
        oradate_out_of_range();
    PG_RETURN_TIMESTAMP(make_oradate(DatumGetTimestamp(
        DirectFunctionCall1(timestamptz_timestamp, TimestampTzGetDatum(value)))));
}

/* ---- Day arithmetic ---- */

ZARVIK_FUNCTION(oradate_pl_days)
{
    PG_RETURN_TIMESTAMP(add_seconds(PG_GETARG_TIMESTAMP(0), days_to_seconds(PG_GETARG_NUMERIC(1))));
}

ZARVIK_FUNCTION(days_pl_oradate)
{
    PG_RETURN_TIMESTAMP(add_seconds(PG_GETARG_TIMESTAMP(1), days_to_seconds(PG_GETARG_NUMERIC(0))));
}

ZARVIK_FUNCTION(oradate_mi_days)
{
    int64 seconds = days_to_seconds(PG_GETARG_NUMERIC(1));

    PG_RETURN_TIMESTAMP(add_seconds(PG_GETARG_TIMESTAMP(0), -seconds));
}

/*
 * Both values are whole seconds.  Their difference in microseconds may not fit an int64 (the
 * range spans more), in seconds it always does.
 */
ZARVIK_FUNCTION(oradate_mi)
{
    int64 seconds = PG_GETARG_TIMESTAMP(0) / USECS_PER_SEC - PG_GETARG_TIMESTAMP(1) / USECS_PER_SEC;

    return exact_quotient_numeric(seconds, SECONDS_PER_DAY);
}

/*
 * An interval moves an oradate as it moves a timestamp, and the result stays an oradate (the
 * fraction of a second an interval may carry is dropped), as Oracle's DATE + INTERVAL does.
 */
ZARVIK_FUNCTION(oradate_pl_interval)
{
    PG_RETURN_TIMESTAMP(make_oradate(DatumGetTimestamp(
        DirectFunctionCall2(timestamp_pl_interval, PG_GETARG_DATUM(0), PG_GETARG_DATUM(1)))));
}

ZARVIK_FUNCTION(oradate_mi_interval)
{
    PG_RETURN_TIMESTAMP(make_oradate(DatumGetTimestamp(
        DirectFunctionCall2(timestamp_mi_interval, PG_GETARG_DATUM(0), PG_GETARG_DATUM(1)))));
}
