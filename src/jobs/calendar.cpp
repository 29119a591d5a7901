/*
 * calendar.cpp: parsing and evaluating the calendaring syntax (see calendar.h).
 *
 * Evaluation walks the rule's periods (years, months, weeks, days, hours, minutes or seconds,
 * every INTERVAL-th one counted from the period of the start date) from the one holding the
 * earliest acceptable date.  Inside a period of a day or longer the days are tested one by one
 * against the BY lists and the times of day form the product BYHOUR x BYMINUTE x BYSECOND, so
 * the k-th date of a period (BYSETPOS) is found by arithmetic, never by listing the set.  A
 * shorter period is skipped as soon as its day, hour or minute fails a list, jumping to the
 * first period of the next day, hour or minute.  The walk ends with the year MAX_YEAR, which
 * bounds the work of a rule that never matches (BYMONTH=2; BYMONTHDAY=30).
 */
#include "jobs/calendar.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace zarvik_calendar {

namespace {

constexpr int64_t SECS_PER_DAY = 86400;

int64_t floor_div(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t floor_mod(int64_t a, int64_t b)
{
    return a - floor_div(a, b) * b;
}

bool is_leap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month)
{
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : lengths[month - 1];
}

int days_in_year(int year)
{
    return is_leap(year) ? 366 : 365;
}

/* 0 = Monday; 1970-01-01 was a Thursday. */
int weekday_of(int64_t days)
{
    return static_cast<int>(floor_mod(days + 3, 7));
}

/* ISO 8601 week: weeks start on Monday, week 1 holds the year's first Thursday. */
void iso_week(int64_t days, int *iso_year, int *week)
{
    int64_t thursday = days - weekday_of(days) + 3;
    int y, m, d;
    civil_from_days(thursday, &y, &m, &d);
    *iso_year = y;
    *week = static_cast<int>((thursday - days_from_civil(y, 1, 1)) / 7) + 1;
}

int iso_weeks_in_year(int year)
{
    int y, w;
    iso_week(days_from_civil(year, 12, 28), &y, &w);
    return w;
}

/* The Monday of ISO week 1 of year. */
int64_t iso_year_start(int year)
{
    int64_t jan4 = days_from_civil(year, 1, 4);
    return jan4 - weekday_of(jan4);
}

/* ---- Parsing ---- */

struct Cursor {
    const char *p;
    const char *end;
};

void skip_space(Cursor *c)
{
    while (c->p < c->end && isspace(static_cast<unsigned char>(*c->p)))
        c->p++;
}

bool fail(ParseError *error, const char *element, const char *fmt, const char *value = "",
          int lo = 0, int hi = 0)
{
    snprintf(error->element, sizeof error->element, "%s", element);
    snprintf(error->message, sizeof error->message, fmt, value, lo, hi);
    return false;
}

/* The next word (letters, digits, sign) up to a separator, upper-cased into buf. */
void read_token(Cursor *c, char *buf, size_t size)
{
    size_t n = 0;
    skip_space(c);
    while (c->p < c->end && *c->p != ',' && *c->p != ';' && *c->p != '=')
    {
        if (n + 1 < size)
            buf[n++] = static_cast<char>(toupper(static_cast<unsigned char>(*c->p)));
        c->p++;
    }
    while (n > 0 && isspace(static_cast<unsigned char>(buf[n - 1])))
        n--;
    buf[n] = '\0';
}

/* A whole token as a signed decimal number (no blanks inside). */
bool read_number(const char *token, int *value)
{
    const char *s = token;
    bool negative = false;
    if (*s == '+' || *s == '-')
        negative = *s++ == '-';
    if (!isdigit(static_cast<unsigned char>(*s)))
        return false;
    long v = 0;
    for (; isdigit(static_cast<unsigned char>(*s)); s++)
    {
        v = v * 10 + (*s - '0');
        if (v > 1000000)
            return false;
    }
    if (*s != '\0')
        return false;
    *value = static_cast<int>(negative ? -v : v);
    return true;
}

int lookup_name(const char *token, const char *const *names, int count)
{
    for (int i = 0; i < count; i++)
    {
        size_t n = strlen(token);
        /* the three-letter abbreviation or the whole name */
        if ((n == 3 || n == strlen(names[i])) && strncmp(token, names[i], n) == 0)
            return i;
    }
    return -1;
}

constexpr const char *MONTH_NAMES[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",
                                         "MAY",     "JUNE",     "JULY",      "AUGUST",
                                         "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
constexpr const char *DAY_NAMES[7] = {"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                                      "FRIDAY", "SATURDAY", "SUNDAY"};
constexpr const char *FREQ_NAMES[7] = {"YEARLY", "MONTHLY",  "WEEKLY",  "DAILY",
                                       "HOURLY", "MINUTELY", "SECONDLY"};

/* A number in [lo, hi], 0 excluded when signed; sets pos/neg flags of a signed list. */
bool signed_value(const char *element, const char *token, int limit, bool *pos, bool *neg,
                  ParseError *error)
{
    int v;
    if (!read_number(token, &v) || v == 0 || v > limit || v < -limit)
        return fail(error, element, "value \"%s\" is not in the range %d to %d (without 0)", token,
                    -limit, limit);
    if (v > 0)
        pos[v] = true;
    else
        neg[-v] = true;
    return true;
}

bool plain_value(const char *element, const char *token, int lo, int hi, bool *flags,
                 ParseError *error)
{
    int v;
    if (!read_number(token, &v) || v < lo || v > hi)
        return fail(error, element, "value \"%s\" is not in the range %d to %d", token, lo, hi);
    flags[v] = true;
    return true;
}

bool day_value(const char *token, Rule *rule, ParseError *error)
{
    /* [+|-]digits, optional blanks, a day name */
    const char *s = token;
    char number[8];
    size_t n = 0;
    if (*s == '+' || *s == '-')
        number[n++] = *s++;
    while (isdigit(static_cast<unsigned char>(*s)) && n + 1 < sizeof number)
        number[n++] = *s++;
    number[n] = '\0';
    while (isspace(static_cast<unsigned char>(*s)))
        s++;
    int wd = lookup_name(s, DAY_NAMES, 7);
    if (wd < 0)
        return fail(error, "BYDAY", "\"%s\" is not a day of the week", token);
    if (n == 0)
    {
        rule->weekday[wd] = true;
        return true;
    }
    int ordinal;
    if (!read_number(number, &ordinal) || ordinal == 0 || ordinal > 53 || ordinal < -53)
        return fail(error, "BYDAY", "ordinal of \"%s\" is not in the range %d to %d (without 0)",
                    token, -53, 53);
    if (rule->n_ordinal_days >= MAX_LIST)
        return fail(error, "BYDAY", "too many values (at most %d)%s", "", MAX_LIST);
    rule->ordinal_days[rule->n_ordinal_days++] = {static_cast<int8_t>(wd),
                                                  static_cast<int8_t>(ordinal)};
    return true;
}

/* One value of one clause. */
bool clause_value(const char *element, const char *token, Rule *rule, ParseError *error)
{
    if (strcmp(element, "FREQ") == 0)
    {
        int f = -1;
        for (int i = 0; i < 7; i++)
            if (strcmp(token, FREQ_NAMES[i]) == 0)
                f = i;
        if (f < 0)
            return fail(error, element,
                        "\"%s\" is not a frequency (YEARLY, MONTHLY, WEEKLY, DAILY, HOURLY, "
                        "MINUTELY, SECONDLY)",
                        token);
        rule->freq = static_cast<Freq>(f);
        return true;
    }
    if (strcmp(element, "INTERVAL") == 0)
    {
        int v;
        if (!read_number(token, &v) || v < 1 || v > MAX_INTERVAL)
            return fail(error, element, "value \"%s\" is not in the range %d to %d", token, 1,
                        MAX_INTERVAL);
        rule->interval = v;
        return true;
    }
    if (strcmp(element, "BYMONTH") == 0)
    {
        int m = lookup_name(token, MONTH_NAMES, 12);
        if (m >= 0)
        {
            rule->month[m + 1] = true;
            return true;
        }
        return plain_value(element, token, 1, 12, rule->month, error);
    }
    if (strcmp(element, "BYWEEKNO") == 0)
        return signed_value(element, token, 53, rule->weekno_pos, rule->weekno_neg, error);
    if (strcmp(element, "BYYEARDAY") == 0)
        return signed_value(element, token, 366, rule->yearday_pos, rule->yearday_neg, error);
    if (strcmp(element, "BYMONTHDAY") == 0)
        return signed_value(element, token, 31, rule->monthday_pos, rule->monthday_neg, error);
    if (strcmp(element, "BYDAY") == 0)
        return day_value(token, rule, error);
    if (strcmp(element, "BYHOUR") == 0)
        return plain_value(element, token, 0, 23, rule->hour, error);
    if (strcmp(element, "BYMINUTE") == 0)
        return plain_value(element, token, 0, 59, rule->minute, error);
    if (strcmp(element, "BYSECOND") == 0)
        return plain_value(element, token, 0, 59, rule->second, error);
    /* BYSETPOS */
    int v;
    if (!read_number(token, &v) || v == 0 || v > 9999 || v < -9999)
        return fail(error, element, "value \"%s\" is not in the range %d to %d (without 0)", token,
                    -9999, 9999);
    if (rule->n_setpos >= MAX_LIST)
        return fail(error, element, "too many values (at most %d)%s", "", MAX_LIST);
    rule->setpos[rule->n_setpos++] = v;
    return true;
}

/* The flag saying that a clause was given; nullptr for an element the syntax does not know. */
bool *clause_flag(const char *element, Rule *rule, bool *freq_seen, bool *interval_seen)
{
    struct Entry {
        const char *name;
        bool Rule::*flag;
    };
    static constexpr Entry entries[] = {
        {"BYMONTH", &Rule::has_month},       {"BYWEEKNO", &Rule::has_weekno},
        {"BYYEARDAY", &Rule::has_yearday},   {"BYMONTHDAY", &Rule::has_monthday},
        {"BYDAY", &Rule::has_day},           {"BYHOUR", &Rule::has_hour},
        {"BYMINUTE", &Rule::has_minute},     {"BYSECOND", &Rule::has_second},
        {"BYSETPOS", &Rule::has_setpos},
    };
    if (strcmp(element, "FREQ") == 0)
        return freq_seen;
    if (strcmp(element, "INTERVAL") == 0)
        return interval_seen;
    for (const Entry &e : entries)
        if (strcmp(element, e.name) == 0)
            return &(rule->*e.flag);
    return nullptr;
}

bool check_rule(Rule *rule, ParseError *error)
{
    bool yearly = rule->freq == Freq::YEARLY;
    if (rule->has_weekno && !yearly)
        return fail(error, "BYWEEKNO", "is only allowed with FREQ=YEARLY%s", "");
    if (rule->n_ordinal_days > 0)
    {
        if (!yearly && rule->freq != Freq::MONTHLY)
            return fail(error, "BYDAY",
                        "a day with an ordinal (2FRI, -1SUN) needs FREQ=YEARLY or FREQ=MONTHLY%s", "");
        if (rule->has_weekno)
            return fail(error, "BYDAY", "a day with an ordinal cannot be combined with BYWEEKNO%s",
                        "");
        bool in_month = !yearly || rule->has_month;
        for (int i = 0; i < rule->n_ordinal_days; i++)
        {
            int o = rule->ordinal_days[i].ordinal;
            if (in_month && (o > 5 || o < -5))
                return fail(error, "BYDAY",
                            "an ordinal within a month must be in the range %s%d to %d (without 0)",
                            "", -5, 5);
        }
    }
    return true;
}

} // namespace

int64_t days_from_civil(int year, int month, int day)
{
    int64_t y = month <= 2 ? year - 1 : year;
    int64_t era = floor_div(y, 400);
    int64_t yoe = y - era * 400;
    int64_t mp = (month + 9) % 12;
    int64_t doy = (153 * mp + 2) / 5 + day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civil_from_days(int64_t days, int *year, int *month, int *day)
{
    int64_t z = days + 719468;
    int64_t era = floor_div(z, 146097);
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *year = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    *month = m;
    *day = d;
}

bool parse_rule(const char *text, size_t len, Rule *rule, ParseError *error)
{
    memset(rule, 0, sizeof *rule);
    rule->interval = 1;
    bool freq_seen = false, interval_seen = false;
    Cursor c = {text, text + len};

    for (;;)
    {
        skip_space(&c);
        if (c.p >= c.end)
            break;
        if (*c.p == ';')
        {
            c.p++;
            continue;
        }
        char element[32];
        read_token(&c, element, sizeof element);
        if (element[0] == '\0')
            return fail(error, "", "an element name is missing before \"%s\"",
                        c.p < c.end ? (*c.p == ',' ? "," : "=") : "");
        bool *seen = clause_flag(element, rule, &freq_seen, &interval_seen);
        if (seen == nullptr)
        {
            static constexpr const char *oracle_only[] = {"BYDATE", "BYTIME", "INCLUDE", "EXCLUDE",
                                                          "INTERSECT", "PERIODS", "BYPERIOD"};
            for (const char *name : oracle_only)
                if (strcmp(element, name) == 0)
                    return fail(error, element, "is not supported%s", "");
            return fail(error, element, "is not an element of the calendaring syntax%s", "");
        }
        if (*seen)
            return fail(error, element, "is given more than once%s", "");
        *seen = true;
        skip_space(&c);
        if (c.p >= c.end || *c.p != '=')
            return fail(error, element, "\"=\" expected after the element name%s", "");
        c.p++;
        for (;;)
        {
            char token[64];
            read_token(&c, token, sizeof token);
            if (token[0] == '\0')
                return fail(error, element, "a value is missing%s", "");
            if (!clause_value(element, token, rule, error))
                return false;
            if (c.p < c.end && *c.p == ',' && strcmp(element, "FREQ") != 0 &&
                strcmp(element, "INTERVAL") != 0)
            {
                c.p++;
                continue;
            }
            break;
        }
        skip_space(&c);
        if (c.p < c.end && *c.p != ';')
            return fail(error, element, "\";\" expected after the value%s", "");
    }
    if (!freq_seen)
        return fail(error, "FREQ", "is required%s", "");
    return check_rule(rule, error);
}

namespace {

/* The rule with the values taken from the start date filled in, and the walk's state. */
struct Walk {
    Rule r;
    int64_t start;       /* local seconds */
    int64_t start_day;
    int start_year, start_month, start_mday;
    int start_iso_year;
    int hours[24], minutes[60], seconds[60];
    int n_hours, n_minutes, n_seconds;
    int64_t horizon;     /* first second after MAX_YEAR */
};

int collect(const bool *flags, int n, int *out)
{
    int k = 0;
    for (int i = 0; i < n; i++)
        if (flags[i])
            out[k++] = i;
    return k;
}

void prepare(Walk *w, const Rule &rule, int64_t start)
{
    w->r = rule;
    Rule &r = w->r;
    w->start = start;
    w->start_day = floor_div(start, SECS_PER_DAY);
    civil_from_days(w->start_day, &w->start_year, &w->start_month, &w->start_mday);
    int week;
    iso_week(w->start_day, &w->start_iso_year, &week);
    int64_t tod = start - w->start_day * SECS_PER_DAY;
    int sh = static_cast<int>(tod / 3600), sm = static_cast<int>(tod / 60 % 60),
        ss = static_cast<int>(tod % 60);
    bool day_lists = r.has_weekno || r.has_yearday || r.has_monthday || r.has_day;

    switch (r.freq)
    {
    case Freq::YEARLY:
        if (!day_lists && !r.has_month)
        {
            r.has_month = r.has_monthday = true;
            r.month[w->start_month] = true;
            r.monthday_pos[w->start_mday] = true;
        }
        else if (!day_lists)
        {
            r.has_monthday = true;
            r.monthday_pos[w->start_mday] = true;
        }
        else if (r.has_weekno && !r.has_yearday && !r.has_monthday && !r.has_day)
        {
            r.has_day = true;
            r.weekday[weekday_of(w->start_day)] = true;
        }
        break;
    case Freq::MONTHLY:
        if (!r.has_monthday && !r.has_day && !r.has_yearday)
        {
            r.has_monthday = true;
            r.monthday_pos[w->start_mday] = true;
        }
        break;
    case Freq::WEEKLY:
        if (!r.has_day && !r.has_monthday && !r.has_yearday)
        {
            r.has_day = true;
            r.weekday[weekday_of(w->start_day)] = true;
        }
        break;
    default:
        break;
    }
    /* Times of day: given lists, else the start's field for the units below the period. */
    bool sub_daily_hour = r.freq >= Freq::HOURLY;
    bool sub_daily_minute = r.freq >= Freq::MINUTELY;
    bool sub_daily_second = r.freq >= Freq::SECONDLY;
    if (!r.has_hour && !sub_daily_hour)
    {
        r.has_hour = true;
        r.hour[sh] = true;
    }
    if (!r.has_minute && !sub_daily_minute)
    {
        r.has_minute = true;
        r.minute[sm] = true;
    }
    if (!r.has_second && !sub_daily_second)
    {
        r.has_second = true;
        r.second[ss] = true;
    }
    w->n_hours = collect(r.hour, 24, w->hours);
    w->n_minutes = collect(r.minute, 60, w->minutes);
    w->n_seconds = collect(r.second, 60, w->seconds);
    w->horizon = days_from_civil(MAX_YEAR + 1, 1, 1) * SECS_PER_DAY;
}

bool day_matches(const Walk &w, int64_t days)
{
    const Rule &r = w.r;
    int y, m, d;
    civil_from_days(days, &y, &m, &d);
    if (r.has_month && !r.month[m])
        return false;
    if (r.has_weekno)
    {
        int iy, wk;
        iso_week(days, &iy, &wk);
        if (!r.weekno_pos[wk] && !r.weekno_neg[iso_weeks_in_year(iy) - wk + 1])
            return false;
    }
    int doy = static_cast<int>(days - days_from_civil(y, 1, 1)) + 1;
    int diy = days_in_year(y);
    int dim = days_in_month(y, m);
    if (r.has_yearday && !r.yearday_pos[doy] && !r.yearday_neg[diy - doy + 1])
        return false;
    if (r.has_monthday && !r.monthday_pos[d] && !r.monthday_neg[dim - d + 1])
        return false;
    if (r.has_day)
    {
        int wd = weekday_of(days);
        if (r.weekday[wd])
            return true;
        bool in_month = r.freq == Freq::MONTHLY || r.has_month;
        int forward = in_month ? (d - 1) / 7 + 1 : (doy - 1) / 7 + 1;
        int backward = in_month ? (dim - d) / 7 + 1 : (diy - doy) / 7 + 1;
        for (int i = 0; i < r.n_ordinal_days; i++)
        {
            const OrdinalDay &o = r.ordinal_days[i];
            if (o.weekday == wd && (o.ordinal > 0 ? o.ordinal == forward : -o.ordinal == backward))
                return true;
        }
        return false;
    }
    return true;
}

/* Seconds since midnight of the k-th time of the product hours x minutes x seconds. */
int64_t time_of(int64_t k, int nm, int ns, const int *hs, const int *ms, const int *ss)
{
    int64_t per_hour = static_cast<int64_t>(nm) * ns;
    return static_cast<int64_t>(hs[k / per_hour]) * 3600 + ms[(k / ns) % nm] * 60 + ss[k % ns];
}

/*
 * The earliest date >= lo of a period made of days[0..n_days) (each at midnight) combined with
 * the times hs x ms x ss (seconds since midnight), with BYSETPOS applied; -1 when none.
 * For periods shorter than a day n_days is 1 and base_day is the period's day.
 */
int64_t best_in_period(const Walk &w, const int64_t *days, int n_days, int nh, const int *hs,
                       int nm, const int *ms, int ns, const int *ss, int64_t lo)
{
    int64_t per_day = static_cast<int64_t>(nh) * nm * ns;
    if (per_day == 0 || n_days == 0)
        return -1;
    if (w.r.has_setpos)
    {
        int64_t total = per_day * n_days;
        int64_t best = -1;
        for (int i = 0; i < w.r.n_setpos; i++)
        {
            int sp = w.r.setpos[i];
            int64_t k = sp > 0 ? sp - 1 : total + sp;
            if (k < 0 || k >= total)
                continue;
            int64_t t = days[k / per_day] * SECS_PER_DAY +
                        time_of(k % per_day, nm, ns, hs, ms, ss);
            if (t >= lo && (best < 0 || t < best))
                best = t;
        }
        return best;
    }
    for (int i = 0; i < n_days; i++)
    {
        int64_t base = days[i] * SECS_PER_DAY;
        if (base + SECS_PER_DAY <= lo)
            continue;
        if (base >= lo)
            return base + time_of(0, nm, ns, hs, ms, ss);
        int64_t want = lo - base;
        /* first time of day >= want: hours, then minutes, then seconds, all ascending */
        for (int h = 0; h < nh; h++)
        {
            if (hs[h] * 3600 + 3599 < want)
                continue;
            for (int m = 0; m < nm; m++)
            {
                if (hs[h] * 3600 + ms[m] * 60 + 59 < want)
                    continue;
                for (int s = 0; s < ns; s++)
                {
                    int64_t t = hs[h] * 3600 + ms[m] * 60 + ss[s];
                    if (t >= want)
                        return base + t;
                }
            }
        }
    }
    return -1;
}

/* Period index (relative to the start's period) of the period holding local time t. */
int64_t period_index(const Walk &w, int64_t t)
{
    int64_t day = floor_div(t, SECS_PER_DAY);
    int y, m, d;
    switch (w.r.freq)
    {
    case Freq::YEARLY:
        if (w.r.has_weekno)
        {
            int iy, wk;
            iso_week(day, &iy, &wk);
            return iy - w.start_iso_year;
        }
        civil_from_days(day, &y, &m, &d);
        return y - w.start_year;
    case Freq::MONTHLY:
        civil_from_days(day, &y, &m, &d);
        return (static_cast<int64_t>(y) * 12 + m) - (static_cast<int64_t>(w.start_year) * 12 + w.start_month);
    case Freq::WEEKLY:
        return ((day - weekday_of(day)) - (w.start_day - weekday_of(w.start_day))) / 7;
    case Freq::DAILY:
        return day - w.start_day;
    case Freq::HOURLY:
        return floor_div(t, 3600) - floor_div(w.start, 3600);
    case Freq::MINUTELY:
        return floor_div(t, 60) - floor_div(w.start, 60);
    case Freq::SECONDLY:
        return t - w.start;
    }
    return 0;
}

/* The first period index >= p that INTERVAL selects. */
int64_t align(const Walk &w, int64_t p)
{
    if (p < 0)
        p = 0;
    int64_t i = w.r.interval;
    return (p + i - 1) / i * i;
}

/* Days of period p for the periods of a day or longer; returns their number, 0 past the end. */
int period_days(const Walk &w, int64_t p, int64_t *days, int64_t *first_day)
{
    int64_t d0, d1;
    switch (w.r.freq)
    {
    case Freq::YEARLY: {
        int64_t year = w.r.has_weekno ? w.start_iso_year + p : w.start_year + p;
        if (year > MAX_YEAR)
            return -1;
        int y = static_cast<int>(year);
        d0 = w.r.has_weekno ? iso_year_start(y) : days_from_civil(y, 1, 1);
        d1 = w.r.has_weekno ? iso_year_start(y + 1) : days_from_civil(y + 1, 1, 1);
        break;
    }
    case Freq::MONTHLY: {
        int64_t mi = static_cast<int64_t>(w.start_year) * 12 + (w.start_month - 1) + p;
        int64_t year = mi / 12;
        if (year > MAX_YEAR)
            return -1;
        int y = static_cast<int>(year), m = static_cast<int>(mi % 12) + 1;
        d0 = days_from_civil(y, m, 1);
        d1 = d0 + days_in_month(y, m);
        break;
    }
    case Freq::WEEKLY:
        d0 = w.start_day - weekday_of(w.start_day) + 7 * p;
        d1 = d0 + 7;
        break;
    default:
        d0 = w.start_day + p;
        d1 = d0 + 1;
        break;
    }
    *first_day = d0;
    if (d0 * SECS_PER_DAY >= w.horizon)
        return -1;
    int n = 0;
    for (int64_t d = d0; d < d1; d++)
        if (day_matches(w, d))
            days[n++] = d;
    return n;
}

bool next_long_period(const Walk &w, int64_t lo, int64_t *result)
{
    int64_t days[372];
    for (int64_t p = align(w, period_index(w, lo));; p += w.r.interval)
    {
        int64_t first_day;
        int n = period_days(w, p, days, &first_day);
        if (n < 0)
            return false;
        int64_t t = best_in_period(w, days, n, w.n_hours, w.hours, w.n_minutes, w.minutes,
                                   w.n_seconds, w.seconds, lo);
        if (t >= 0 && t < w.horizon)
        {
            *result = t;
            return true;
        }
    }
}

bool next_short_period(const Walk &w, int64_t lo, int64_t *result)
{
    const Rule &r = w.r;
    int64_t unit = r.freq == Freq::HOURLY ? 3600 : r.freq == Freq::MINUTELY ? 60 : 1;
    int64_t anchor = floor_div(w.start, unit) * unit; /* start of period 0 */
    int64_t p = align(w, period_index(w, lo));
    for (;;)
    {
        int64_t ps = anchor + p * unit;
        if (ps >= w.horizon)
            return false;
        int64_t day = floor_div(ps, SECS_PER_DAY);
        int64_t tod = ps - day * SECS_PER_DAY;
        int hour = static_cast<int>(tod / 3600), minute = static_cast<int>(tod / 60 % 60),
            second = static_cast<int>(tod % 60);
        int64_t skip_to = -1;
        if (!day_matches(w, day))
            skip_to = (day + 1) * SECS_PER_DAY;
        else if (r.has_hour && !r.hour[hour])
            skip_to = floor_div(ps, 3600) * 3600 + 3600;
        else if (r.freq >= Freq::MINUTELY && r.has_minute && !r.minute[minute])
            skip_to = floor_div(ps, 60) * 60 + 60;
        else if (r.freq == Freq::SECONDLY && r.has_second && !r.second[second])
            skip_to = ps + 1;
        if (skip_to >= 0)
        {
            int64_t q = align(w, period_index(w, skip_to));
            p = q > p ? q : p + r.interval;
            continue;
        }
        /* candidates: the units below the period, on the period's own day */
        int hs[1] = {hour}, ms[1] = {minute}, ss[1] = {second};
        int64_t t;
        if (r.freq == Freq::HOURLY)
            t = best_in_period(w, &day, 1, 1, hs, w.n_minutes, w.minutes, w.n_seconds, w.seconds, lo);
        else if (r.freq == Freq::MINUTELY)
            t = best_in_period(w, &day, 1, 1, hs, 1, ms, w.n_seconds, w.seconds, lo);
        else
            t = best_in_period(w, &day, 1, 1, hs, 1, ms, 1, ss, lo);
        if (t >= 0 && t < w.horizon)
        {
            *result = t;
            return true;
        }
        p += r.interval;
    }
}

} // namespace

bool next_date(const Rule &rule, LocalSeconds start, LocalSeconds after, LocalSeconds *result)
{
    Walk w;
    prepare(&w, rule, start);
    int64_t lo = after + 1 > start ? after + 1 : start;
    if (lo >= w.horizon)
        return false;
    return rule.freq <= Freq::DAILY ? next_long_period(w, lo, result)
                                    : next_short_period(w, lo, result);
}

} // namespace zarvik_calendar
