/*
 * datefce.cpp: Oracle date arithmetic (NEXT_DAY, LAST_DAY, MONTHS_BETWEEN, ADD_MONTHS), TO_DATE,
 * the session-time functions, and ROUND/TRUNC of date, timestamp and timestamptz by format.
 *
 * Calendar work is done on Julian day numbers (date + POSTGRES_EPOCH_JDATE) with the server's
 * j2date/date2j/j2day; years are astronomical (year 0 is 1 BC).  Divisions truncate toward
 * zero unless a comment says otherwise.
 */
#include "oradate.h"
#include "formats.h"

#include <string_view>

extern "C" {
#include "access/xact.h"
#include "catalog/pg_collation.h"
#include ZARVIK_TIMEZONE_HOOKS_H
#include "pgtime.h"
#include "utils/date.h"
#include "utils/datetime.h"
#include "utils/timestamp.h"
}

namespace {

/* ---- Calendar helpers ---- */

constexpr int month_lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

/* Truncating remainder on purpose: year 0 (1 BC) is a leap year, and so is -4. */
bool is_leap_year(int year)
{
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

int days_of_month(int year, int month)
{
    if (month < 1 || month > 12)
        ereport(ERROR,
                (errcode(ERRCODE_DATETIME_FIELD_OVERFLOW),
                 errmsg("date out of range")));
    return month_lengths[month - 1] + (month == 2 && is_leap_year(year) ? 1 : 0);
}

[[noreturn]] void date_out_of_range()
{
    ereport(ERROR,
            (errcode(ERRCODE_DATETIME_FIELD_OVERFLOW),
             errmsg("date out of range")));
    pg_unreachable();
}

/*
 * Calendar arithmetic near the ends of the date range would otherwise hand back day counts the
 * date type cannot hold; they are refused like the server's own date arithmetic refuses them.
 */
DateADT julian_to_date(int64 julian)
{
    if (julian < DATETIME_MIN_JULIAN || julian >= DATE_END_JULIAN)
        date_out_of_range();
    return static_cast<DateADT>(julian - POSTGRES_EPOCH_JDATE);
}

int date_to_julian(DateADT date)
{
    return date + POSTGRES_EPOCH_JDATE;
}

/* A macro, so that the report names the function whose argument was refused. */
#define invalid_value(what)                                                                        \
    ereport(ERROR, (errcode(ERRCODE_INVALID_DATETIME_FORMAT), errmsg("invalid value for %s", (what))))

/* ---- NEXT_DAY weekday names ---- */

constexpr const char *english_day_names[DAYS_PER_WEEK] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

struct day_name_table
{
    int encoding;
    const char *names[DAYS_PER_WEEK];
};

/* The kanji weekday names (日 月 火 水 木 金 土), in each encoding that can write them. */
constexpr day_name_table local_day_name_tables[] = {
    {PG_UTF8,
     {"\xe6\x97\xa5", "\xe6\x9c\x88", "\xe7\x81\xab", "\xe6\xb0\xb4", "\xe6\x9c\xa8",
      "\xe9\x87\x91", "\xe5\x9c\x9f"}},
    {PG_EUC_JP,
     {"\xc6\xfc", "\xb7\xee", "\xb2\xd0", "\xbf\xe5", "\xcc\xda", "\xb6\xe2", "\xc5\xda"}},
    {PG_EUC_JIS_2004,
     {"\xc6\xfc", "\xb7\xee", "\xb2\xd0", "\xbf\xe5", "\xcc\xda", "\xb6\xe2", "\xc5\xda"}},
};

/* The local table that matched last in this process; it points into the constant table. */
const day_name_table *last_day_name_table = nullptr;

/* A name matches when the text starts with it ('月曜日' matches '月'). */
int match_day_name_table(const day_name_table *table, const char *day, int len)
{
    for (int i = 0; i < DAYS_PER_WEEK; i++)
    {
        int name_len = static_cast<int>(strlen(table->names[i]));

        if (name_len <= len && pg_strncasecmp(day, table->names[i], name_len) == 0)
            return i;
    }
    return -1;
}

int weekday_of_name(const char *day, int len)
{
    if (last_day_name_table != nullptr)
    {
        int w = match_day_name_table(last_day_name_table, day, len);

        if (w >= 0)
            return w;
        last_day_name_table = nullptr;
    }

    /* English names count by their first three letters: 'mon', 'MONDAY', 'monkey'. */
    if (len >= 3)
        for (int i = 0; i < DAYS_PER_WEEK; i++)
            if (pg_strncasecmp(day, english_day_names[i], 3) == 0)
                return i;

    int encoding = GetDatabaseEncoding();

    for (const day_name_table &table : local_day_name_tables)
    {
        if (table.encoding != encoding)
            continue;
        int w = match_day_name_table(&table, day, len);

        if (w >= 0)
        {
            last_day_name_table = &table;
            return w;
        }
    }
    return -1;
}

/* The first day strictly after the given one that falls on weekday target (0 Sunday). */
int64 following_weekday_julian(int julian, int target)
{
    int off = target - j2day(julian);

    if (off <= 0)
        off += DAYS_PER_WEEK;
    return static_cast<int64>(julian) + off;
}

DateADT following_weekday(DateADT date, int target)
{
    return julian_to_date(following_weekday_julian(date_to_julian(date), target));
}

/* ---- ROUND/TRUNC format keywords ---- */

enum class date_unit : int8
{
    invalid = -1,
    year,
    iso_year,
    quarter,
    week_of_year,  /* Ww: weeks start on the weekday of January 1 */
    iso_week,      /* Iw: weeks start on Monday */
    week_of_month, /* W: weeks start on the weekday of the month's first day */
    week_start,    /* Day, Dy, D: the Sunday starting the week */
    month,
    century,
    day,
    hour,
    minute,
};

struct format_keyword
{
    std::string_view keyword;
    date_unit unit;
};

constexpr format_keyword format_keywords[] = {
    {"Y", date_unit::year},          {"Yy", date_unit::year},
    {"Yyy", date_unit::year},        {"Yyyy", date_unit::year},
    {"Year", date_unit::year},       {"Syyyy", date_unit::year},
    {"syear", date_unit::year},      {"I", date_unit::iso_year},
    {"Iy", date_unit::iso_year},     {"Iyy", date_unit::iso_year},
    {"Iyyy", date_unit::iso_year},   {"Q", date_unit::quarter},
    {"Ww", date_unit::week_of_year}, {"Iw", date_unit::iso_week},
    {"W", date_unit::week_of_month}, {"Day", date_unit::week_start},
    {"Dy", date_unit::week_start},   {"D", date_unit::week_start},
    {"Month", date_unit::month},     {"Mon", date_unit::month},
    {"Mm", date_unit::month},        {"Rm", date_unit::month},
    {"Cc", date_unit::century},      {"Scc", date_unit::century},
    {"Ddd", date_unit::day},         {"Dd", date_unit::day},
    {"J", date_unit::day},           {"Hh", date_unit::hour},
    {"Hh12", date_unit::hour},       {"Hh24", date_unit::hour},
    {"Mi", date_unit::minute},
};

/* At most this many bytes of an unknown format are quoted back in the error hint. */
constexpr int BAD_VALUE_SHOWN = 64;

/* Whole keywords only: no trimming, no prefixes. */
date_unit lookup_format_keyword(const char *format, int len)
{
    for (const format_keyword &k : format_keywords)
        if (static_cast<int>(k.keyword.size()) == len &&
            pg_strncasecmp(format, k.keyword.data(), len) == 0)
            return k.unit;
    return date_unit::invalid;
}

date_unit format_unit(text *format)
{
    date_unit unit = lookup_format_keyword(VARDATA_ANY(format),
                                           static_cast<int>(VARSIZE_ANY_EXHDR(format)));

    if (unit == date_unit::invalid)
    {
        StringInfoData valid;
        initStringInfo(&valid);
        for (const format_keyword &k : format_keywords)
        {
            if (valid.len > 0)
                appendStringInfoString(&valid, ", ");
            for (char c : k.keyword)
                appendStringInfoChar(&valid, pg_ascii_toupper(static_cast<unsigned char>(c)));
        }
        const char *bad = VARDATA_ANY(format);
        int bad_len = VARSIZE_ANY_EXHDR(format);
        bad_len = pg_mbcliplen(bad, bad_len, Min(bad_len, BAD_VALUE_SHOWN));
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_DATETIME_FORMAT),
                 errmsg("invalid value for %s", "round/trunc format string"),
                 errhint("\"%.*s\" is not a format. Valid formats (in any case): %s.", bad_len, bad,
                         valid.data)));
    }
    return unit;
}

/* ---- Date-level rounding and truncation, on Julian day numbers ---- */

/* The Monday starting the ISO week-numbering year whose week 1 holds January 4 of year. */
int iso_year_candidate(int year)
{
    int jan1 = date2j(year, 1, 1);
    int w = j2day(jan1);
    int start = jan1 + 1 - w;

    if (w > 4)
        start += DAYS_PER_WEEK;
    return start;
}

/* The start of the ISO year the date belongs to. */
int iso_year_start(int year, int month, int day)
{
    int julian = date2j(year, month, day);
    int start = iso_year_candidate(year);

    if (julian < start)
        return iso_year_candidate(year - 1);
    int next = iso_year_candidate(year + 1);

    return julian >= next ? next : start;
}

int century_start(int year)
{
    if (year > 0)
        return date2j(((year - 1) / 100) * 100 + 1, 1, 1);
    return date2j(1 - ((100 - year) / 100) * 100, 1, 1);
}

int trunc_date(int julian, date_unit unit)
{
    int y, m, d;

    j2date(julian, &y, &m, &d);
    switch (unit)
    {
        case date_unit::year:
            return date2j(y, 1, 1);
        case date_unit::iso_year:
            return iso_year_start(y, m, d);
        case date_unit::quarter:
            return date2j(y, ((m - 1) / 3) * 3 + 1, 1);
        case date_unit::week_of_year:
            return julian - (julian - date2j(y, 1, 1)) % DAYS_PER_WEEK;
        case date_unit::iso_week:
            return julian - (julian - iso_year_start(y, m, d)) % DAYS_PER_WEEK;
        case date_unit::week_of_month:
            return julian - (julian - date2j(y, m, 1)) % DAYS_PER_WEEK;
        case date_unit::week_start:
            return julian - j2day(julian);
        case date_unit::month:
            return date2j(y, m, 1);
        case date_unit::century:
            return century_start(y);
        case date_unit::day:
        case date_unit::hour:
        case date_unit::minute:
        case date_unit::invalid:
            break;
    }
    return julian;
}

/* Nearest week start counted from start: the first three days after it go back. */
int round_week(int julian, int start)
{
    int r = (julian - start) % DAYS_PER_WEEK;

    return r < 4 ? julian - r : julian - r + DAYS_PER_WEEK;
}

/*
 * ISO years round by the calendar year's half, with the year-end weeks decided by the weekday
 * the next calendar year starts on, its length, and whether the date is a Friday or Saturday.
 */
int round_iso_year(int julian, int y, int m, int d)
{
    if (julian < date2j(y, 7, 1))
        return iso_year_start(y, m, d);

    int next_start = iso_year_candidate(y + 1); /* R */

    if ((julian - date2j(y, 1, 1)) / DAYS_PER_WEEK < 51)
        return next_start;

    int next_jan1 = date2j(y + 1, 1, 1); /* H */
    int after_next_start = iso_year_candidate(y + 2); /* G */
    bool leap = is_leap_year(y + 1);
    int weekday = j2day(julian);
    bool fri = weekday == 5;
    bool sat = weekday == 6;
    int w = j2day(next_jan1);

    if (next_start >= next_jan1)
    {
        if (julian >= next_jan1 - 2 && sat)
            return leap ? after_next_start : next_start;
        if (next_start > next_jan1)
            return next_start;
    }
    if ((next_start < next_jan1 && julian < next_start - 2) ||
        (next_start == next_jan1 && julian < next_start - 3))
        return next_start;
    if (w >= 4)
        return next_start;
    if (w == 3)
        return leap || fri || sat ? next_start : after_next_start;
    if (!fri && !sat)
        return after_next_start;
    if (w == 2 && sat && leap)
        return after_next_start;
    return next_start;
}

/*
 * ISO weeks: in the last days of a year whose successor's ISO year starts in January, a Friday
 * to Sunday stays with the Monday of its own week instead of rounding into the next ISO year.
 */
int round_iso_week(int julian, int y, int m, int d)
{
    int rounded = round_week(julian, iso_year_start(y, m, d));

    if ((julian - date2j(y, 1, 1)) / DAYS_PER_WEEK >= 51)
    {
        int next_start = iso_year_candidate(y + 1);
        int weekday = j2day(julian);

        if (next_start >= date2j(y + 1, 1, 1) && julian > next_start - DAYS_PER_WEEK &&
            (weekday == 5 || weekday == 6 || weekday == 0))
            rounded -= DAYS_PER_WEEK;
    }
    return rounded;
}

int round_week_start(int julian, int y)
{
    int w = j2day(julian);

    if (y > 0)
        return w < 4 ? julian - w : julian - w + DAYS_PER_WEEK;
    /* Years before 1 AD keep the historical rule. */
    if (w == 0)
        return julian - 2;
    if (w == 1)
        return julian - 3;
    return julian - w + 5;
}

int round_century(int julian, int y)
{
    int c = (y / 100) * 100;

    if (y > 0)
        return julian < date2j(c + 50, 1, 1) ? date2j(c + 1, 1, 1) : date2j(c + 101, 1, 1);
    return julian < date2j(c - 49, 1, 1) ? date2j(c - 99, 1, 1) : date2j(c + 1, 1, 1);
}

int round_date(int julian, date_unit unit)
{
    int y, m, d;

    j2date(julian, &y, &m, &d);
    switch (unit)
    {
        case date_unit::year:
            return julian < date2j(y, 7, 1) ? date2j(y, 1, 1) : date2j(y + 1, 1, 1);
        case date_unit::iso_year:
            return round_iso_year(julian, y, m, d);
        case date_unit::quarter:
        {
            int q = (m - 1) / 3;

            /* Month 13 is January of the next year to date2j. */
            return julian < date2j(y, 3 * q + 2, 16) ? date2j(y, 3 * q + 1, 1)
                                                     : date2j(y, 3 * q + 4, 1);
        }
        case date_unit::week_of_year:
            return round_week(julian, date2j(y, 1, 1));
        case date_unit::iso_week:
            return round_iso_week(julian, y, m, d);
        case date_unit::week_of_month:
            return round_week(julian, date2j(y, m, 1));
        case date_unit::week_start:
            return round_week_start(julian, y);
        case date_unit::month:
            return d < 16 ? date2j(y, m, 1) : date2j(y, m + 1, 1);
        case date_unit::century:
            return round_century(julian, y);
        case date_unit::day:
        case date_unit::hour:
        case date_unit::minute:
        case date_unit::invalid:
            break;
    }
    return julian;
}

/* ---- Field-level rounding and truncation of a broken-down timestamp ---- */

void set_date_fields(pg_tm *tm, int julian)
{
    j2date(julian, &tm->tm_year, &tm->tm_mon, &tm->tm_mday);
}

/* Sets *redo_zone when the time of day went to midnight, so the zone offset may differ. */
void tm_trunc(pg_tm *tm, date_unit unit, bool *redo_zone)
{
    tm->tm_sec = 0;
    *redo_zone = true;
    switch (unit)
    {
        case date_unit::year:
            tm->tm_mon = 1;
            tm->tm_mday = 1;
            break;
        case date_unit::quarter:
            tm->tm_mon = ((tm->tm_mon - 1) / 3) * 3 + 1;
            tm->tm_mday = 1;
            break;
        case date_unit::month:
            tm->tm_mday = 1;
            break;
        case date_unit::day:
            break;
        case date_unit::hour:
            tm->tm_min = 0;
            *redo_zone = false;
            return;
        case date_unit::minute:
        case date_unit::invalid:
            *redo_zone = false;
            return;
        default:
            set_date_fields(tm,
                            trunc_date(date2j(tm->tm_year, tm->tm_mon, tm->tm_mday), unit));
            break;
    }
    tm->tm_hour = 0;
    tm->tm_min = 0;
}

/*
 * Whether an afternoon time may push the date one day on before the date is rounded.  The
 * exceptions are the last day before each unit's rounding point, which must round down
 * whatever the hour.
 */
bool round_day_carry(const pg_tm *tm, date_unit unit)
{
    int y = tm->tm_year, m = tm->tm_mon, d = tm->tm_mday;

    switch (unit)
    {
        case date_unit::year:
            return !(m == 6 && d == 30);
        case date_unit::iso_year:
            if ((m == 1 && d < 8) || (m == 6 && d == 30))
                return false;
            if (m == 12 && d >= 28 && tm->tm_hour >= 12 &&
                (iso_year_candidate(y + 1) <= date2j(y + 1, 1, 1) || d >= 30))
                return false;
            return true;
        case date_unit::quarter:
            return !(d == 15 && m % 3 == 2);
        case date_unit::week_of_year:
        case date_unit::iso_week:
            return !(m == 12 && d == 31);
        case date_unit::week_of_month:
            return d != days_of_month(y, m);
        case date_unit::month:
            return d != 15;
        default:
            return true;
    }
}

void tm_round(pg_tm *tm, date_unit unit, bool *redo_zone)
{
    *redo_zone = false;
    switch (unit)
    {
        case date_unit::day:
        {
            int julian = date2j(tm->tm_year, tm->tm_mon, tm->tm_mday);

            if (tm->tm_hour >= 12)
                set_date_fields(tm, julian + 1);
            tm->tm_hour = 0;
            tm->tm_min = 0;
            *redo_zone = true;
            break;
        }
        case date_unit::hour:
            /* Hour 24 is carried into the next day when the value is rebuilt. */
            if (tm->tm_min >= 30)
                tm->tm_hour++;
            tm->tm_min = 0;
            break;
        case date_unit::minute:
            if (tm->tm_sec >= 30)
                tm->tm_min++;
            break;
        case date_unit::invalid:
            break;
        default:
        {
            int julian = date2j(tm->tm_year, tm->tm_mon, tm->tm_mday);

            if (tm->tm_hour >= 12 && round_day_carry(tm, unit))
                julian++;
            set_date_fields(tm, round_date(julian, unit));
            tm->tm_hour = 0;
            tm->tm_min = 0;
            *redo_zone = true;
            break;
        }
    }
    tm->tm_sec = 0;
}

[[noreturn]] void timestamp_out_of_range()
{
    ereport(ERROR,
            (errcode(ERRCODE_DATETIME_FIELD_OVERFLOW),
             errmsg("timestamp out of range")));
    pg_unreachable();
}

Timestamp adjust_timestamp(Timestamp value, text *format, bool round)
{
    date_unit unit = format_unit(format);

    if (TIMESTAMP_NOT_FINITE(value))
        return value;

    pg_tm tm;
    fsec_t fsec;
    bool redo_zone;
    Timestamp result;

    if (timestamp2tm(value, nullptr, &tm, &fsec, nullptr, nullptr) != 0)
        timestamp_out_of_range();
    if (round)
        tm_round(&tm, unit, &redo_zone);
    else
        tm_trunc(&tm, unit, &redo_zone);
    if (tm2timestamp(&tm, 0, nullptr, &result) != 0)
        timestamp_out_of_range();
    return result;
}

/*
 * The session's zone, resolved from the TimeZone setting once per call site.  The cache
 * remembers which session zone it was resolved for, so a call site that outlives a change of
 * TimeZone (a PL/pgSQL expression within one transaction) resolves it again instead of mixing
 * two zones.
 */
struct zone_cache
{
    pg_tz *resolved_for;
    pg_tz *zone;
};

pg_tz *get_session_timezone(FunctionCallInfo fcinfo)
{
    auto *cache = static_cast<zone_cache *>(fcinfo->flinfo->fn_extra);

    if (cache != nullptr && cache->resolved_for == session_timezone)
        return cache->zone;

    const char *shown = show_timezone();
    char *value = pstrdup(shown);
    void *extra = nullptr;

    if (!check_timezone(&value, &extra, PGC_S_CLIENT) || extra == nullptr)
        elog(ERROR, "cannot to parse timezone \"%s\"", shown);
    pg_tz *zone = *static_cast<pg_tz **>(extra);
    zarvik_guc_free(extra);

    if (cache == nullptr)
    {
        cache = static_cast<zone_cache *>(
            MemoryContextAlloc(fcinfo->flinfo->fn_mcxt, sizeof(zone_cache)));
        fcinfo->flinfo->fn_extra = cache;
    }
    cache->resolved_for = session_timezone;
    cache->zone = zone;
    return zone;
}

TimestampTz adjust_timestamptz(FunctionCallInfo fcinfo, TimestampTz value, text *format,
                               bool round)
{
    date_unit unit = format_unit(format);

    if (TIMESTAMP_NOT_FINITE(value))
        return value;

    pg_tz *zone = get_session_timezone(fcinfo);
    pg_tm tm;
    fsec_t fsec;
    int tz;
    bool redo_zone;
    TimestampTz result;

    if (timestamp2tm(value, &tz, &tm, &fsec, nullptr, zone) != 0)
        timestamp_out_of_range();
    if (round)
        tm_round(&tm, unit, &redo_zone);
    else
        tm_trunc(&tm, unit, &redo_zone);
    /* Midnight may lie on the other side of a daylight-saving change. */
    if (redo_zone)
        tz = DetermineTimeZoneOffset(&tm, zone);
    if (tm2timestamp(&tm, 0, &tz, &result) != 0)
        timestamp_out_of_range();
    return result;
}

DateADT adjust_date(DateADT date, text *format, bool round)
{
    date_unit unit = format_unit(format);

    if (DATE_NOT_FINITE(date))
        return date;
    int julian = date_to_julian(date);

    return julian_to_date(round ? round_date(julian, unit) : trunc_date(julian, unit));
}

/* ---- Calendar arithmetic shared by dates and timestamps ---- */

int64 last_day_julian(int julian)
{
    int y, m, d;

    j2date(julian, &y, &m, &d);
    /* Month 13 is January of the next year to date2j. */
    return static_cast<int64>(date2j(y, m + 1, 1)) - 1;
}

/* A month end stays a month end; a day the target month lacks is clipped to its last. */
int64 add_months_julian(int julian, int32 n)
{
    int y, m, d;

    j2date(julian, &y, &m, &d);

    bool last = d == days_of_month(y, m);
    int64 total = static_cast<int64>(y) * 12 + (m - 1) + n;
    /* Floor division, so that months before year 0 keep months 1 to 12. */
    int64 year = total >= 0 ? total / 12 : -((-total + 11) / 12);
    int month = static_cast<int>(total - year * 12) + 1;

    if (year < JULIAN_MINYEAR || year > JULIAN_MAXYEAR)
        date_out_of_range();
    int length = days_of_month(static_cast<int>(year), month);

    if (last || d > length)
        d = length;
    return date2j(static_cast<int>(year), month, d);
}

/*
 * A timestamp (or an oradate, which is one) as a Julian day and the microseconds since its
 * midnight, and back.  The date functions change only the day and keep the time of day.
 */
struct split_stamp
{
    int julian;
    int64 time;
};

split_stamp split_timestamp(Timestamp value)
{
    int64 days = value / USECS_PER_DAY;
    int64 time = value % USECS_PER_DAY;

    if (time < 0)
    {
        time += USECS_PER_DAY;
        days--;
    }
    return {static_cast<int>(days + POSTGRES_EPOCH_JDATE), time};
}

Timestamp join_timestamp(int64 julian, int64 time)
{
    if (julian < DATETIME_MIN_JULIAN || julian >= TIMESTAMP_END_JULIAN)
        timestamp_out_of_range();
    Timestamp result = (julian - POSTGRES_EPOCH_JDATE) * USECS_PER_DAY + time;

    if (!IS_VALID_TIMESTAMP(result))
        timestamp_out_of_range();
    return result;
}

} // namespace

/* ---- Calendar arithmetic ---- */

ZARVIK_FUNCTION(next_day)
{
    DateADT date = PG_GETARG_DATEADT(0);
    text *day = PG_GETARG_TEXT_PP(1);
    int w = weekday_of_name(VARDATA_ANY(day), static_cast<int>(VARSIZE_ANY_EXHDR(day)));

    if (w < 0)
        invalid_value("DAY/Day/day");
    if (DATE_NOT_FINITE(date))
        PG_RETURN_DATEADT(date);
    PG_RETURN_DATEADT(following_weekday(date, w));
}

ZARVIK_FUNCTION(next_day_by_index)
{
    DateADT date = PG_GETARG_DATEADT(0);
    int32 day = PG_GETARG_INT32(1);

    /* 1 is Sunday, as in Oracle. */
    if (day < 1 || day > DAYS_PER_WEEK)
        invalid_value("DAY/Day/day");
    if (DATE_NOT_FINITE(date))
        PG_RETURN_DATEADT(date);
    PG_RETURN_DATEADT(following_weekday(date, day - 1));
}

ZARVIK_FUNCTION(last_day)
{
    DateADT date = PG_GETARG_DATEADT(0);

    if (DATE_NOT_FINITE(date))
        PG_RETURN_DATEADT(date);
    PG_RETURN_DATEADT(julian_to_date(last_day_julian(date_to_julian(date))));
}

ZARVIK_FUNCTION(months_between)
{
    DateADT date1 = PG_GETARG_DATEADT(0);
    DateADT date2 = PG_GETARG_DATEADT(1);
    int y1, m1, d1, y2, m2, d2;

    /* There is no month count to an infinite date. */
    if (DATE_NOT_FINITE(date1) || DATE_NOT_FINITE(date2))
        date_out_of_range();
    j2date(date_to_julian(date1), &y1, &m1, &d1);
    j2date(date_to_julian(date2), &y2, &m2, &d2);

    int32 months = (y1 - y2) * 12 + m1 - m2;
    float8 result;

    /* Two month ends are whole months apart; otherwise days count as 31sts of a month. */
    if (d1 == days_of_month(y1, m1) && d2 == days_of_month(y2, m2))
        result = months;
    else
        result = months + (d1 - d2) / 31.0;

    return DirectFunctionCall1(float8_numeric, Float8GetDatum(result));
}

ZARVIK_FUNCTION(add_months)
{
    DateADT date = PG_GETARG_DATEADT(0);

    if (DATE_NOT_FINITE(date))
        PG_RETURN_DATEADT(date);
    PG_RETURN_DATEADT(julian_to_date(add_months_julian(date_to_julian(date), PG_GETARG_INT32(1))));
}

/* ---- Conversion and session time ---- */

/* Without a format: zarvik.nls_date_format when it is set, else the timestamp input. */
ZARVIK_FUNCTION(ora_to_date)
{
    text *value = PG_GETARG_TEXT_PP(0);
    Timestamp result;

    if (datetime_from_setting(VARDATA_ANY(value), VARSIZE_ANY_EXHDR(value), DateTimeKind::DATE,
                              &result))
        PG_RETURN_TIMESTAMP(result);
    return DirectFunctionCall3(timestamp_in, CStringGetDatum(text_to_cstring(value)),
                               ObjectIdGetDatum(InvalidOid), Int32GetDatum(-1));
}

/* TO_TIMESTAMP and TO_TIMESTAMP_TZ with an Oracle format model (formats.cpp). */
ZARVIK_FUNCTION(ora_to_timestamp_fmt)
{
    Timestamp result;

    if (!datetime_from_char(fcinfo, DateTimeKind::TIMESTAMP, &result))
        PG_RETURN_NULL();
    PG_RETURN_TIMESTAMP(result);
}

ZARVIK_FUNCTION(ora_to_timestamp_tz_fmt)
{
    TimestampTz result;

    if (!datetime_from_char(fcinfo, DateTimeKind::TIMESTAMP_TZ, &result))
        PG_RETURN_NULL();
    PG_RETURN_TIMESTAMPTZ(result);
}

ZARVIK_FUNCTION(zarvik_sysdate)
{
    Datum local = DirectFunctionCall2(timestamptz_zone, CStringGetTextDatum(zarvik_timezone),
                                      TimestampTzGetDatum(GetCurrentStatementStartTimestamp()));

    return DirectFunctionCall2(timestamp_scale, local, Int32GetDatum(0));
}

ZARVIK_FUNCTION(zarvik_sessiontimezone)
{
    PG_RETURN_TEXT_P(cstring_to_text(show_timezone()));
}

ZARVIK_FUNCTION(zarvik_dbtimezone)
{
    PG_RETURN_TEXT_P(cstring_to_text(zarvik_timezone != nullptr ? zarvik_timezone : ""));
}

/* ---- ROUND and TRUNC by format ---- */

ZARVIK_FUNCTION(ora_date_trunc)
{
    PG_RETURN_DATEADT(adjust_date(PG_GETARG_DATEADT(0), PG_GETARG_TEXT_PP(1), false));
}

ZARVIK_FUNCTION(ora_date_round)
{
    PG_RETURN_DATEADT(adjust_date(PG_GETARG_DATEADT(0), PG_GETARG_TEXT_PP(1), true));
}

ZARVIK_FUNCTION(ora_timestamp_trunc)
{
    PG_RETURN_TIMESTAMP(adjust_timestamp(PG_GETARG_TIMESTAMP(0), PG_GETARG_TEXT_PP(1), false));
}

ZARVIK_FUNCTION(ora_timestamp_round)
{
    PG_RETURN_TIMESTAMP(adjust_timestamp(PG_GETARG_TIMESTAMP(0), PG_GETARG_TEXT_PP(1), true));
}

ZARVIK_FUNCTION(ora_timestamptz_trunc)
{
    PG_RETURN_TIMESTAMPTZ(
        adjust_timestamptz(fcinfo, PG_GETARG_TIMESTAMPTZ(0), PG_GETARG_TEXT_PP(1), false));
}

ZARVIK_FUNCTION(ora_timestamptz_round)
{
    PG_RETURN_TIMESTAMPTZ(
        adjust_timestamptz(fcinfo, PG_GETARG_TIMESTAMPTZ(0), PG_GETARG_TEXT_PP(1), true));
}

/* ---- Date functions on timestamps and oradate, keeping the time of day ---- */

ZARVIK_FUNCTION(add_months_timestamp)
{
    Timestamp value = PG_GETARG_TIMESTAMP(0);

    if (TIMESTAMP_NOT_FINITE(value))
        PG_RETURN_TIMESTAMP(value);
    split_stamp s = split_timestamp(value);

    PG_RETURN_TIMESTAMP(join_timestamp(add_months_julian(s.julian, PG_GETARG_INT32(1)), s.time));
}

ZARVIK_FUNCTION(last_day_timestamp)
{
    Timestamp value = PG_GETARG_TIMESTAMP(0);

    if (TIMESTAMP_NOT_FINITE(value))
        PG_RETURN_TIMESTAMP(value);
    split_stamp s = split_timestamp(value);

    PG_RETURN_TIMESTAMP(join_timestamp(last_day_julian(s.julian), s.time));
}

ZARVIK_FUNCTION(next_day_timestamp)
{
    Timestamp value = PG_GETARG_TIMESTAMP(0);
    text *day = PG_GETARG_TEXT_PP(1);
    int w = weekday_of_name(VARDATA_ANY(day), static_cast<int>(VARSIZE_ANY_EXHDR(day)));

    if (w < 0)
        invalid_value("DAY/Day/day");
    if (TIMESTAMP_NOT_FINITE(value))
        PG_RETURN_TIMESTAMP(value);
    split_stamp s = split_timestamp(value);

    PG_RETURN_TIMESTAMP(join_timestamp(following_weekday_julian(s.julian, w), s.time));
}

ZARVIK_FUNCTION(next_day_timestamp_by_index)
{
    Timestamp value = PG_GETARG_TIMESTAMP(0);
    int32 day = PG_GETARG_INT32(1);

    if (day < 1 || day > DAYS_PER_WEEK)
        invalid_value("DAY/Day/day");
    if (TIMESTAMP_NOT_FINITE(value))
        PG_RETURN_TIMESTAMP(value);
    split_stamp s = split_timestamp(value);

    PG_RETURN_TIMESTAMP(join_timestamp(following_weekday_julian(s.julian, day - 1), s.time));
}

/*
 * Same day of the month, or two month ends: whole months, whatever the times of day.
 * Otherwise the difference in days and seconds counts in 31-day months, exactly.  Fractional
 * seconds play no part, as for Oracle's DATE.
 */
ZARVIK_FUNCTION(months_between_timestamp)
{
    constexpr int64 SECONDS_PER_DAY = 86400;
    constexpr int64 SECONDS_PER_MONTH = 31 * SECONDS_PER_DAY;
    Timestamp value1 = PG_GETARG_TIMESTAMP(0);
    Timestamp value2 = PG_GETARG_TIMESTAMP(1);

    if (TIMESTAMP_NOT_FINITE(value1) || TIMESTAMP_NOT_FINITE(value2))
        timestamp_out_of_range();
    split_stamp s1 = split_timestamp(value1);
    split_stamp s2 = split_timestamp(value2);
    int y1, m1, d1, y2, m2, d2;

    j2date(s1.julian, &y1, &m1, &d1);
    j2date(s2.julian, &y2, &m2, &d2);

    int64 months = static_cast<int64>(y1 - y2) * 12 + m1 - m2;

    if (d1 == d2 || (d1 == days_of_month(y1, m1) && d2 == days_of_month(y2, m2)))
        return DirectFunctionCall1(int8_numeric, Int64GetDatum(months));

    int64 seconds = months * SECONDS_PER_MONTH + (d1 - d2) * SECONDS_PER_DAY +
                    s1.time / USECS_PER_SEC - s2.time / USECS_PER_SEC;

    return exact_quotient_numeric(seconds, SECONDS_PER_MONTH);
}
