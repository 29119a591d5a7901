-- DBMS_SCHEDULER's calendaring syntax through evaluate_calendar_string: chains of next dates
-- for a table of expressions, the time zone of the evaluation, and refused expressions.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all
SET TimeZone = 'UTC';

-- The next four dates of each expression from a Monday morning, each after the one before.
CREATE FUNCTION pg_temp.chain(expr text, start timestamptz, n int) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    d timestamptz := start - interval '1 second';
    out text[] := '{}';
BEGIN
    FOR i IN 1 .. n LOOP
        d := dbms_scheduler.evaluate_calendar_string(expr, start, d);
        EXIT WHEN d IS NULL;
        out := out || to_char(d, 'Dy YYYY-MM-DD HH24:MI:SS');
    END LOOP;
    RETURN array_to_string(out, ' | ');
END $$;

SELECT expr, pg_temp.chain(expr, timestamptz '2024-01-01 09:30:00', 4) AS next_dates
FROM (VALUES
    ('FREQ=DAILY'),
    ('FREQ=DAILY; INTERVAL=3'),
    ('FREQ=DAILY; BYHOUR=6,18; BYMINUTE=0; BYSECOND=0'),
    ('FREQ=WEEKLY; BYDAY=MON,FRI; BYHOUR=17; BYMINUTE=45; BYSECOND=0'),
    ('FREQ=WEEKLY; INTERVAL=2; BYDAY=FRI'),
    ('FREQ=MONTHLY'),
    ('FREQ=MONTHLY; BYMONTHDAY=-1'),
    ('FREQ=MONTHLY; BYMONTHDAY=1,15; BYHOUR=0; BYMINUTE=0; BYSECOND=0'),
    ('FREQ=MONTHLY; BYDAY=2WED'),
    ('FREQ=MONTHLY; BYDAY=-1FRI; BYHOUR=6; BYMINUTE=0; BYSECOND=0'),
    ('FREQ=MONTHLY; BYDAY=MON,TUE,WED,THU,FRI; BYSETPOS=-1'),
    ('FREQ=MONTHLY; BYDAY=MON,TUE,WED,THU,FRI; BYSETPOS=1,-1'),
    ('FREQ=YEARLY'),
    ('FREQ=YEARLY; BYMONTH=MAR,JUN,SEP,DEC; BYMONTHDAY=30'),
    ('FREQ=YEARLY; BYMONTH=2; BYMONTHDAY=29'),
    ('FREQ=YEARLY; BYDAY=-1FRI'),
    ('FREQ=YEARLY; BYDAY=20FRI'),
    ('FREQ=YEARLY; BYMONTH=JAN; BYDAY=2MON'),
    ('FREQ=YEARLY; BYWEEKNO=1; BYDAY=MON'),
    ('FREQ=YEARLY; BYWEEKNO=-1; BYDAY=SUN'),
    ('FREQ=YEARLY; BYYEARDAY=1,-1'),
    ('FREQ=YEARLY; BYYEARDAY=60'),
    ('FREQ=HOURLY; INTERVAL=50'),
    ('FREQ=HOURLY; BYMINUTE=0,30; BYSECOND=0'),
    ('FREQ=HOURLY; INTERVAL=5; BYHOUR=3'),
    ('FREQ=MINUTELY; INTERVAL=15; BYHOUR=9,10'),
    ('FREQ=SECONDLY; INTERVAL=30'),
    ('FREQ=SECONDLY; BYSECOND=0,20,40; BYMINUTE=31'),
    ('freq=daily; byday=sat,sun; byhour=12'),
    ('FREQ=YEARLY; BYMONTH=2; BYMONTHDAY=30'),
    ('FREQ=MONTHLY; BYMONTHDAY=31')
) v(expr);

-- A start date on the 31st and the fields taken from it; a date before the start never counts.
SELECT pg_temp.chain('FREQ=MONTHLY', timestamptz '2024-01-31 23:59:59', 4) AS from_the_31st,
       dbms_scheduler.evaluate_calendar_string('FREQ=DAILY', timestamptz '2024-05-01 08:00',
           timestamptz '2020-01-01') AS not_before_start;

-- The dates are wall-clock times of the session's time zone, across daylight-saving changes.
SET TimeZone = 'Europe/Berlin';
SELECT pg_temp.chain('FREQ=DAILY; BYHOUR=2; BYMINUTE=30; BYSECOND=0',
                     timestamptz '2024-03-29 12:00+01', 4) AS spring,
       pg_temp.chain('FREQ=HOURLY; BYMINUTE=0; BYSECOND=0', timestamptz '2024-10-27 01:30+02', 4) AS autumn;
SET TimeZone = 'UTC';

-- NULL dates mean now: the next date of a daily rule from now is within a day of now.
SELECT dbms_scheduler.evaluate_calendar_string('FREQ=DAILY', NULL, NULL)
       BETWEEN now() AND now() + interval '1 day' AS within_a_day,
       dbms_scheduler.evaluate_calendar_string('FREQ=YEARLY', timestamptz '9999-06-01', timestamptz '9999-07-01') AS past_the_end;

-- Refused expressions name the element that is wrong (22023); one of them in full.
SELECT * FROM zk_error($$SELECT dbms_scheduler.evaluate_calendar_string('FREQ=MONTHLY; BYMONTHDAY=32', now(), now())$$);
SELECT expr, e.state, e.message
FROM (VALUES
    (''), ('INTERVAL=2'), ('FREQ=FORTNIGHTLY'), ('FREQ=DAILY; INTERVAL=0'), ('FREQ=DAILY; INTERVAL=1000'),
    ('FREQ=MONTHLY; BYMONTHDAY=32'), ('FREQ=MONTHLY; BYMONTHDAY=0'), ('FREQ=YEARLY; BYMONTH=13'),
    ('FREQ=YEARLY; BYMONTH=FOO'), ('FREQ=DAILY; BYDAY=2FRI'), ('FREQ=MONTHLY; BYDAY=6FRI'),
    ('FREQ=MONTHLY; BYDAY=FUN'), ('FREQ=MONTHLY; BYWEEKNO=3'), ('FREQ=YEARLY; BYYEARDAY=367'),
    ('FREQ=DAILY; BYHOUR=24'), ('FREQ=DAILY; BYMINUTE=-1'), ('FREQ=DAILY; BYSECOND=60'),
    ('FREQ=DAILY; BYSETPOS=0'), ('FREQ=DAILY; BYHOUR=1; BYHOUR=2'), ('FREQ=DAILY; BYDATE=0310'),
    ('FREQ=DAILY; COLOR=RED'), ('FREQ=DAILY BYHOUR=1'), ('FREQ=DAILY; BYHOUR='),
    ('FREQ=DAILY; BYHOUR 1')
) v(expr),
LATERAL zk_error(format('SELECT dbms_scheduler.evaluate_calendar_string(%L, now(), now())', expr)) e;
SELECT (zk_error($$SELECT dbms_scheduler.evaluate_calendar_string(NULL, now(), now())$$)).*;
SELECT (zk_error($$SELECT dbms_scheduler.evaluate_calendar_string('FREQ=DAILY', 'infinity', now())$$)).*;
