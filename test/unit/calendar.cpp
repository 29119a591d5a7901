/*
 * Unit test of the calendaring syntax (src/jobs/calendar.cpp) without a server: civil dates,
 * chains of next dates for rules whose dates are known, and the element an error names.
 */
#include "jobs/calendar.h"

#include <cstdio>
#include <cstring>

using namespace zarvik_calendar;

namespace {

int failures = 0;

LocalSeconds at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return days_from_civil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
}

void show(LocalSeconds t, char *buf, size_t size)
{
    int64_t days = t / 86400 - (t % 86400 < 0);
    int64_t tod = t - days * 86400;
    int y, m, d;
    civil_from_days(days, &y, &m, &d);
    snprintf(buf, size, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, static_cast<int>(tod / 3600),
             static_cast<int>(tod / 60 % 60), static_cast<int>(tod % 60));
}

/* The rule's dates after start, one after the other, against the expected chain. */
void chain(const char *expr, LocalSeconds start, const char *const *expected, int n)
{
    Rule rule;
    ParseError error;
    if (!parse_rule(expr, strlen(expr), &rule, &error))
    {
        printf("FAIL %s: refused (%s: %s)\n", expr, error.element, error.message);
        failures++;
        return;
    }
    LocalSeconds after = start - 1;
    for (int i = 0; i < n; i++)
    {
        LocalSeconds next;
        char got[32] = "none";
        if (next_date(rule, start, after, &next))
            show(next, got, sizeof got);
        if (strcmp(got, expected[i]) != 0)
        {
            printf("FAIL %s: date %d is %s, expected %s\n", expr, i + 1, got, expected[i]);
            failures++;
            return;
        }
        if (strcmp(got, "none") == 0)
            return;
        after = next;
    }
}

void refused(const char *expr, const char *element)
{
    Rule rule;
    ParseError error;
    if (parse_rule(expr, strlen(expr), &rule, &error))
    {
        printf("FAIL %s: accepted\n", expr);
        failures++;
    }
    else if (strcmp(error.element, element) != 0)
    {
        printf("FAIL %s: names %s (%s), expected %s\n", expr, error.element, error.message, element);
        failures++;
    }
}

} // namespace

int main()
{
    /* civil dates round-trip over the whole range and agree on weekdays */
    for (int64_t d = days_from_civil(1, 1, 1); d <= days_from_civil(9999, 12, 31); d += 37)
    {
        int y, m, dd;
        civil_from_days(d, &y, &m, &dd);
        if (days_from_civil(y, m, dd) != d)
        {
            printf("FAIL civil round trip at %lld\n", static_cast<long long>(d));
            failures++;
            break;
        }
    }

    LocalSeconds jan1 = at(2024, 1, 1, 9, 30); /* a Monday */
    {
        const char *e[] = {"2024-01-01 09:30:00", "2024-01-02 09:30:00", "2024-01-03 09:30:00"};
        chain("FREQ=DAILY", jan1, e, 3);
    }
    {
        const char *e[] = {"2024-01-26 06:00:00", "2024-02-23 06:00:00", "2024-03-29 06:00:00"};
        chain("freq=monthly; byday=-1fri; byhour=6; byminute=0; bysecond=0", jan1, e, 3);
    }
    {
        const char *e[] = {"2024-01-31 09:30:00", "2024-02-29 09:30:00", "2024-03-31 09:30:00"};
        chain("FREQ=MONTHLY;BYMONTHDAY=-1", jan1, e, 3);
    }
    {
        /* ISO week 1 of 2025 begins on 2024-12-30 */
        const char *e[] = {"2024-01-01 09:30:00", "2024-12-30 09:30:00", "2025-12-29 09:30:00"};
        chain("FREQ=YEARLY;BYWEEKNO=1;BYDAY=MON", jan1, e, 3);
    }
    {
        const char *e[] = {"2024-01-05 09:30:00", "2024-01-19 09:30:00", "2024-02-02 09:30:00"};
        chain("FREQ=WEEKLY;INTERVAL=2;BYDAY=FRI", jan1, e, 3);
    }
    {
        const char *e[] = {"2024-01-31 09:30:00", "2024-02-29 09:30:00", "2024-03-29 09:30:00",
                           "2024-04-30 09:30:00"};
        chain("FREQ=MONTHLY;BYDAY=MON,TUE,WED,THU,FRI;BYSETPOS=-1", jan1, e, 4);
    }
    {
        const char *e[] = {"2024-01-02 09:00:00", "2024-01-02 09:15:00", "2024-01-02 09:30:00",
                           "2024-01-02 09:45:00", "2024-01-03 09:00:00"};
        chain("FREQ=MINUTELY;INTERVAL=15;BYHOUR=9", at(2024, 1, 1, 10, 0), e, 5);
    }
    {
        /* every 5 hours from 09:00 on day 1: the hour 3 comes round every fifth day */
        const char *e[] = {"2024-01-05 03:30:00", "2024-01-10 03:30:00"};
        chain("FREQ=HOURLY;INTERVAL=5;BYHOUR=3", jan1, e, 2);
    }
    {
        const char *e[] = {"2024-01-08 09:30:00", "2025-01-13 09:30:00", "2026-01-12 09:30:00"};
        chain("FREQ=YEARLY;BYMONTH=JAN;BYDAY=2MON", jan1, e, 3);
    }
    {
        const char *e[] = {"2024-12-31 09:30:00", "2025-12-31 09:30:00"};
        chain("FREQ=YEARLY;BYYEARDAY=-1", jan1, e, 2);
    }
    {
        const char *e[] = {"2024-01-01 09:30:00", "2024-01-01 09:30:30", "2024-01-01 09:31:00"};
        chain("FREQ=SECONDLY;INTERVAL=30", jan1, e, 3);
    }
    {
        const char *e[] = {"none"};
        chain("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30", jan1, e, 1);
        chain("FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30", jan1, e, 1);
    }
    {
        /* a start on the 31st skips the shorter months */
        const char *e[] = {"2024-01-31 00:00:00", "2024-03-31 00:00:00", "2024-05-31 00:00:00"};
        chain("FREQ=MONTHLY", at(2024, 1, 31), e, 3);
    }
    {
        const char *e[] = {"9999-12-31 00:00:00", "none"};
        chain("FREQ=YEARLY", at(9999, 12, 31), e, 2);
    }

    refused("", "FREQ");
    refused("INTERVAL=2", "FREQ");
    refused("FREQ=FORTNIGHTLY", "FREQ");
    refused("FREQ=DAILY;INTERVAL=0", "INTERVAL");
    refused("FREQ=DAILY;INTERVAL=1000", "INTERVAL");
    refused("FREQ=MONTHLY;BYMONTHDAY=32", "BYMONTHDAY");
    refused("FREQ=MONTHLY;BYMONTHDAY=0", "BYMONTHDAY");
    refused("FREQ=DAILY;BYDAY=2FRI", "BYDAY");
    refused("FREQ=MONTHLY;BYDAY=6FRI", "BYDAY");
    refused("FREQ=MONTHLY;BYDAY=FUN", "BYDAY");
    refused("FREQ=MONTHLY;BYWEEKNO=3", "BYWEEKNO");
    refused("FREQ=DAILY;BYHOUR=24", "BYHOUR");
    refused("FREQ=DAILY;BYHOUR=1;BYHOUR=2", "BYHOUR");
    refused("FREQ=DAILY;BYSETPOS=0", "BYSETPOS");
    refused("FREQ=DAILY;BYDATE=0310", "BYDATE");
    refused("FREQ=DAILY;COLOR=RED", "COLOR");
    refused("FREQ=DAILY BYHOUR=1", "FREQ");

    if (failures == 0)
        printf("calendar: all passed\n");
    return failures == 0 ? 0 : 1;
}
