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

extern "C" {
#include "catalog/pg_collation.h"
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

bool date_format_is_set()
{
    return zarvik_nls_date_format != nullptr && zarvik_nls_date_format[0] != '\0';
}

/*
 * Reads text in zarvik.nls_date_format.  to_timestamp works in the session's zone, where a
 * local time inside a daylight-saving gap does not exist; run in UTC, its result is exactly
 * the fields it read, which is what a zone-less value wants.
 */
Timestamp read_with_format(const char *str)
{
    pg_tz *saved = session_timezone;
    pg_tz *utc = pg_tzset_offset(0);
    text *input = cstring_to_text(str);
    text *format = cstring_to_text(zarvik_nls_date_format);
    Datum result = 0;

    if (utc == nullptr)
        elog(ERROR, "could not load the UTC time zone");
    PG_TRY();
    {
        session_timezone = utc;
        result = DirectFunctionCall2Coll(to_timestamp, DEFAULT_COLLATION_OID,
                                         PointerGetDatum(input), PointerGetDatum(format));
    }
    PG_FINALLY();
    {
        session_timezone = saved;
    }
    PG_END_TRY();
    return DatumGetTimestampTz(result);
}

/* The default text form, independent of DateStyle; years before 1 AD carry " BC". */
char *write_default(Timestamp value)
{
    pg_tm tm;
    fsec_t fsec;

    if (timestamp2tm(value, nullptr, &tm, &fsec, nullptr, nullptr) != 0)
        oradate_out_of_range();
    return psprintf("%04d-%02d-%02d %02d:%02d:%02d%s", tm.tm_year > 0 ? tm.tm_year : -(tm.tm_year - 1),
                    tm.tm_mon, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                    tm.tm_year > 0 ? "" : " BC");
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

Timestamp add_seconds(Timestamp value, int64 seconds)
{
    Timestamp result = value + seconds * USECS_PER_SEC;

    if (!IS_VALID_TIMESTAMP(result))
        oradate_out_of_range();
    return result;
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

    /* Long division: QUOTIENT_DIGITS digits plus one that decides the rounding. */
    char digits[QUOTIENT_DIGITS + 1];

    for (int i = 0; i <= QUOTIENT_DIGITS; i++)
    {
        rest *= 10;
        digits[i] = static_cast<char>(rest / den);
        rest %= den;
    }
    int count = QUOTIENT_DIGITS;

    if (digits[QUOTIENT_DIGITS] >= 5)
    {
        int i = QUOTIENT_DIGITS - 1;

        for (; i >= 0 && digits[i] == 9; i--)
            digits[i] = 0;
        if (i >= 0)
            digits[i]++;
        else
            whole++;
    }
    while (count > 0 && digits[count - 1] == 0)
        count--;

    char buf[64];
    int len = snprintf(buf, sizeof(buf), "%s" UINT64_FORMAT, negative ? "-" : "", whole);

    if (count > 0)
    {
        buf[len++] = '.';
        for (int i = 0; i < count; i++)
            buf[len++] = static_cast<char>('0' + digits[i]);
    }
    buf[len] = '\0';
    return DirectFunctionCall3(numeric_in, CStringGetDatum(buf), ObjectIdGetDatum(InvalidOid),
                               Int32GetDatum(-1));
}

/* ---- Input and output ---- */

ZARVIK_FUNCTION(oradate_in)
{
    const char *str = PG_GETARG_CSTRING(0);
    Timestamp value;

    if (date_format_is_set())
        value = read_with_format(str);
    else
        value = DatumGetTimestamp(DirectFunctionCall3(timestamp_in, CStringGetDatum(str),
                                                      ObjectIdGetDatum(InvalidOid),
                                                      Int32GetDatum(-1)));
    PG_RETURN_TIMESTAMP(make_oradate(value));
}

ZARVIK_FUNCTION(oradate_out)
{
    Timestamp value = PG_GETARG_TIMESTAMP(0);

    if (!date_format_is_set())
        PG_RETURN_CSTRING(write_default(value));
    Datum shown = DirectFunctionCall2Coll(timestamp_to_char, DEFAULT_COLLATION_OID,
                                          TimestampGetDatum(value),
                                          CStringGetTextDatum(zarvik_nls_date_format));

    PG_RETURN_CSTRING(TextDatumGetCString(shown));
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
    PG_RETURN_TIMESTAMP(add_seconds(PG_GETARG_TIMESTAMP(0), -days_to_seconds(PG_GETARG_NUMERIC(1))));
}

/* Both values are whole seconds inside the timestamp range: the difference cannot overflow. */
ZARVIK_FUNCTION(oradate_mi)
{
    int64 seconds = (PG_GETARG_TIMESTAMP(0) - PG_GETARG_TIMESTAMP(1)) / USECS_PER_SEC;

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
