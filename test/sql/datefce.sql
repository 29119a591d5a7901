-- Oracle date arithmetic, TO_DATE, session time, ROUND/TRUNC by format.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all
SET datestyle = 'ISO, YMD';
SET timezone = 'UTC';
LOAD 'zarvik';

-- NEXT_DAY by name: English names by their first three letters, in any case; kanji names
-- (this database is UTF8) by prefix.  2024-05-08 is a Wednesday: the same weekday is a week on.
SELECT day, oracle.next_day(date '2024-05-08', day)
FROM (VALUES ('Wednesday'), ('thu'), ('FRIDAY'), ('monkey'), ('sUn'),
             ('月'), ('月曜日'), ('水'), ('土')) v(day);
SELECT day, (zk_error(format('SELECT oracle.next_day(date %L, %L)', '2024-05-08', day))).*
FROM (VALUES ('Fr'), (''), ('Mo nday'), ('曜')) v(day);
-- By number, 1 Sunday to 7 Saturday.
SELECT n, oracle.next_day(date '2024-05-08', n) FROM generate_series(1, 7) n;
SELECT n, (zk_error(format('SELECT oracle.next_day(date %L, %s)', '2024-05-08', n))).*
FROM (VALUES (0), (8)) v(n);
-- Against the server: the result is the first later date with that weekday.
SELECT count(*) AS mismatches
FROM generate_series(date '1999-01-01', date '2001-12-31', '1 day') d, generate_series(1, 7) n
WHERE oracle.next_day(d::date, n) <> (SELECT min(x)::date FROM generate_series(d + interval '1 day', d + interval '7 days', '1 day') x
                                     WHERE extract(dow FROM x) = n - 1)
   OR oracle.next_day(d::date, n) <> oracle.next_day(d::date, to_char(d + (n - 1 - extract(dow FROM d)::int) * interval '1 day', 'FMDay'));

-- LAST_DAY against the server's month arithmetic over decades.
SELECT count(*) AS mismatches
FROM generate_series(date '1890-01-01', date '2110-12-31', '1 day') d
WHERE oracle.last_day(d::date) <> (date_trunc('month', d) + interval '1 month - 1 day')::date;
SELECT oracle.last_day(date '2024-02-10'), oracle.last_day(date '2023-12-05'),
       oracle.last_day(date '1900-02-01'), oracle.last_day(date '0001-02-01 BC');

-- MONTHS_BETWEEN: month ends are whole months apart, other days count as 31sts of a month.
SELECT d1, d2, oracle.months_between(d1, d2)
FROM (VALUES (date '2024-03-31', date '2024-02-29'), ('2024-03-30', '2024-02-29'),
             ('2024-01-01', '2024-03-01'), ('2024-02-29', '2023-02-28'),
             ('2024-01-31', '2024-01-01'), ('2024-07-15', '2024-07-15'),
             ('2000-01-15', '1999-12-31'), ('0001-01-01 BC', '0001-01-01')) v(d1, d2);

-- ADD_MONTHS: month ends stay month ends, missing days are clipped.
SELECT d, n, oracle.add_months(d, n)
FROM (VALUES (date '2024-02-29', 12), ('2024-02-29', 1), ('2024-01-30', 1), ('2024-01-31', 1),
             ('2021-02-28', 1), ('2024-04-30', 0), ('2024-03-31', -1), ('2024-05-15', -24),
             ('0001-01-15', -1), ('0001-03-31', -13), ('2024-05-15', -24288)) v(d, n);
-- Against the server's interval arithmetic for days that are not month ends.
SELECT count(*) AS mismatches
FROM generate_series(date '1990-01-01', date '2010-12-31', '1 day') d, (VALUES (1), (-7), (25)) v(n)
WHERE d::date <> oracle.last_day(d::date)
  AND oracle.add_months(d::date, n) <> (d + n * interval '1 month')::date;
-- Results beyond the date range are refused; infinite dates stay infinite.
SELECT * FROM zk_error($$SELECT oracle.add_months(date '2024-01-01', 2147483647)$$);
SELECT * FROM zk_error($$SELECT oracle.add_months(date '5874897-12-01', 1)$$);
SELECT * FROM zk_error($$SELECT oracle.next_day(date '5874897-12-31', 'Monday')$$);
SELECT * FROM zk_error($$SELECT oracle.months_between(date 'infinity', date '2024-01-01')$$);
SELECT oracle.add_months(date 'infinity', 1), oracle.last_day(date '-infinity'),
       oracle.next_day(date 'infinity', 'Monday'), oracle.next_day(date '-infinity', 2);

-- TO_DATE: the timestamp input without zarvik.nls_date_format (empty counts as unset),
-- to_timestamp with it.
SELECT oracle.to_date('2024-05-08 10:11:12');
SET zarvik.nls_date_format = '';
SELECT oracle.to_date('May 8 2024 10:11');
SET zarvik.nls_date_format = 'YYYY-MM-DD';
SELECT oracle.to_date('2024-05-08 10:11:12');
SET zarvik.nls_date_format = 'DD.MM.YYYY HH24:MI';
SELECT oracle.to_date('08.05.2024 23:59');
SELECT * FROM zk_error($$SELECT oracle.to_date('2024-05-08')$$);
RESET zarvik.nls_date_format;

-- SYSDATE: the statement start in zarvik.timezone, to whole seconds, the same all statement.
SELECT oracle.dbtimezone(), oracle.sessiontimezone();
SELECT oracle.sysdate() = (statement_timestamp() AT TIME ZONE 'GMT')::timestamp(0) AS gmt;
SET zarvik.timezone = 'Asia/Tokyo';
SELECT oracle.dbtimezone(),
       oracle.sysdate() = (statement_timestamp() AT TIME ZONE 'Asia/Tokyo')::timestamp(0) AS tokyo;
SELECT count(DISTINCT oracle.sysdate()) FROM generate_series(1, 20000);
SELECT * FROM zk_error($$SET zarvik.timezone = 'Mars/Olympus'$$);
SHOW zarvik.timezone;
RESET zarvik.timezone;
SET timezone = 'America/New_York';
SELECT oracle.sessiontimezone();
SET timezone = 'UTC';

-- Format keywords: every keyword is accepted whole in any case; anything else is refused.
SELECT count(*) AS accepted
FROM unnest(ARRAY['Y', 'Yy', 'Yyy', 'Yyyy', 'Year', 'Syyyy', 'syear', 'I', 'Iy', 'Iyy', 'Iyyy',
                  'Q', 'Ww', 'Iw', 'W', 'Day', 'Dy', 'D', 'Month', 'Mon', 'Mm', 'Rm', 'Cc', 'Scc',
                  'Ddd', 'Dd', 'J', 'Hh', 'Hh12', 'Hh24', 'Mi']) k,
     LATERAL (VALUES (k), (upper(k)), (lower(k))) f(fmt)
WHERE oracle.trunc(timestamp '2024-05-08 10:11:12', fmt) IS NOT NULL
  AND oracle.round(date '2024-05-08', fmt) IS NOT NULL
  AND oracle.trunc(timestamptz '2024-05-08 10:11:12+00', fmt) IS NOT NULL;
SELECT oracle.trunc(date '2024-05-08', 'YyYy'), oracle.trunc(date '2024-05-08', 'hH24');
SELECT fmt, (zk_error(format('SELECT oracle.trunc(date %L, %L)', '2024-05-08', fmt))).*
FROM (VALUES ('yyyyy'), (' yyyy'), ('yyyy '), ('HH:MI'), (''), ('M'), ('DDDD')) v(fmt);
SELECT * FROM zk_error($$SELECT oracle.round(timestamp '2024-05-08', 'x')$$);
SELECT * FROM zk_error($$SELECT oracle.trunc(timestamptz '2024-05-08', 'hh25')$$);

-- TRUNC of dates against the server over four centuries of days: ISO weeks, ISO years,
-- quarters, months, years, centuries (also before year 1), weeks from Sunday.
SELECT count(*) FILTER (WHERE oracle.trunc(d, 'IW') <> date_trunc('week', d)::date) AS iw,
       count(*) FILTER (WHERE oracle.trunc(d, 'IYYY') <>
                              pg_catalog.to_date(extract(isoyear FROM d) || '-01-1', 'IYYY-IW-ID')) AS iyyy,
       count(*) FILTER (WHERE oracle.trunc(d, 'Q') <> date_trunc('quarter', d)::date) AS q,
       count(*) FILTER (WHERE oracle.trunc(d, 'MM') <> date_trunc('month', d)::date) AS mm,
       count(*) FILTER (WHERE oracle.trunc(d, 'YYYY') <> date_trunc('year', d)::date) AS yyyy,
       count(*) FILTER (WHERE oracle.trunc(d, 'CC') <> date_trunc('century', d)::date) AS cc,
       count(*) FILTER (WHERE oracle.trunc(d, 'D') <> d - extract(dow FROM d)::int) AS d,
       count(*) FILTER (WHERE oracle.trunc(d, 'DDD') <> d OR oracle.round(d, 'HH') <> d) AS ddd,
       count(*) AS days
FROM (SELECT g::date AS d FROM generate_series(date '1800-01-01', date '2200-12-31', '1 day') g) s;
SELECT count(*) FILTER (WHERE oracle.trunc(d, 'CC') <> date_trunc('century', d)::date) AS cc,
       count(*) FILTER (WHERE oracle.trunc(d, 'IW') <> date_trunc('week', d)::date) AS iw,
       count(*) FILTER (WHERE oracle.trunc(d, 'YYYY') <> date_trunc('year', d)::date) AS yyyy
FROM (SELECT g::date AS d FROM generate_series(date '0250-01-01 BC', date '0150-12-31', '1 day') g) s;
-- Week of year and week of month start on the weekday of their first day.
SELECT d, oracle.trunc(d, 'WW') AS ww, oracle.trunc(d, 'W') AS w, oracle.trunc(d, 'DAY') AS day
FROM (VALUES (date '2024-01-07'), ('2024-01-08'), ('2024-05-08'), ('2024-05-29'),
             ('2024-12-31'), ('2021-01-02')) v(d);
SELECT d, oracle.trunc(d, 'CC')
FROM (VALUES (date '2000-06-15'), ('2001-01-01'), ('1901-01-01'), ('0001-06-01'),
             ('0001-06-01 BC'), ('0100-06-01 BC'), ('0101-06-01 BC')) v(d);

-- ROUND of dates, unit by unit, on both sides of each rounding point.
SELECT fmt, d, oracle.round(d, fmt)
FROM (VALUES ('Y', date '2024-06-30'), ('Y', '2024-07-01'), ('Y', '2024-12-31'),
             ('Q', '2024-05-08'), ('Q', '2024-05-15'), ('Q', '2024-05-16'), ('Q', '2024-11-16'),
             ('MM', '2024-01-15'), ('MM', '2024-01-16'), ('MM', '2024-12-16'),
             ('DAY', '2024-05-08'), ('Dy', '2024-05-09'), ('D', '2024-05-11'),
             ('DAY', '0001-05-08 BC'), ('DAY', '0001-05-12 BC'),
             ('WW', '2024-01-04'), ('WW', '2024-01-05'), ('WW', '2024-12-30'),
             ('W', '2024-05-04'), ('W', '2024-05-05'), ('W', '2024-05-31'),
             ('IW', '2024-05-08'), ('IW', '2024-05-09'), ('IW', '2024-12-27'), ('IW', '2024-12-26'),
             ('IW', '2020-12-26'), ('IW', '2021-12-31'),
             ('CC', '1949-12-31'), ('CC', '1950-01-01'), ('CC', '2000-06-15'),
             ('CC', '0050-01-01 BC'), ('CC', '0051-01-01 BC'),
             ('IYYY', '2024-06-30'), ('IYYY', '2021-01-02'), ('IYYY', '2024-07-01'),
             ('IYYY', '2024-12-20'), ('IYYY', '2024-12-27'), ('IYYY', '2024-12-28'),
             ('IYYY', '2020-12-19'), ('IYYY', '2020-12-25'), ('IYYY', '2020-12-31'),
             ('IYYY', '2021-12-31'), ('IYYY', '2022-12-31'), ('IYYY', '2023-12-30'),
             ('IYYY', '2026-12-26'), ('IYYY', '2027-12-31'), ('IYYY', '2019-12-27'),
             ('IYYY', '2019-12-28')) v(fmt, d);
-- Near the ends of the date range: results the date type cannot hold are refused.
SELECT * FROM zk_error($$SELECT oracle.round(date '5874897-12-31', 'YYYY')$$);
SELECT * FROM zk_error($$SELECT oracle.trunc(date '4713-11-24 BC', 'YYYY')$$);
SELECT oracle.trunc(date 'infinity', 'MM'), oracle.round(date '-infinity', 'Y'),
       oracle.trunc(date '2024-05-08'), oracle.round(date '2024-05-08');

-- TIMESTAMP: the time of day takes part; fractions of a second never do.
SELECT fmt, ts, oracle.round(ts, fmt)
FROM (VALUES ('Mm', timestamp '2024-01-15 18:00'), ('Mm', '2024-01-14 18:00'),
             ('Mm', '2024-01-14 11:59:59'), ('Dd', '2024-01-15 23:59:59'),
             ('Dd', '2024-01-31 12:00'), ('Dd', '2024-01-15 11:59:59.999'),
             ('Hh', '2024-01-15 10:29:59.9'), ('Hh', '2024-01-15 10:30:00'),
             ('Hh24', '2024-12-31 23:30'), ('Mi', '2024-01-15 10:20:30.5'),
             ('Mi', '2024-01-15 10:20:29.99'), ('Mi', '2024-01-15 23:59:30'),
             ('Y', '2024-06-30 18:00'), ('Y', '2024-06-29 12:00'),
             ('Q', '2024-02-15 18:00'), ('Q', '2024-02-14 18:00'),
             ('W', '2024-05-31 23:00'), ('W', '2024-05-03 12:00'),
             ('WW', '2024-12-31 23:00'), ('IW', '2024-12-31 23:00'),
             ('DAY', '2024-05-08 11:00'), ('DAY', '2024-05-08 12:00'),
             ('CC', '1949-12-31 23:00'), ('IYYY', '2024-01-07 13:00'),
             ('IYYY', '2024-06-30 13:00'), ('IYYY', '2024-12-28 13:00'),
             ('IYYY', '2021-12-30 13:00')) v(fmt, ts);
SELECT fmt, oracle.trunc(timestamp '2024-05-08 10:11:12.345678', fmt)
FROM (VALUES ('YYYY'), ('IYYY'), ('Q'), ('MONTH'), ('WW'), ('IW'), ('W'), ('DAY'), ('DDD'),
             ('HH12'), ('MI'), ('CC')) v(fmt);
-- Against the server over a year of odd steps.
SELECT count(*) FILTER (WHERE oracle.round(t, 'DD') <> date_trunc('day', t + interval '12 hours')) AS dd,
       count(*) FILTER (WHERE oracle.round(t, 'HH') <> date_trunc('hour', t + interval '30 minutes')) AS hh,
       count(*) FILTER (WHERE oracle.round(t, 'MI') <> date_trunc('minute', date_trunc('second', t) + interval '30 seconds')) AS mi,
       count(*) FILTER (WHERE oracle.trunc(t, 'MM') <> date_trunc('month', t)) AS mm,
       count(*) FILTER (WHERE oracle.trunc(t, 'HH') <> date_trunc('hour', t)) AS trunc_hh,
       count(*) FILTER (WHERE oracle.trunc(t) <> date_trunc('day', t) OR oracle.round(t) <> oracle.round(t, 'J')) AS ddd,
       count(*) AS stamps
FROM generate_series(timestamp '2023-12-01', timestamp '2025-01-31', interval '17 minutes 29.7 seconds') t;
SELECT oracle.trunc(timestamp 'infinity', 'YYYY'), oracle.round(timestamp '-infinity', 'MI'),
       oracle.round(timestamptz 'infinity', 'DD'), oracle.trunc(timestamptz '-infinity', 'IW');
SELECT * FROM zk_error($$SELECT oracle.round(timestamp '294276-12-31 23:00', 'YYYY')$$);
SELECT * FROM zk_error($$SELECT oracle.round(timestamptz '294276-12-31 23:00+00', 'MM')$$);

-- TIMESTAMPTZ: fields are taken in the session's zone; after a reset to midnight the offset
-- is the one valid then.  Against the server's own date_trunc in zones with daylight saving.
-- Hour rounding keeps the offset the value had; only at Lord Howe's half-hour changes does
-- that part from the server's hour arithmetic, whose result there lies before the value.
CREATE TEMP TABLE stamps AS
SELECT g AS t FROM generate_series(timestamptz '2015-01-01 00:00+00', timestamptz '2019-12-31 00:00+00',
                                   interval '37 minutes 13 seconds') g;
CREATE FUNCTION pg_temp.tz_mismatches(tz text) RETURNS TABLE (zone text, dd bigint, mm bigint,
    q bigint, yyyy bigint, iw bigint, hh bigint, mi bigint, round_hh bigint)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('timezone', tz, true);
    RETURN QUERY
    SELECT tz,
           count(*) FILTER (WHERE oracle.trunc(t, 'DD') <> date_trunc('day', t)),
           count(*) FILTER (WHERE oracle.trunc(t, 'MM') <> date_trunc('month', t)),
           count(*) FILTER (WHERE oracle.trunc(t, 'Q') <> date_trunc('quarter', t)),
           count(*) FILTER (WHERE oracle.trunc(t, 'YYYY') <> date_trunc('year', t)),
           count(*) FILTER (WHERE oracle.trunc(t, 'IW') <> date_trunc('week', t)),
           count(*) FILTER (WHERE oracle.trunc(t, 'HH') <> date_trunc('hour', t)),
           count(*) FILTER (WHERE oracle.trunc(t, 'MI') <> date_trunc('minute', t)),
           count(*) FILTER (WHERE oracle.round(t, 'HH') <> date_trunc('hour', t + interval '30 minutes'))
    FROM stamps;
END $$;
SELECT z.* FROM unnest(ARRAY['Europe/Prague', 'America/New_York', 'Australia/Lord_Howe',
                             'Asia/Kolkata', 'America/Sao_Paulo']) tz,
                LATERAL pg_temp.tz_mismatches(tz) z;
-- The spring-forward day in Prague: the day starts at +01, the hour after the change at +02.
SET timezone = 'Europe/Prague';
SELECT fmt, oracle.trunc(t, fmt), oracle.round(t, fmt)
FROM (VALUES (timestamptz '2024-03-31 12:40:31+02')) v(t),
     (VALUES ('DD'), ('HH'), ('MI'), ('MM'), ('IW')) f(fmt);
SELECT oracle.round(timestamptz '2024-10-27 01:50+02', 'HH'), oracle.round(timestamptz '2024-10-27 02:50+02', 'HH'),
       oracle.trunc(timestamptz '2024-10-27 02:10+01', 'HH'), oracle.round(timestamptz '2024-10-27 12:00+01', 'DD');
SELECT oracle.trunc(timestamptz '2024-03-31 12:00+02'), oracle.round(timestamptz '2024-03-30 12:00+01');
-- One call site that sees TimeZone change half way follows the change.
DO $$
DECLARE
    r text := '';
BEGIN
    FOR i IN 1..4 LOOP
        PERFORM set_config('timezone', CASE WHEN i % 2 = 1 THEN 'Asia/Tokyo' ELSE 'America/Los_Angeles' END, true);
        r := r || oracle.trunc(timestamptz '2024-05-08 12:00+00', 'DD')::text || '; ';
    END LOOP;
    RAISE NOTICE '%', r;
END $$;
SET timezone = 'UTC';
DROP TABLE stamps;
