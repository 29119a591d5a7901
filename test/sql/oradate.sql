-- oracle.oradate: text and binary I/O, casts, day arithmetic, comparison and indexes, and the
-- date functions on oradate and timestamp.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all
SET datestyle = 'ISO, YMD';
SET timezone = 'UTC';
SET search_path = public, oracle, pg_catalog;

-- Text input: anything the timestamp input reads; fractions of a second are cut off (also
-- before 2000, where the count is negative); output is YYYY-MM-DD HH24:MI:SS whatever DateStyle.
SELECT s, s::oradate AS value
FROM (VALUES ('2024-05-08 10:11:12'), ('2024-05-08'), ('2024-05-08 10:11:12.999999'),
             ('1999-12-31 23:59:59.5'), ('May 8 2024 1:02pm'), ('0044-03-15 12:00 BC'),
             ('4713-01-01 BC'), ('294276-12-31 23:59:59')) v(s);
SET datestyle = 'SQL, DMY';
SELECT '2024-05-08 10:11:12'::oradate AS sql_datestyle, '08/05/2024'::oradate AS dmy_input;
SET datestyle = 'ISO, YMD';
SELECT s, (zk_error(format('SELECT %L::oracle.oradate', s))).*
FROM (VALUES ('infinity'), ('-infinity'), ('294277-01-01'), ('4714-11-23 BC'), ('2024-02-30'),
             ('nonsense')) v(s);

-- With zarvik.nls_date_format, text is read in that format and the casts to text write it; the
-- type's own text stays canonical, and canonical text is always read (dumps and COPY come back
-- whatever the session sets).  The empty string counts as unset.  A local time that a
-- daylight-saving change skips is still read as written.
SET zarvik.nls_date_format = 'DD.MM.YYYY HH24:MI:SS';
SELECT '08.05.2024 10:11:12'::oradate AS value, '08.05.2024 10:11:12'::oradate::text AS text,
       '08.05.2024 10:11:12'::oradate::timestamp AS as_timestamp;
SET timezone = 'Europe/Prague';
SELECT '31.03.2024 02:30:00'::oradate::timestamp AS in_the_gap;
SET timezone = 'UTC';
SELECT * FROM zk_error($$SELECT '2024-05-08 10:11:12'::oracle.oradate$$);
SET zarvik.nls_date_format = 'DD-MON-YYYY';
SELECT '08-MAY-2024'::oradate AS date_only, timestamp '2024-05-08 10:11:12'::oradate AS shown;
SET zarvik.nls_date_format = '';
SELECT '2024-05-08 10:11:12'::oradate AS empty_format;
RESET zarvik.nls_date_format;

-- Binary COPY round trip (send and receive).
CREATE TEMP TABLE od_copy (d oradate);
INSERT INTO od_copy VALUES ('2024-05-08 10:11:12'), ('0044-03-15 12:00 BC'), (NULL);
\set test_dir `printf %s "$ZARVIK_TEST_DIR"`
\set copy_file :test_dir '/oradate.bin'
COPY od_copy TO :'copy_file' (FORMAT binary);
COPY od_copy FROM :'copy_file' (FORMAT binary);
SELECT d, count(*) FROM od_copy GROUP BY d ORDER BY d;
DROP TABLE od_copy;

-- Casts.  To timestamp costs nothing (no function), to timestamptz and date through functions;
-- timestamp and timestamptz come in on assignment with fractions cut off; date implicitly.
SELECT format_type(castsource, NULL) AS source, format_type(casttarget, NULL) AS target,
       castcontext, castmethod
FROM pg_cast
WHERE 'oracle.oradate'::regtype IN (castsource, casttarget)
ORDER BY 1, 2;
SET timezone = 'Asia/Tokyo';
SELECT d::timestamp AS to_timestamp, d::timestamptz AS to_timestamptz, d::date AS to_date,
       date '2024-05-08'::oradate AS from_date,
       timestamp '2024-05-08 10:11:12.9'::oradate AS from_timestamp,
       timestamptz '2024-05-08 10:11:12.9+00'::oradate AS from_timestamptz
FROM (VALUES ('2024-05-08 10:11:12'::oradate)) v(d);
SET timezone = 'UTC';
-- Assignment contexts: a timestamp into an oradate column, an oradate into a date column.
CREATE TEMP TABLE od_assign (d oradate, day date);
INSERT INTO od_assign VALUES (timestamp '2024-05-08 10:11:12.75', '2024-05-08 23:59:59'::oradate);
INSERT INTO od_assign (d) VALUES (now()::timestamp), (date '2024-05-09');
SELECT d = date_trunc('second', now()::timestamp) OR d < '2024-06-01' AS truncated, day
FROM od_assign ORDER BY d;
DROP TABLE od_assign;
SELECT v, (zk_error(format('SELECT %s::oracle.oradate', v))).*
FROM (VALUES ($$timestamp 'infinity'$$), ($$timestamptz '-infinity'$$), ($$date 'infinity'$$),
             ($$date '294277-01-01'$$)) t(v);

-- Day arithmetic: fractions of a day are hours, minutes and seconds, rounded to the second;
-- the difference of two values is exact, in days.
SELECT d, n, d + n AS plus, n + d AS commuted, d - n AS minus
FROM (VALUES ('2024-02-28 10:00'::oradate, 1::numeric), ('2024-02-28 10:00', 1.5),
             ('2024-02-28 10:00', 1/24::numeric), ('2024-02-28 10:00', 1/3::numeric),
             ('2024-02-28 10:00', 1/86400::numeric), ('2024-02-28 10:00', 0.4/86400),
             ('2024-02-28 10:00', 0.6/86400), ('2024-12-31 23:59:59', 1/86400::numeric),
             ('2024-03-01 00:00', -1), ('2023-02-28 10:00', 366)) v(d, n);
SELECT pg_typeof(d + 1) AS plus_int, pg_typeof(d - 1) AS minus_int, pg_typeof(d + 0.5) AS plus_num,
       pg_typeof(d - d) AS difference, pg_typeof(d + interval '1 hour') AS plus_interval,
       d + interval '1 month 1.5 seconds' AS interval_cut, d - interval '1 day' AS minus_interval,
       pg_typeof(date '2024-01-01' + 0.5) AS date_plus_fraction,
       pg_typeof(date '2024-01-01' + 1) AS date_plus_int
FROM (VALUES ('2024-01-31 10:00'::oradate)) v(d);
-- Oracle's sysdate + 1, with sysdate() a timestamp.
SELECT (sysdate()::oradate + 1) - sysdate()::oradate AS one_day, pg_typeof(sysdate()::oradate + 1);
SELECT d1, d2, d1 - d2 AS days
FROM (VALUES ('2024-03-01'::oradate, '2024-02-28'::oradate), ('2023-03-01', '2023-02-28'),
             ('2024-01-01 12:00', '2024-01-01'), ('2024-01-01', '2023-12-31 23:59:59'),
             ('2024-01-01 08:00', '2024-01-01'), ('2020-01-01', '2024-01-01 06:00'),
             ('2024-05-31 18:00', '2024-04-30 06:00'),
             ('294276-12-31 23:59:59', '4714-11-24 BC')) v(d1, d2);
-- Differences count calendar days and seconds: a daylight-saving change in the session's
-- zone plays no part.
SET timezone = 'Europe/Prague';
SELECT '2024-03-31 12:00'::oradate - '2024-03-30 12:00'::oradate AS spring,
       '2024-10-27 12:00'::oradate - '2024-10-26 12:00'::oradate AS autumn,
       '2024-03-30 12:00'::oradate + 1 AS day_after, '2024-03-31 01:30'::oradate + 1/24.0 AS in_the_gap, '2024-03-31 01:30'::oradate + 1/24 AS integer_division;
SET timezone = 'UTC';
-- Against numeric division to 38 places, over differences of either sign up to 2.3 days and
-- across the whole range.
SELECT count(*) FILTER (WHERE diff::text <> ref::text) AS mismatches, count(*) AS differences
FROM (SELECT (d + s / 86400.0) - d AS diff,
             trim_scale(round(s::numeric(60, 0) / 86400::numeric(60, 45), 38)) AS ref
      FROM generate_series(-200000, 200000, 7) s, (VALUES ('2000-01-01'::oradate)) v(d)
      UNION ALL
      SELECT a - b, trim_scale(round((extract(epoch FROM a::timestamp)::numeric
                                      - extract(epoch FROM b::timestamp)::numeric)
                                     / 86400::numeric(60, 45), 38))
      FROM (VALUES ('294276-12-31 23:59:59'::oradate, '4714-11-24 00:00:00 BC'::oradate),
                   ('4714-11-24 00:00:01 BC', '294276-12-31 23:59:59'),
                   ('2024-01-01 00:00:01', '2024-01-01')) v(a, b)) x;
-- Results the type cannot hold raise 22008, whatever the size of the number.
SELECT e, (zk_error(format('SELECT %s', e))).*
FROM (VALUES ($$'294276-12-31 12:00'::oracle.oradate + 1$$),
             ($$'4714-11-24 BC'::oracle.oradate + 109203528$$),
             ($$'294276-12-31'::oracle.oradate - 109203528$$),
             ($$'4714-11-24 BC'::oracle.oradate - 0.5$$),
             ($$'2024-01-01'::oracle.oradate + 1e30$$),
             ($$'2024-01-01'::oracle.oradate - 'NaN'::numeric$$),
             ($$'294276-12-31'::oracle.oradate + interval '1 day'$$)) v(e);

-- Comparison, btree and hash: an index serves a range query, and joins can hash and merge.
CREATE TEMP TABLE od_index AS
SELECT i, timestamp '2024-01-01' + i * interval '37 minutes 11.5 seconds' AS t,
       (timestamp '2024-01-01' + i * interval '37 minutes 11.5 seconds')::oradate AS d
FROM generate_series(1, 5000) i;
CREATE INDEX od_index_d ON od_index (d);
ANALYZE od_index;
SET enable_seqscan = off;
EXPLAIN (COSTS OFF)
SELECT count(*) FROM od_index WHERE d >= '2024-02-01' AND d < '2024-02-02 12:00';
SELECT count(*), min(d), max(d) FROM od_index WHERE d >= '2024-02-01' AND d < '2024-02-02 12:00';
-- Bounds given as a date (midnight) or a timestamp use the index too, with the same rows.
EXPLAIN (COSTS OFF)
SELECT count(*) FROM od_index WHERE d >= date '2024-02-01' AND d < timestamp '2024-02-02 12:00';
SELECT count(*) FROM od_index WHERE d >= date '2024-02-01' AND d < timestamp '2024-02-02 12:00';
SELECT count(*) FROM od_index WHERE date '2024-02-01' <= d AND timestamp '2024-02-02 12:00' > d;
RESET enable_seqscan;
SELECT count(*) FILTER (WHERE d <> date_trunc('second', t)) AS not_truncated,
       count(*) FILTER (WHERE NOT later) AS out_of_order, pg_typeof(min(d)) AS min_type
FROM (SELECT t, d, d < lead(d) OVER (ORDER BY i) AS later FROM od_index) s;
SET enable_mergejoin = off;
SET enable_nestloop = off;
EXPLAIN (COSTS OFF) SELECT count(*) FROM od_index a JOIN od_index b ON a.d = b.d;
SELECT count(*) FROM od_index a JOIN od_index b ON a.d = b.d;
SET enable_hashjoin = off;
SET enable_mergejoin = on;
EXPLAIN (COSTS OFF) SELECT count(*) FROM od_index a JOIN od_index b ON a.d = b.d;
-- An oradate column hash-joins a timestamp column.
SET enable_hashjoin = on;
SET enable_mergejoin = off;
EXPLAIN (COSTS OFF) SELECT count(*) FROM od_index a JOIN od_index b ON b.t = a.d;
SELECT count(*) FROM od_index a JOIN od_index b ON b.t = a.d;
SELECT count(*) FROM od_index a JOIN od_index b ON a.d = date_trunc('second', b.t);
RESET enable_mergejoin;
RESET enable_hashjoin;
RESET enable_nestloop;
-- Against a date, an oradate compares with that day's midnight; against a timestamp, as
-- timestamps do.
SELECT o, x, o < x AS lt, o <= x AS le, o = x AS eq, o <> x AS ne, o >= x AS ge, o > x AS gt,
       x < o AS x_lt, x = o AS x_eq
FROM (VALUES ('2024-05-08 00:00'::oradate, date '2024-05-08'), ('2024-05-08 00:00:01', '2024-05-08'),
             ('2024-05-07 23:59:59', '2024-05-08')) v(o, x);
SELECT o, x, o < x AS lt, o = x AS eq, o > x AS gt, x <= o AS x_le, x <> o AS x_ne
FROM (VALUES ('2024-05-08 10:00'::oradate, timestamp '2024-05-08 10:00'),
             ('2024-05-08 10:00', '2024-05-08 10:00:00.5'), ('2024-05-08 10:00', '2024-05-08 09:59:59.9')) v(o, x);
SELECT count(DISTINCT d) AS distinct_values, count(DISTINCT d::text) AS distinct_texts FROM od_index;
DROP TABLE od_index;

-- The date functions on oradate and timestamp keep the time of day and return the type given.
SELECT f, pg_typeof(o) AS oradate_type, o AS on_oradate, t AS on_timestamp
FROM (VALUES
    ('add_months +1', add_months('2024-01-31 10:30'::oradate, 1), add_months(timestamp '2024-01-31 10:30', 1)),
    ('add_months +1 leap', add_months('2023-01-31 10:30'::oradate, 1), add_months(timestamp '2023-01-31 10:30:00.5', 1)),
    ('add_months month end', add_months('2024-02-29 23:59:59'::oradate, 1), add_months(timestamp '2024-02-29 23:59:59', 1)),
    ('add_months -13', add_months('2024-03-31 00:00:01'::oradate, -13), add_months(timestamp '2024-03-31 00:00:01', -13)),
    ('last_day', last_day('2024-02-10 08:15'::oradate), last_day(timestamp '2024-02-10 08:15')),
    ('last_day december', last_day('2023-12-05 23:00'::oradate), last_day(timestamp '2023-12-05 23:00')),
    ('next_day MONDAY', next_day('2024-05-08 09:00'::oradate, 'MONDAY'), next_day(timestamp '2024-05-08 09:00', 'MONDAY')),
    ('next_day Wednesday', next_day('2024-05-08 09:00'::oradate, 'wed'), next_day(timestamp '2024-05-08 09:00', 'wed')),
    ('next_day 1', next_day('2024-05-08 09:00'::oradate, 1), next_day(timestamp '2024-05-08 09:00', 1)),
    ('trunc', trunc('2024-05-08 19:45:30'::oradate), trunc(timestamp '2024-05-08 19:45:30')),
    ('trunc MM', trunc('2024-05-08 19:45:30'::oradate, 'MM'), trunc(timestamp '2024-05-08 19:45:30', 'MM')),
    ('trunc HH', trunc('2024-05-08 19:45:30'::oradate, 'HH'), trunc(timestamp '2024-05-08 19:45:30', 'HH')),
    ('round', round('2024-05-08 19:45:30'::oradate), round(timestamp '2024-05-08 19:45:30')),
    ('round MI', round('2024-05-08 19:45:30'::oradate, 'MI'), round(timestamp '2024-05-08 19:45:30', 'MI')),
    ('round YYYY', round('2024-07-01 00:00:00'::oradate, 'YYYY'), round(timestamp '2024-07-01', 'YYYY'))
) v(f, o, t);
SELECT * FROM zk_error($$SELECT oracle.next_day('2024-05-08'::oracle.oradate, 'Mo')$$);
SELECT * FROM zk_error($$SELECT oracle.next_day(timestamp '2024-05-08', 0)$$);
SELECT * FROM zk_error($$SELECT oracle.add_months('294276-12-01'::oracle.oradate, 1)$$);
SELECT * FROM zk_error($$SELECT oracle.next_day(timestamp '294276-12-31 10:00', 'MON')$$);
SELECT * FROM zk_error($$SELECT oracle.months_between(timestamp 'infinity', timestamp '2024-01-01')$$);
SELECT add_months(timestamp 'infinity', 1), last_day(timestamp '-infinity'),
       next_day(timestamp 'infinity', 'Monday'), next_day(timestamp '-infinity', 2);
-- Against the date forms: the day is the same, the time of day is kept.
SELECT count(*) FILTER (WHERE add_months(t, n)::date <> add_months(t::date, n)
                           OR add_months(t, n)::time <> t::time) AS add_months,
       count(*) FILTER (WHERE last_day(t::oradate)::date <> last_day(t::date)
                           OR last_day(t::oradate)::timestamp::time <> date_trunc('second', t)::time) AS last_day,
       count(*) FILTER (WHERE next_day(t, 'FRI')::date <> next_day(t::date, 'FRI')) AS next_day
FROM generate_series(timestamp '1999-12-01 00:00:00.5', timestamp '2001-03-01', interval '7 hours 13 minutes') t,
     (VALUES (1), (-1), (13), (-25)) v(n);

-- MONTHS_BETWEEN: whole months on the same day of the month or two month ends, whatever the
-- time; otherwise the difference counts in 31-day months, time of day included, exactly.
SET zarvik.nls_date_format = 'MM-DD-YYYY';
SELECT months_between(to_date('02-02-1995'), to_date('01-01-1995')) AS oracle_example,
       pg_typeof(to_date('02-02-1995')) AS to_date_type;
RESET zarvik.nls_date_format;
SELECT d1, d2, months_between(d1::oradate, d2::oradate) AS on_oradate,
       months_between(d1, d2) = months_between(d1::oradate, d2::oradate) AS same_on_timestamp
FROM (VALUES (timestamp '2024-03-15 10:00', timestamp '2024-02-15 23:00'),
             ('2024-03-31 01:00', '2024-02-29 20:00'), ('2024-03-30 00:00', '2024-02-29 00:00'),
             ('2024-03-02 12:00', '2024-03-01 00:00'), ('2024-01-01 00:00', '2024-03-01 06:00'),
             ('2024-01-01 00:00:01', '2024-01-02 00:00:00'), ('1995-02-02 00:00', '1995-01-01 00:00'),
             ('2024-05-08 10:11:12.9', '2024-05-07 10:11:12.1')) v(d1, d2);
