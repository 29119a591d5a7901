/*
 * calendar.h: the calendaring syntax of DBMS_SCHEDULER repeat intervals, without the server.
 *
 * A rule such as "FREQ=MONTHLY; BYDAY=-1FRI; BYHOUR=6" is parsed once into a Rule and then
 * asked for the first date after a given one.  Dates are wall-clock times of the job's time
 * zone, counted in seconds from 1970-01-01 00:00:00 of that zone (LocalSeconds); the caller
 * converts them to and from absolute times, so daylight-saving changes never reach this code.
 * Nothing here allocates or calls the server: the unit test in test/unit/calendar links it as
 * it is, and the server-facing wrapper (src/jobs/jobs.cpp) turns a ParseError into an error
 * report.
 */
#ifndef ZARVIK_JOBS_CALENDAR_H
#define ZARVIK_JOBS_CALENDAR_H

#include <cstddef>
#include <cstdint>

namespace zarvik_calendar {

using LocalSeconds = int64_t;

enum class Freq : int { YEARLY, MONTHLY, WEEKLY, DAILY, HOURLY, MINUTELY, SECONDLY };

/* Limits of the syntax and of the lists one rule keeps. */
constexpr int MAX_INTERVAL = 999;
constexpr int MAX_LIST = 128;         /* ordinal weekdays, set positions */
constexpr int MIN_YEAR = 1;
constexpr int MAX_YEAR = 9999;

struct OrdinalDay {
    int8_t weekday; /* 0 = Monday ... 6 = Sunday */
    int8_t ordinal; /* 1..53 or -53..-1 */
};

/*
 * A parsed rule.  Every BY list is kept as membership flags (index = value, negative values in
 * their own arrays counted from the end: index 1 = the last); has_* says whether the list was
 * given at all, because a missing list takes its value from the start date.
 */
struct Rule {
    Freq freq;
    int interval;
    bool has_month, has_weekno, has_yearday, has_monthday, has_day, has_hour, has_minute,
        has_second, has_setpos;
    bool month[13];
    bool weekno_pos[54], weekno_neg[54];
    bool yearday_pos[367], yearday_neg[367];
    bool monthday_pos[32], monthday_neg[32];
    bool weekday[7];              /* weekdays without an ordinal */
    OrdinalDay ordinal_days[MAX_LIST];
    int n_ordinal_days;
    bool hour[24], minute[60], second[60];
    int setpos[MAX_LIST];
    int n_setpos;
};

/* What was wrong with an expression: the clause (FREQ, BYDAY, ...) and a message. */
struct ParseError {
    char element[32];
    char message[160];
};

/* Parses text[0..len); false with *error filled when the expression is refused. */
bool parse_rule(const char *text, size_t len, Rule *rule, ParseError *error);

/*
 * The first date of the rule that is at or after start and strictly after after, in *result;
 * false when there is none before the end of year MAX_YEAR.  start anchors the rule: INTERVAL
 * counts periods from the one holding start, and the fields no BY list gives (the day of the
 * month of a MONTHLY rule, the time of a DAILY one, ...) are those of start.
 */
bool next_date(const Rule &rule, LocalSeconds start, LocalSeconds after, LocalSeconds *result);

/* Civil dates: days since 1970-01-01 and back, proleptic Gregorian. */
int64_t days_from_civil(int year, int month, int day);
void civil_from_days(int64_t days, int *year, int *month, int *day);

} // namespace zarvik_calendar

#endif /* ZARVIK_JOBS_CALENDAR_H */
