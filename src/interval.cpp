/*
 * interval.cpp: Oracle's interval conversions (TO_DSINTERVAL, TO_YMINTERVAL, NUMTODSINTERVAL,
 * NUMTOYMINTERVAL) and NEW_TIME's fixed North American zones.
 *
 * Oracle has two interval types, DAY TO SECOND and YEAR TO MONTH; both map to the server's
 * interval.  A day-to-second value is kept with its whole days in the day field and the rest
 * (always less than a day, of the same sign) in the time field, so that it prints as Oracle
 * shows it ("4 days 04:00:00" for Oracle's +04 04:00:00); a year-to-month value uses the month
 * field only.  Fractions of a second beyond microseconds are rounded half away from zero.
 */
#include "zarvik.h"

#include <array>
#include <string_view>

extern "C" {
#include "datatype/timestamp.h"
#include "utils/numeric.h"
#include "utils/timestamp.h"
}

namespace {

/* Oracle's limit for the leading field of an interval literal and for ISO duration fields. */
constexpr int64 LEADING_FIELD_MAX = 999999999;

[[noreturn]] void invalid_interval(const char *input, const char *forms)
{
    ereport(ERROR,
            (errcode(ERRCODE_INVALID_DATETIME_FORMAT),
             errmsg("the interval is invalid"),
             errdetail("Input \"%s\" is not of the form %s.", input, forms)));
    pg_unreachable();
}

[[noreturn]] void field_out_of_range(const char *message, const char *input)
{
    ereport(ERROR,
            (errcode(ERRCODE_DATETIME_FIELD_OVERFLOW),
             errmsg("%s", message),
             errdetail("Input \"%s\".", input)));
    pg_unreachable();
}

[[noreturn]] void interval_out_of_range()
{
    ereport(ERROR,
            (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE),
             errmsg("interval out of range")));
    pg_unreachable();
}

/* A cursor over the input text, NUL-terminated. */
struct Scan
{
    const char *p;
};

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

void skip_blanks(Scan &s)
{
    while (is_blank(*s.p))
        s.p++;
}

/*
 * Unsigned decimal digits: false when there are none.  At most max_digits are taken as the
 * value; a longer run still counts and is reported as too large through *value = max + 1.
 */
bool read_digits(Scan &s, int64 *value, int *ndigits = nullptr)
{
    int64 v = 0;
    int n = 0;

    while (*s.p >= '0' && *s.p <= '9')
    {
        if (v <= LEADING_FIELD_MAX)
            v = v * 10 + (*s.p - '0');
        s.p++;
        n++;
    }
    if (ndigits)
        *ndigits = n;
    *value = v;
    return n > 0;
}

/*
 * A fraction of a second after its '.', as microseconds rounded half away from zero; up to nine
 * digits as Oracle takes them.  false when there are no digits or more than nine.
 */
bool read_fraction(Scan &s, int64 *usec)
{
    int64 nanos = 0;
    int n = 0;

    while (*s.p >= '0' && *s.p <= '9')
    {
        if (n < 9)
            nanos = nanos * 10 + (*s.p - '0');
        s.p++;
        n++;
    }
    if (n == 0 || n > 9)
        return false;
    for (int i = n; i < 9; i++)
        nanos *= 10;
    *usec = (nanos + 500) / 1000;
    return true;
}

/* ---- values built from parts ---- */

Interval *make_day_time(bool negative, int64 days, int64 usec)
{
    /* usec may exceed a day (ISO durations do not wrap their hours): carry into days. */
    days += usec / USECS_PER_DAY;
    usec %= USECS_PER_DAY;
    if (days > PG_INT32_MAX)
        interval_out_of_range();
    Interval *result = static_cast<Interval *>(palloc0(sizeof(Interval)));
    result->day = static_cast<int32>(negative ? -days : days);
    result->time = negative ? -usec : usec;
    return result;
}

Interval *make_months(bool negative, int64 months)
{
    if (months > PG_INT32_MAX)
        interval_out_of_range();
    Interval *result = static_cast<Interval *>(palloc0(sizeof(Interval)));
    result->month = static_cast<int32>(negative ? -months : months);
    return result;
}

/*
 * ISO 8601 duration: [-]P[nY][nM][nD][T[nH][nM][n[.f]S]], no blanks inside.  Years and months
 * are taken only when with_months, days and time only when with_time; the others are read and
 * ignored, as Oracle does.  Each field at most LEADING_FIELD_MAX.  false when the text is no
 * duration at all.
 */
struct IsoDuration
{
    bool negative;
    int64 years, months, days, hours, minutes, seconds, usec;
};

bool parse_iso_duration(const char *input, IsoDuration *d)
{
    Scan s{input};
    *d = IsoDuration{};

    skip_blanks(s);
    if (*s.p == '-')
    {
        d->negative = true;
        s.p++;
    }
    if (*s.p != 'P' && *s.p != 'p')
        return false;
    s.p++;

    bool any = false;
    bool in_time = false;
    /* Designators in the order they may appear: Y M D before T, then H M S. */
    int last = 0;
    while (*s.p && !is_blank(*s.p))
    {
        if (*s.p == 'T' || *s.p == 't')
        {
            if (in_time)
                return false;
            in_time = true;
            last = 3;
            s.p++;
            /* T must be followed by at least one of hours, minutes, seconds. */
            if (!(*s.p >= '0' && *s.p <= '9'))
                return false;
            continue;
        }
        int64 value;
        if (!read_digits(s, &value))
            return false;
        if (value > LEADING_FIELD_MAX)
            return false;
        int64 usec = 0;
        if (*s.p == '.')
        {
            s.p++;
            if (!in_time || !read_fraction(s, &usec))
                return false;
            if (*s.p != 'S' && *s.p != 's')
                return false;
        }
        char designator = static_cast<char>(*s.p & ~0x20);
        int rank;
        if (!in_time)
            rank = designator == 'Y' ? 1 : designator == 'M' ? 2 : designator == 'D' ? 3 : 0;
        else
            rank = designator == 'H' ? 4 : designator == 'M' ? 5 : designator == 'S' ? 6 : 0;
        if (rank == 0 || rank <= last)
            return false;
        last = rank;
        s.p++;
        any = true;
        switch (rank)
        {
            case 1: d->years = value; break;
            case 2: d->months = value; break;
            case 3: d->days = value; break;
            case 4: d->hours = value; break;
            case 5: d->minutes = value; break;
            default:
                d->seconds = value;
                d->usec = usec;
                break;
        }
    }
    skip_blanks(s);
    return any && *s.p == '\0';
}

constexpr const char *DS_FORMS =
    "\"[+|-]days hours:minutes:seconds[.fraction]\" or \"[-]P[daysD][T[hoursH][minutesM][seconds[.fraction]S]]\"";
constexpr const char *YM_FORMS = "\"[+|-]years-months\" or \"[-]P[yearsY][monthsM][daysD][T...]\"";

/* The SQL form of a day-to-second literal: [+|-] days hh:mi:ss[.ff], blanks between elements. */
Interval *parse_sql_day_to_second(const char *input)
{
    Scan s{input};
    bool negative = false;
    int64 days, hours, minutes, seconds, usec = 0;

    skip_blanks(s);
    if (*s.p == '+' || *s.p == '-')
    {
        negative = *s.p == '-';
        s.p++;
        skip_blanks(s);
    }
    if (!read_digits(s, &days) || !is_blank(*s.p))
        invalid_interval(input, DS_FORMS);
    skip_blanks(s);
    if (!read_digits(s, &hours))
        invalid_interval(input, DS_FORMS);
    skip_blanks(s);
    if (*s.p++ != ':')
        invalid_interval(input, DS_FORMS);
    skip_blanks(s);
    if (!read_digits(s, &minutes))
        invalid_interval(input, DS_FORMS);
    skip_blanks(s);
    if (*s.p++ != ':')
        invalid_interval(input, DS_FORMS);
    skip_blanks(s);
    if (!read_digits(s, &seconds))
        invalid_interval(input, DS_FORMS);
    if (*s.p == '.')
    {
        s.p++;
        if (!read_fraction(s, &usec))
            invalid_interval(input, DS_FORMS);
    }
    skip_blanks(s);
    if (*s.p != '\0')
        invalid_interval(input, DS_FORMS);

    if (days > LEADING_FIELD_MAX)
        field_out_of_range("the leading precision of the interval is too small", input);
    if (hours > 23)
        field_out_of_range("hour must be between 0 and 23", input);
    if (minutes > 59)
        field_out_of_range("minutes must be between 0 and 59", input);
    if (seconds > 59)
        field_out_of_range("seconds must be between 0 and 59", input);
    return make_day_time(negative, days,
                         (hours * 3600 + minutes * 60 + seconds) * USECS_PER_SEC + usec);
}

Interval *parse_sql_year_to_month(const char *input)
{
    Scan s{input};
    bool negative = false;
    int64 years, months;

    skip_blanks(s);
    if (*s.p == '+' || *s.p == '-')
    {
        negative = *s.p == '-';
        s.p++;
        skip_blanks(s);
    }
    if (!read_digits(s, &years))
        invalid_interval(input, YM_FORMS);
    skip_blanks(s);
    if (*s.p++ != '-')
        invalid_interval(input, YM_FORMS);
    skip_blanks(s);
    if (!read_digits(s, &months))
        invalid_interval(input, YM_FORMS);
    skip_blanks(s);
    if (*s.p != '\0')
        invalid_interval(input, YM_FORMS);
    if (years > LEADING_FIELD_MAX)
        field_out_of_range("the leading precision of the interval is too small", input);
    if (months > 11)
        field_out_of_range("not a valid month", input);
    return make_months(negative, years * 12 + months);
}

/* True when the text, after leading blanks, starts an ISO duration ("P" or "-P"). */
bool looks_iso(const char *input)
{
    while (is_blank(*input))
        input++;
    if (*input == '-')
        input++;
    return *input == 'P' || *input == 'p';
}

} // namespace

/* TO_DSINTERVAL(text): Oracle's SQL or ISO 8601 day-to-second literal. */
ZARVIK_FUNCTION(zarvik_to_dsinterval)
{
    char *input = text_to_cstring(PG_GETARG_TEXT_PP(0));

    if (!looks_iso(input))
        PG_RETURN_INTERVAL_P(parse_sql_day_to_second(input));

    IsoDuration d;
    if (!parse_iso_duration(input, &d) || d.years != 0 || d.months != 0)
        invalid_interval(input, DS_FORMS);
    int64 usec = ((d.hours * 60 + d.minutes) * 60 + d.seconds) * USECS_PER_SEC + d.usec;
    /* Hours, minutes and seconds may each be large: carry whole days out before they add up. */
    PG_RETURN_INTERVAL_P(make_day_time(d.negative, d.days, usec));
}

/* TO_YMINTERVAL(text): Oracle's SQL or ISO 8601 year-to-month literal. */
ZARVIK_FUNCTION(zarvik_to_yminterval)
{
    char *input = text_to_cstring(PG_GETARG_TEXT_PP(0));

    if (!looks_iso(input))
        PG_RETURN_INTERVAL_P(parse_sql_year_to_month(input));

    IsoDuration d;
    if (!parse_iso_duration(input, &d))
        invalid_interval(input, YM_FORMS);
    PG_RETURN_INTERVAL_P(make_months(d.negative, d.years * 12 + d.months));
}

/* ---- NUMTODSINTERVAL and NUMTOYMINTERVAL ---- */

namespace {

struct Unit
{
    std::string_view name;
    int64 factor; /* microseconds (day to second) or months (year to month) per unit */
};

constexpr std::array<Unit, 4> DS_UNITS{{{"DAY", USECS_PER_DAY},
                                        {"HOUR", USECS_PER_HOUR},
                                        {"MINUTE", USECS_PER_MINUTE},
                                        {"SECOND", USECS_PER_SEC}}};
constexpr std::array<Unit, 2> YM_UNITS{{{"YEAR", MONTHS_PER_YEAR}, {"MONTH", 1}}};

/* The unit named by text, blanks around it and case ignored; 22023 when it is none of units. */
template <size_t N>
int64 unit_factor(text *unit, const std::array<Unit, N> &units, const char *expected)
{
    char *name = text_to_cstring(unit);
    const char *begin = name;
    const char *end = name + strlen(name);

    while (begin < end && is_blank(*begin))
        begin++;
    while (end > begin && is_blank(end[-1]))
        end--;
    std::string_view word(begin, end - begin);
    for (const Unit &u : units)
        if (word.size() == u.name.size() && pg_strncasecmp(begin, u.name.data(), word.size()) == 0)
            return u.factor;
    ereport(ERROR,
            (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
             errmsg("illegal argument for function"),
             errdetail("The interval unit \"%s\" is not one of %s.", name, expected)));
    pg_unreachable();
}

Datum numeric_of(int64 value)
{
    return DirectFunctionCall1(int8_numeric, Int64GetDatum(value));
}

/*
 * n * factor as a 64-bit integer, rounded (round) or truncated toward zero, within
 * [-limit, limit]; "interval out of range" otherwise, NaN and infinities included.
 */
int64 scaled(Datum n, int64 factor, bool round, int64 limit)
{
    Datum product = DirectFunctionCall2(numeric_mul, n, numeric_of(factor));
    Datum whole = DirectFunctionCall2(round ? numeric_round : numeric_trunc, product,
                                      Int32GetDatum(0));
    if (numeric_is_nan(DatumGetNumeric(whole)) ||
        DatumGetInt32(DirectFunctionCall2(numeric_cmp, whole, numeric_of(limit))) > 0 ||
        DatumGetInt32(DirectFunctionCall2(numeric_cmp, whole, numeric_of(-limit))) < 0)
        interval_out_of_range();
    return DatumGetInt64(DirectFunctionCall1(numeric_int8, whole));
}

} // namespace

/* NUMTODSINTERVAL(n, unit): n days, hours, minutes or seconds, to the microsecond. */
ZARVIK_FUNCTION(zarvik_numtodsinterval)
{
    int64 factor = unit_factor(PG_GETARG_TEXT_PP(1), DS_UNITS, "DAY, HOUR, MINUTE, SECOND");
    /* Whole days must fit the day field; the total fits 64 bits well before that. */
    int64 usec = scaled(PG_GETARG_DATUM(0), factor, true, PG_INT64_MAX - USECS_PER_DAY);
    bool negative = usec < 0;

    PG_RETURN_INTERVAL_P(make_day_time(negative, 0, negative ? -usec : usec));
}

/* NUMTOYMINTERVAL(n, unit): n years or months; a fraction of a month is dropped, as Oracle does. */
ZARVIK_FUNCTION(zarvik_numtoyminterval)
{
    int64 factor = unit_factor(PG_GETARG_TEXT_PP(1), YM_UNITS, "YEAR, MONTH");
    int64 months = scaled(PG_GETARG_DATUM(0), factor, false, PG_INT32_MAX);
    bool negative = months < 0;

    PG_RETURN_INTERVAL_P(make_months(negative, negative ? -months : months));
}

/* ---- NEW_TIME ---- */

namespace {

struct Zone
{
    std::string_view name;
    int offset_minutes; /* east of Greenwich */
};

/* The zones NEW_TIME knows, as Oracle lists them: standard and daylight time of each. */
constexpr std::array<Zone, 18> NEW_TIME_ZONES{{
    {"AST", -4 * 60}, {"ADT", -3 * 60},   /* Atlantic */
    {"BST", -11 * 60}, {"BDT", -10 * 60}, /* Bering */
    {"CST", -6 * 60}, {"CDT", -5 * 60},   /* Central */
    {"EST", -5 * 60}, {"EDT", -4 * 60},   /* Eastern */
    {"GMT", 0},                           /* Greenwich Mean Time */
    {"HST", -10 * 60}, {"HDT", -9 * 60},  /* Alaska-Hawaii */
    {"MST", -7 * 60}, {"MDT", -6 * 60},   /* Mountain */
    {"NST", -(3 * 60 + 30)},              /* Newfoundland */
    {"PST", -8 * 60}, {"PDT", -7 * 60},   /* Pacific */
    {"YST", -9 * 60}, {"YDT", -8 * 60},   /* Yukon */
}};

int zone_offset(text *zone)
{
    char *name = text_to_cstring(zone);
    size_t len = strlen(name);

    for (const Zone &z : NEW_TIME_ZONES)
        if (len == z.name.size() && pg_strncasecmp(name, z.name.data(), len) == 0)
            return z.offset_minutes;
    ereport(ERROR,
            (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
             errmsg("not a valid time zone"),
             errdetail("Time zone \"%s\" is none of NEW_TIME's zones.", name),
             errhint("Use AST, ADT, BST, BDT, CST, CDT, EST, EDT, GMT, HST, HDT, MST, MDT, NST, "
                     "PST, PDT, YST or YDT.")));
    pg_unreachable();
}

} // namespace

/* NEW_TIME(date, zone1, zone2): the date and time in zone2 when it is date in zone1. */
ZARVIK_FUNCTION(zarvik_new_time)
{
    Timestamp value = PG_GETARG_TIMESTAMP(0);
    int shift = zone_offset(PG_GETARG_TEXT_PP(2)) - zone_offset(PG_GETARG_TEXT_PP(1));

    if (TIMESTAMP_NOT_FINITE(value))
        PG_RETURN_TIMESTAMP(value);
    Timestamp result = value + static_cast<int64>(shift) * USECS_PER_MINUTE;
    if (!IS_VALID_TIMESTAMP(result))
        ereport(ERROR,
                (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE),
                 errmsg("date out of range")));
    PG_RETURN_TIMESTAMP(result);
}
