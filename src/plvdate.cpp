/*
 * plvdate.cpp: PLVdate, a per-session business-day calendar.
 *
 * The calendar is process-local and not transactional: what a session registers stays until it
 * is changed or the process ends, whatever happens to the transaction that registered it.
 * Dates are the server's day counts (Julian day = date + POSTGRES_EPOCH_JDATE).
 */
#include "zarvik.h"

#include <cstdlib>

extern "C" {
#include "utils/date.h"
#include "utils/datetime.h"
}

namespace {

constexpr int MAX_holidays = 30;
constexpr int MAX_EXCEPTIONS = 50;

/* A day that is a holiday every year. */
struct holiday
{
    char day;
    char month;
};

constexpr uint8 weekday_bit(int weekday)
{
    return static_cast<uint8>(1 << weekday);
}

constexpr uint8 ALL_WEEKDAYS = 0x7f;
constexpr uint8 WEEKEND = weekday_bit(0) | weekday_bit(6);

struct country_calendar
{
    const char *name;
    bool easter;
    bool great_friday;
    int count;
    holiday holidays[MAX_holidays];
};

/* Holidays listed by month, then day, the order the registry keeps. */
constexpr country_calendar default_holiday_sets[] = {
    {"Czech", true, true, 11,
     {{1, 1}, {1, 5}, {8, 5}, {5, 7}, {6, 7}, {28, 9}, {28, 10}, {17, 11}, {24, 12}, {25, 12},
      {26, 12}}},
    {"Germany", true, true, 9,
     {{1, 1}, {1, 5}, {25, 5}, {4, 6}, {5, 6}, {15, 8}, {3, 10}, {25, 12}, {26, 12}}},
    {"Poland", true, false, 9,
     {{1, 1}, {1, 5}, {3, 5}, {15, 6}, {15, 8}, {1, 11}, {11, 11}, {25, 12}, {26, 12}}},
    {"Austria", true, false, 13,
     {{1, 1}, {6, 1}, {1, 5}, {25, 5}, {4, 6}, {5, 6}, {15, 6}, {15, 8}, {26, 10}, {1, 11},
      {8, 12}, {25, 12}, {26, 12}}},
    {"Slovakia", true, true, 13,
     {{1, 1}, {6, 1}, {1, 5}, {8, 5}, {5, 7}, {29, 8}, {1, 9}, {15, 9}, {1, 11}, {17, 11},
      {24, 12}, {25, 12}, {26, 12}}},
    {"Russia", false, false, 12,
     {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {7, 1}, {23, 2}, {8, 3}, {1, 5}, {9, 5}, {12, 6},
      {4, 11}}},
    {"Gb", true, true, 7, {{1, 1}, {2, 1}, {1, 5}, {29, 5}, {28, 8}, {25, 12}, {26, 12}}},
    {"Usa", false, false, 10,
     {{1, 1}, {16, 1}, {20, 2}, {29, 5}, {4, 7}, {4, 9}, {9, 10}, {11, 11}, {23, 11},
      {25, 12}}},
};

/* With the Czech calendar, Good Friday is a holiday only from this year on. */
constexpr int CZECH_COUNTRY = 0;
constexpr int CZECH_GREAT_FRIDAY_FROM = 2016;

constexpr const char *weekday_names[DAYS_PER_WEEK] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

/* ---- Session state ---- */

uint8 nonbizday_dows = WEEKEND;
holiday repeated_nonbizdays[MAX_holidays];
int repeated_count = 0;
DateADT single_nonbizdays[MAX_EXCEPTIONS];
int single_count = 0;
bool easter_flag = true;
bool great_friday_flag = true;
bool include_start_flag = true;
int country_index = -1;

int holiday_cmp(const void *a, const void *b)
{
    const holiday *x = static_cast<const holiday *>(a);
    const holiday *y = static_cast<const holiday *>(b);

    if (x->month != y->month)
        return x->month - y->month;
    return x->day - y->day;
}

int date_cmp(const void *a, const void *b)
{
    DateADT x = *static_cast<const DateADT *>(a);
    DateADT y = *static_cast<const DateADT *>(b);

    return x < y ? -1 : (x > y ? 1 : 0);
}

bool is_repeated_nonbizday(holiday h)
{
    return bsearch(&h, repeated_nonbizdays, repeated_count, sizeof(holiday), holiday_cmp) !=
           nullptr;
}

bool is_single_nonbizday(DateADT date)
{
    return bsearch(&date, single_nonbizdays, single_count, sizeof(DateADT), date_cmp) != nullptr;
}

/* ---- Calendar ---- */

[[noreturn]] void date_out_of_range()
{
    ereport(ERROR,
            (errcode(ERRCODE_DATETIME_FIELD_OVERFLOW),
             errmsg("date out of range")));
    pg_unreachable();
}

/* Infinite dates have no weekday, month or year to test. */
DateADT finite_date(DateADT date)
{
    if (DATE_NOT_FINITE(date))
        date_out_of_range();
    return date;
}

/* Stepping past either end of the date range has no business day to find. */
DateADT step_date(DateADT date, int step)
{
    int64 next = static_cast<int64>(date) + step;

    if (!IS_VALID_DATE(next))
        date_out_of_range();
    return static_cast<DateADT>(next);
}

void date_fields(DateADT date, int *year, int *month, int *day)
{
    j2date(date + POSTGRES_EPOCH_JDATE, year, month, day);
}

int weekday_of(DateADT date)
{
    return j2day(date + POSTGRES_EPOCH_JDATE);
}

/* Gregorian Easter Sunday by Carter's formula, valid for 1900 to 2099. */
void calc_easter_sunday(int year, int *day, int *month)
{
    if (year < 1900 || year > 2099)
        ereport(ERROR,
                (errcode(ERRCODE_DATETIME_FIELD_OVERFLOW),
                 errmsg("date is out of range"),
                 errdetail("Easter is defined only for years between 1900 and 2099")));

    int d = ((234 - 11 * (year % 19)) % 30) + 21;

    if (d > 48)
        d--;
    int q = d + 7 - ((year + year / 4 + d + 1) % 7);

    if (q < 32)
    {
        *day = q;
        *month = 3;
    }
    else
    {
        *day = q - 31;
        *month = 4;
    }
}

/* Easter is only computed for March and April dates. */
bool is_easter_holiday(DateADT date, int year, int month)
{
    if ((!easter_flag && !great_friday_flag) || (month != 3 && month != 4))
        return false;

    int easter_day, easter_month;

    calc_easter_sunday(year, &easter_day, &easter_month);
    DateADT easter = date2j(year, easter_month, easter_day) - POSTGRES_EPOCH_JDATE;

    if (easter_flag && (date == easter || date == easter + 1))
        return true;
    if (great_friday_flag && date == easter - 2 &&
        (country_index != CZECH_COUNTRY || year >= CZECH_GREAT_FRIDAY_FROM))
        return true;
    return false;
}

/* The tests run cheapest first; Easter is reached only past the weekday and single dates. */
bool is_bizday(DateADT date, int weekday)
{
    if (nonbizday_dows & weekday_bit(weekday))
        return false;
    if (is_single_nonbizday(date))
        return false;

    int y, m, d;

    date_fields(date, &y, &m, &d);
    if (is_easter_holiday(date, y, m))
        return false;
    return !is_repeated_nonbizday({static_cast<char>(d), static_cast<char>(m)});
}

/* The start date never counts; the result is always a business day (unless n is 0). */
DateADT shift_bizdays(DateADT date, int n)
{
    if (n == 0)
        return date;

    int step = n > 0 ? 1 : -1;
    int weekday = weekday_of(finite_date(date));

    while (n != 0)
    {
        date = step_date(date, step);
        weekday = (weekday + step + DAYS_PER_WEEK) % DAYS_PER_WEEK;
        if (is_bizday(date, weekday))
            n -= step;
        CHECK_FOR_INTERRUPTS();
    }
    return date;
}

int32 count_bizdays(DateADT date1, DateADT date2)
{
    DateADT a = finite_date(date1 < date2 ? date1 : date2);
    DateADT b = finite_date(date1 < date2 ? date2 : date1);
    int weekday = weekday_of(a);
    int32 count = 0;
    bool start_counts = false;

    for (DateADT d = a;; d++)
    {
        if (is_bizday(d, weekday))
        {
            count++;
            if (d == a)
                start_counts = true;
        }
        CHECK_FOR_INTERRUPTS();
        if (d == b)
            break;
        weekday = (weekday + 1) % DAYS_PER_WEEK;
    }
    if (start_counts && !include_start_flag)
        count--;
    return count;
}

/* Full English weekday names only, in any case; -1 for anything else. */
int weekday_of_name(text *day)
{
    const char *s = VARDATA_ANY(day);
    size_t len = VARSIZE_ANY_EXHDR(day);

    for (int i = 0; i < DAYS_PER_WEEK; i++)
        if (strlen(weekday_names[i]) == len && pg_strncasecmp(s, weekday_names[i], len) == 0)
            return i;
    return -1;
}

/* The weekday an argument names; a macro, so that the report names the function refusing it. */
#define weekday_arg(position, weekday)                                                             \
    do                                                                                              \
    {                                                                                               \
        (weekday) = weekday_of_name(PG_GETARG_TEXT_PP(position));                                   \
        if ((weekday) < 0)                                                                          \
            ereport(ERROR,                                                                          \
                    (errcode(ERRCODE_INVALID_DATETIME_FORMAT),                                      \
                     errmsg("invalid value for %s", "DAY/Day/day")));                               \
    } while (0)

[[noreturn]] void registration_error(int sqlstate, const char *detail, const char *hint)
{
    ereport(ERROR,
            (errcode(sqlstate),
             errmsg("nonbizday registeration error"),
             errdetail("%s", detail),
             hint != nullptr ? errhint("%s", hint) : 0));
    pg_unreachable();
}

[[noreturn]] void not_registered()
{
    ereport(ERROR,
            (errcode(ERRCODE_UNDEFINED_OBJECT),
             errmsg("nonbizday unregisteration error"),
             errdetail("Nonbizday not found.")));
    pg_unreachable();
}

holiday holiday_of(DateADT date)
{
    int y, m, d;

    date_fields(finite_date(date), &y, &m, &d);
    return {static_cast<char>(d), static_cast<char>(m)};
}

void register_repeated(DateADT date)
{
    holiday h = holiday_of(date);

    if (repeated_count >= MAX_holidays)
        registration_error(ERRCODE_PROGRAM_LIMIT_EXCEEDED, "Too much registered nonbizdays.",
                           "Increase MAX_holidays in 'plvdate'.");
    if (is_repeated_nonbizday(h))
        registration_error(ERRCODE_DUPLICATE_OBJECT, "Date is registered.", nullptr);
    repeated_nonbizdays[repeated_count++] = h;
    pg_qsort(repeated_nonbizdays, repeated_count, sizeof(holiday), holiday_cmp);
}

void register_single(DateADT date)
{
    finite_date(date);
    if (single_count >= MAX_EXCEPTIONS)
        registration_error(ERRCODE_PROGRAM_LIMIT_EXCEEDED,
                           "Too much registered nonrepeated nonbizdays.",
                           "Increase MAX_EXCEPTIONS in 'plvdate'.");
    if (is_single_nonbizday(date))
        registration_error(ERRCODE_DUPLICATE_OBJECT, "Date is registered.", nullptr);
    single_nonbizdays[single_count++] = date;
    pg_qsort(single_nonbizdays, single_count, sizeof(DateADT), date_cmp);
}

/* Removal closes the gap, so the lists stay sorted. */
void unregister_repeated(DateADT date)
{
    holiday h = holiday_of(date);

    for (int i = 0; i < repeated_count; i++)
        if (holiday_cmp(&repeated_nonbizdays[i], &h) == 0)
        {
            memmove(&repeated_nonbizdays[i], &repeated_nonbizdays[i + 1],
                    (repeated_count - i - 1) * sizeof(holiday));
            repeated_count--;
            return;
        }
    not_registered();
}

void unregister_single(DateADT date)
{
    for (int i = 0; i < single_count; i++)
        if (single_nonbizdays[i] == date)
        {
            memmove(&single_nonbizdays[i], &single_nonbizdays[i + 1],
                    (single_count - i - 1) * sizeof(DateADT));
            single_count--;
            return;
        }
    not_registered();
}

} // namespace

/* ---- Business days ---- */

ZARVIK_FUNCTION(plvdate_add_bizdays)
{
    PG_RETURN_DATEADT(shift_bizdays(PG_GETARG_DATEADT(0), PG_GETARG_INT32(1)));
}

ZARVIK_FUNCTION(plvdate_nearest_bizday)
{
    DateADT date = PG_GETARG_DATEADT(0);
    DateADT before = shift_bizdays(date, -1);
    DateADT after = shift_bizdays(date, 1);

    /* A tie goes to the earlier day. */
    PG_RETURN_DATEADT(after - date < date - before ? after : before);
}

ZARVIK_FUNCTION(plvdate_next_bizday)
{
    PG_RETURN_DATEADT(shift_bizdays(PG_GETARG_DATEADT(0), 1));
}

ZARVIK_FUNCTION(plvdate_prev_bizday)
{
    PG_RETURN_DATEADT(shift_bizdays(PG_GETARG_DATEADT(0), -1));
}

ZARVIK_FUNCTION(plvdate_bizdays_between)
{
    PG_RETURN_INT32(count_bizdays(PG_GETARG_DATEADT(0), PG_GETARG_DATEADT(1)));
}

ZARVIK_FUNCTION(plvdate_isbizday)
{
    DateADT date = finite_date(PG_GETARG_DATEADT(0));

    PG_RETURN_BOOL(is_bizday(date, weekday_of(date)));
}

/* ---- Registration ---- */

ZARVIK_FUNCTION(plvdate_set_nonbizday_dow)
{
    int weekday;

    weekday_arg(0, weekday);

    uint8 bit = weekday_bit(weekday);

    if ((nonbizday_dows | bit) == ALL_WEEKDAYS)
        ereport(ERROR,
                (errcode(ERRCODE_DATA_EXCEPTION),
                 errmsg("nonbizday registeration error"),
                 errdetail("Constraint violation."),
                 errhint("One day in week have to be bizday.")));
    nonbizday_dows |= bit;
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(plvdate_unset_nonbizday_dow)
{
    int weekday;

    weekday_arg(0, weekday);
    nonbizday_dows &= static_cast<uint8>(~weekday_bit(weekday));
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(plvdate_set_nonbizday_day)
{
    DateADT date = PG_GETARG_DATEADT(0);

    if (PG_GETARG_BOOL(1))
        register_repeated(date);
    else
        register_single(date);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(plvdate_unset_nonbizday_day)
{
    DateADT date = PG_GETARG_DATEADT(0);

    if (PG_GETARG_BOOL(1))
        unregister_repeated(date);
    else
        unregister_single(date);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(plvdate_use_easter)
{
    easter_flag = PG_GETARG_BOOL(0);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(plvdate_using_easter)
{
    PG_RETURN_BOOL(easter_flag);
}

ZARVIK_FUNCTION(plvdate_use_great_friday)
{
    great_friday_flag = PG_GETARG_BOOL(0);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(plvdate_using_great_friday)
{
    PG_RETURN_BOOL(great_friday_flag);
}

ZARVIK_FUNCTION(plvdate_include_start)
{
    include_start_flag = PG_GETARG_BOOL(0);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(plvdate_including_start)
{
    PG_RETURN_BOOL(include_start_flag);
}

/* The country is remembered even when unknown (-1), which ends the Czech Good Friday rule. */
ZARVIK_FUNCTION(plvdate_default_holidays)
{
    text *country = PG_GETARG_TEXT_PP(0);
    const char *name = VARDATA_ANY(country);
    size_t len = VARSIZE_ANY_EXHDR(country);
    int found = -1;

    for (int i = 0; i < static_cast<int>(lengthof(default_holiday_sets)); i++)
        if (strlen(default_holiday_sets[i].name) == len &&
            pg_strncasecmp(name, default_holiday_sets[i].name, len) == 0)
        {
            found = i;
            break;
        }
    country_index = found;
    if (found < 0)
    {
        StringInfoData valid;
        initStringInfo(&valid);
        for (const country_calendar &c : default_holiday_sets)
            appendStringInfo(&valid, "%s%s", valid.len > 0 ? ", " : "", c.name);
        /* At most 64 bytes of the unknown name are quoted back. */
        int shown = pg_mbcliplen(name, static_cast<int>(len), Min(static_cast<int>(len), 64));
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_DATETIME_FORMAT),
                 errmsg("invalid value for %s", "STATE/State/state"),
                 errhint("\"%.*s\" is not a known country. Known countries (in any case): %s.",
                         shown, name, valid.data)));
    }

    const country_calendar &c = default_holiday_sets[found];

    single_count = 0;
    nonbizday_dows = WEEKEND;
    easter_flag = c.easter;
    great_friday_flag = c.great_friday;
    memcpy(repeated_nonbizdays, c.holidays, c.count * sizeof(holiday));
    repeated_count = c.count;
    PG_RETURN_VOID();
}

/* ---- Calendar facts ---- */

ZARVIK_FUNCTION(plvdate_version)
{
    PG_RETURN_CSTRING(pstrdup("PostgreSQL PLVdate, version 3.7, October 2018"));
}

ZARVIK_FUNCTION(plvdate_days_inmonth)
{
    int y, m, d;

    date_fields(finite_date(PG_GETARG_DATEADT(0)), &y, &m, &d);
    PG_RETURN_INT32(date2j(y, m + 1, 1) - date2j(y, m, 1));
}

ZARVIK_FUNCTION(plvdate_isleapyear)
{
    int y, m, d;

    date_fields(finite_date(PG_GETARG_DATEADT(0)), &y, &m, &d);
    PG_RETURN_BOOL((y % 4 == 0 && y % 100 != 0) || y % 400 == 0);
}
