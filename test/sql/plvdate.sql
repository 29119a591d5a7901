-- PLVdate: the per-session business-day calendar.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all
SET datestyle = 'ISO, YMD';

-- The initial calendar: Saturday and Sunday off, Good Friday and Easter Monday holidays.
SELECT plvdate.using_easter(), plvdate.using_great_friday(), plvdate.including_start(),
       plvdate.version();
SELECT d, to_char(d, 'Dy') AS dow, plvdate.isbizday(d)
FROM (VALUES (date '2024-03-29'), ('2024-03-31'), ('2024-04-01'), ('2024-04-02'),
             ('2024-05-11'), ('2024-12-25')) v(d);

-- Easter Sunday from 1900 to 2099 against Gauss's algorithm (anonymous Gregorian form):
-- with the default weekend, Easter Monday and Good Friday are the only weekday holidays.
WITH y AS (SELECT y, y % 19 AS a, y / 100 AS b, y % 100 AS c FROM generate_series(1900, 2099) y),
h AS (SELECT y, a, b, c, (19 * a + b - b / 4 - (b - (b + 8) / 25 + 1) / 3 + 15) % 30 AS h FROM y),
l AS (SELECT y, a, h, (32 + 2 * (b % 4) + 2 * (c / 4) - h - c % 4) % 7 AS l FROM h),
easter AS (SELECT y, make_date(y, (h + l - 7 * ((a + 11 * h + 22 * l) / 451) + 114) / 31,
                               (h + l - 7 * ((a + 11 * h + 22 * l) / 451) + 114) % 31 + 1) AS sunday
           FROM l)
SELECT count(*) AS years,
       count(*) FILTER (WHERE plvdate.isbizday(sunday + 1) OR plvdate.isbizday(sunday - 2)
                           OR NOT plvdate.isbizday(sunday - 3) OR NOT plvdate.isbizday(sunday + 2)) AS mismatches,
       min(sunday) FILTER (WHERE y = 2024) AS easter_2024, min(sunday) FILTER (WHERE y = 2025) AS easter_2025
FROM easter;
-- Outside 1900 to 2099 the rule is refused, but only where it is reached: a March or April
-- business weekday, with Easter or Good Friday in use.
SELECT d, (zk_error(format('SELECT plvdate.isbizday(%L::date)', d))).*
FROM (VALUES ('2100-04-01'), ('1899-03-15'), ('2100-04-03'), ('2100-05-03')) v(d);
SELECT plvdate.set_nonbizday(date '2100-04-01');
SELECT plvdate.isbizday(date '2100-04-01');
SELECT plvdate.unset_nonbizday(date '2100-04-01');
SELECT plvdate.unuse_easter();
SELECT * FROM zk_error($$SELECT plvdate.isbizday(date '2100-04-01')$$);
SELECT plvdate.unuse_great_friday();
SELECT plvdate.isbizday(date '2100-04-01'), plvdate.isbizday(date '2024-04-01'),
       plvdate.using_easter(), plvdate.using_great_friday();
SELECT plvdate.use_easter(), plvdate.use_great_friday();

-- Moving by business days: the start never counts, 0 leaves the date as it is.
SELECT d, n, plvdate.add_bizdays(d, n)
FROM (VALUES (date '2024-05-10', 1), ('2024-05-13', -1), ('2024-05-11', 0), ('2024-05-11', 1),
             ('2024-05-11', -1), ('2024-03-28', 1), ('2024-04-02', -1), ('2024-05-06', 10),
             ('2024-05-06', -10), ('2024-01-01', 260)) v(d, n);
SELECT d, plvdate.next_bizday(d), plvdate.prev_bizday(d), plvdate.nearest_bizday(d)
FROM (VALUES (date '2024-05-08'), ('2024-05-10'), ('2024-05-11'), ('2024-05-12'),
             ('2024-03-30')) v(d);
-- Against a plain weekday count over a year with only the weekend off.
SELECT plvdate.unuse_easter(), plvdate.unuse_great_friday();
SELECT count(*) AS mismatches
FROM generate_series(date '2023-01-01', date '2024-12-31', '1 day') d, (VALUES (1), (7), (-3), (23)) v(n)
WHERE plvdate.add_bizdays(d::date, n) <>
      (SELECT x::date FROM generate_series(d + sign(n) * interval '1 day', d + n * interval '2 days', sign(n) * interval '1 day') WITH ORDINALITY g(x, i)
       WHERE extract(isodow FROM x) < 6 ORDER BY i OFFSET abs(n) - 1 LIMIT 1);
SELECT plvdate.use_easter(), plvdate.use_great_friday();

-- Counting business days: both ends count unless include_start is off for the earlier one.
SELECT plvdate.bizdays_between(date '2024-05-06', date '2024-05-10') AS mon_fri,
       plvdate.bizdays_between(date '2024-05-10', date '2024-05-06') AS swapped,
       plvdate.bizdays_between(date '2024-05-11', date '2024-05-12') AS weekend,
       plvdate.bizdays_between(date '2024-03-25', date '2024-04-07') AS easter_fortnight,
       plvdate.bizdays_between(date '2024-01-01', date '2024-12-31') AS year_2024;
SELECT plvdate.set_nonbizday(date '2024-05-10');
SELECT plvdate.bizdays_between(date '2024-05-06', date '2024-05-10');
SELECT plvdate.noinclude_start();
SELECT plvdate.including_start(),
       plvdate.bizdays_between(date '2024-05-06', date '2024-05-10') AS mon_fri,
       plvdate.bizdays_between(date '2024-05-10', date '2024-05-06') AS swapped,
       plvdate.bizdays_between(date '2024-05-11', date '2024-05-13') AS from_saturday;
SELECT plvdate.include_start();
SELECT plvdate.unset_nonbizday(date '2024-05-10');

-- Weekdays: full English names in any case; one weekday must stay a business day.
SELECT plvdate.set_nonbizday('monday');
SELECT plvdate.isbizday(date '2024-05-06'), plvdate.next_bizday(date '2024-05-03');
SELECT plvdate.set_nonbizday('TUESDAY'), plvdate.set_nonbizday('Wednesday'), plvdate.set_nonbizday('thursday');
SELECT plvdate.add_bizdays(date '2024-05-03', 2), plvdate.bizdays_between(date '2024-05-01', date '2024-05-31');
SELECT * FROM zk_error($$SELECT plvdate.set_nonbizday('Friday')$$);
SELECT * FROM zk_error($$SELECT plvdate.set_nonbizday('mon')$$);
SELECT * FROM zk_error($$SELECT plvdate.unset_nonbizday('Fri')$$);
SELECT * FROM zk_error($$SELECT plvdate.set_nonbizday('Mondays')$$);
SELECT plvdate.unset_nonbizday('Monday'), plvdate.unset_nonbizday('Tuesday'),
       plvdate.unset_nonbizday('wednesday'), plvdate.unset_nonbizday('THURSDAY'),
       plvdate.unset_nonbizday('Thursday');
SELECT plvdate.bizdays_between(date '2024-05-06', date '2024-05-10');

-- Repeated holidays keep only day and month; single dates count once.
SELECT plvdate.set_nonbizday(date '2024-12-24', true);
SELECT plvdate.isbizday(date '2025-12-24'), plvdate.isbizday(date '2026-12-24');
SELECT * FROM zk_error($$SELECT plvdate.set_nonbizday(date '2030-12-24', true)$$);
SELECT plvdate.set_nonbizday(date '2024-07-04');
SELECT plvdate.isbizday(date '2024-07-04'), plvdate.isbizday(date '2025-07-04');
SELECT * FROM zk_error($$SELECT plvdate.set_nonbizday(date '2024-07-04', false)$$);
SELECT * FROM zk_error($$SELECT plvdate.unset_nonbizday(date '2025-07-04')$$);
SELECT * FROM zk_error($$SELECT plvdate.unset_nonbizday(date '2024-07-04', true)$$);
SELECT plvdate.unset_nonbizday(date '2024-07-04'), plvdate.unset_nonbizday(date '2031-12-24', true);
SELECT plvdate.isbizday(date '2024-07-04'), plvdate.isbizday(date '2025-12-24');
-- The limits: 30 repeated days, 50 single dates; the lists stay sorted through removals.
SELECT count(plvdate.set_nonbizday(date '2023-01-01' + 7 * i, true)) FROM generate_series(0, 29) i;
SELECT * FROM zk_error($$SELECT plvdate.set_nonbizday(date '2024-12-25', true)$$);
SELECT plvdate.unset_nonbizday(date '2023-04-02', true), plvdate.set_nonbizday(date '2024-12-25', true);
SELECT d, plvdate.isbizday(d)
FROM (VALUES (date '2031-01-08'), ('2031-04-02'), ('2031-07-23'), ('2031-12-25'), ('2031-12-26')) v(d);
SELECT count(plvdate.set_nonbizday(date '2020-01-06' + 7 * i)) FROM generate_series(0, 49) i;
SELECT * FROM zk_error($$SELECT plvdate.set_nonbizday(date '2024-01-02')$$);
SELECT plvdate.unset_nonbizday(date '2020-06-15'), plvdate.set_nonbizday(date '2024-01-02');
SELECT plvdate.isbizday(date '2020-06-08'), plvdate.isbizday(date '2020-06-15'),
       plvdate.isbizday(date '2020-12-14'), plvdate.isbizday(date '2024-01-02'),
       plvdate.isbizday(date '2024-01-03');

-- Country calendars replace the holidays, keep include_start and ignore the rest.
SELECT plvdate.noinclude_start(), plvdate.set_nonbizday('Wednesday');
SELECT plvdate.default_holidays('czech');
SELECT plvdate.including_start(), plvdate.isbizday(date '2024-05-08') AS liberation_day,
       plvdate.isbizday(date '2024-06-05') AS a_wednesday, plvdate.isbizday(date '2024-01-02') AS single_gone,
       plvdate.isbizday(date '2024-12-25') AS christmas;
SELECT plvdate.include_start();
-- Czech Good Friday is a holiday from 2016 on; Easter Monday always.
SELECT d, plvdate.isbizday(d)
FROM (VALUES (date '2015-04-03'), ('2015-04-06'), ('2016-03-25'), ('2016-03-28')) v(d);
-- Each country over 2024: business days, and whether Good Friday and Easter Monday are off.
CREATE FUNCTION pg_temp.country_2024(country text, OUT bizdays int4, OUT good_friday_off bool,
    OUT easter_monday_off bool, OUT easter bool, OUT great_friday bool)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM plvdate.default_holidays(country);
    bizdays := plvdate.bizdays_between(date '2024-01-01', date '2024-12-31');
    good_friday_off := NOT plvdate.isbizday(date '2024-03-29');
    easter_monday_off := NOT plvdate.isbizday(date '2024-04-01');
    easter := plvdate.using_easter();
    great_friday := plvdate.using_great_friday();
END $$;
SELECT c, r.* FROM unnest(ARRAY['Czech', 'GERMANY', 'poland', 'Austria', 'Slovakia', 'Russia', 'GB', 'usa']) c,
                   LATERAL pg_temp.country_2024(c) r;
-- An unknown country is refused and leaves the calendar, but ends the Czech Good Friday rule.
SELECT plvdate.default_holidays('Czech');
SELECT * FROM zk_error($$SELECT plvdate.default_holidays('Deutschland')$$);
SELECT * FROM zk_error($$SELECT plvdate.default_holidays('Czech ')$$);
SELECT plvdate.isbizday(date '2015-04-03') AS good_friday_2015, plvdate.isbizday(date '2024-05-08') AS liberation_day;

-- The calendar belongs to the session, not to the transaction.
BEGIN;
SELECT plvdate.set_nonbizday(date '2024-06-03'), plvdate.unuse_easter();
ROLLBACK;
SELECT plvdate.isbizday(date '2024-06-03'), plvdate.using_easter();
SELECT plvdate.unset_nonbizday(date '2024-06-03'), plvdate.use_easter();

-- Month lengths and leap years.
SELECT d, plvdate.days_inmonth(d), plvdate.isleapyear(d)
FROM (VALUES (date '2024-02-10'), ('2023-02-01'), ('2000-06-01'), ('1900-06-01'), ('2024-12-31'),
             ('0001-02-01 BC'), ('0100-02-01 BC')) v(d);
-- Infinite dates and the ends of the date range have no business days.
SELECT * FROM zk_error($$SELECT plvdate.isbizday(date 'infinity')$$);
SELECT * FROM zk_error($$SELECT plvdate.bizdays_between(date '-infinity', date '2024-01-01')$$);
SELECT * FROM zk_error($$SELECT plvdate.add_bizdays(date '5874897-12-30', 5)$$);
