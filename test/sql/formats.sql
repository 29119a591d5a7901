-- Oracle format models: TO_CHAR, TO_DATE, TO_TIMESTAMP, TO_TIMESTAMP_TZ and TO_NUMBER with a
-- format and NLS parameters, the NLS settings, and oradate's text.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all
SET datestyle = 'ISO, YMD';
SET timezone = 'UTC';
SET search_path = oracle, pg_catalog, public;

-- Datetime elements written, one per row, on an afternoon and on a morning BC.
SELECT f, to_char(timestamp '2024-05-08 13:04:05.123456', f) AS afternoon,
       to_char(timestamp '0044-03-15 09:00:07 BC', f) AS bc
FROM (VALUES ('YYYY-MM-DD HH24:MI:SS'), ('SYYYY YYY YY Y'), ('Y,YYY'), ('YEAR'), ('Year'),
             ('SYEAR'), ('RR RRRR'), ('AD BC A.D. b.c.'), ('AM PM A.M. p.m.'), ('CC SCC'),
             ('D DD DDD J'), ('DAY|Day|day'), ('DY|Dy|dy'), ('fmDAY|Day|'), ('MON|Mon|mon'),
             ('MONTH|Month|month'), ('fmMonth|'), ('HH HH12 HH24 MI SS SSSSS'), ('FF FF1 FF3 FF9'),
             ('Q WW W IW IYYY IYY IY I'), ('RM rm fmRM'), ('DDTH ddth Ddth MMTH'),
             ('DDSP Ddsp ddsp'), ('DDSPTH Ddspth ddthsp'), ('JSP'), ('fmDD-MM-YYYY fmDD'),
             ('"Quoted text", ;/.:'), ('HH.MI.SSXFF'), ('DS'), ('DL'), ('TS')) v(f);

-- Numbers written: one format per row over a few values.
SELECT f, to_char(1234.567::numeric, f) AS n1234, to_char(-0.5::numeric, f) AS neg_half,
       to_char(0::numeric, f) AS zero
FROM (VALUES ('9999'), ('99999.99'), ('0999.9'), ('9990.99'), ('FM9999.999'), ('FM9.00'),
             ('9,999.99'), ('9G999D99'), ('$9,999.99'), ('L9999.99'), ('C9999.99'), ('U9999'),
             ('9999.99L'), ('S9999.99'), ('9999.99S'), ('9999.99MI'), ('9999.99PR'),
             ('FM9999.99PR'), ('B9999.99'), ('9.99EEEE'), ('99.9EEEE'), ('9999V99'), ('99'),
             ('RN'), ('rn'), ('FMRN'), ('XXXX'), ('0XXXX'), ('xx'), ('TM'), ('TM9'), ('TME'),
             ('FMTM')) v(f);
-- Each type: integers, floats (their shortest exact digits) and numeric extremes.
SELECT to_char(2147483647, '9G999G999G999') AS int4, to_char(-9223372036854775808, 'S9999999999999999999') AS int8,
       to_char(0.1::float8 + 0.2::float8, '0.99999999999999999') AS float8,
       to_char(1.5::float4, '9.9') AS float4, to_char('NaN'::float8, '999') AS nan,
       to_char('Infinity'::float8, 'TM') AS inf_tm, to_char(1e100::numeric, 'TM') AS tm_long,
       to_char(9.995, '9.99') AS carry, to_char(99.95, '99.9') AS carry_overflow,
       to_char(9999, 'XX') AS hex_overflow, to_char(4000, 'RN') AS roman_overflow;
-- numeric's infinities (where the server has them) write as float8's do.
SELECT v, f, (zk_error(format($$SELECT 1 / (random() * 0)::int WHERE oracle.to_char(%1$L::numeric, %2$L)
                                  IS DISTINCT FROM oracle.to_char(%1$L::float8, %2$L)$$, v, f))).state
          IN ('no error', '22P02') AS as_float8
FROM (VALUES ('-Infinity'), ('Infinity')) v(v),
     (VALUES ('9.9EEEE'), ('FM99999999999'), ('TM'), ('S9999'), ('RN'), ('XXXX')) f(f);

-- Oracle's documented examples.
SELECT to_char(-10000, 'L99G999D99MI') AS amount,
       to_char(-10000, 'L99G999D99MI', 'NLS_NUMERIC_CHARACTERS = '',.'' NLS_CURRENCY = ''AusDollars'' ') AS aus,
       to_char(1234, 'L9999') AS with_l, to_char(-1, '$9') AS dollar_sign,
       to_char(timestamp '1998-12-31 08:00:00', 'DD-MON-YYYY HH24:MI:SS') AS ts,
       to_date('January 15, 1989, 11:00 A.M.', 'Month dd, YYYY, HH:MI A.M.',
               'NLS_DATE_LANGUAGE = American') AS jan15,
       to_timestamp('10-Sep-02 14:10:10.123000', 'DD-Mon-RR HH24:MI:SS.FF') AS sep10,
       to_timestamp_tz('1999-12-01 11:00:00 -8:00', 'YYYY-MM-DD HH:MI:SS TZH:TZM') AS dec01,
       to_number('-AusDollars100', 'L9G999D99',
                 'NLS_NUMERIC_CHARACTERS = '',.'' NLS_CURRENCY = ''AusDollars'' ') AS aus_number,
       to_date('27-OCT-98', 'DD-MON-RR') AS rr98, to_date('17-JUN-03', 'DD-MON-RR') AS rr03,
       to_date('0207', 'MM/YY') AS mm_yy,
       to_timestamp('16-NOV-99 10.19.45.000000 AM', 'DD-MON-RR HH.MI.SS.FF AM',
                    'NLS_DATE_LANGUAGE=American') AS oe_order_date;

-- Reading without FX: other punctuation, missing punctuation and zeros, names for numbers,
-- four-digit years for YY and RR, elements missing at the end take their defaults (the first
-- of the current month, midnight).
SELECT s, f, to_date(s, f) AS value
FROM (VALUES ('2024/05/08', 'YYYY-MM-DD'), ('2024.5.8', 'YYYY-MM-DD'), ('20240508', 'YYYYMMDD'),
             ('8-may-2024', 'DD-MON-YYYY'), ('8-May-2024', 'DD-MONTH-YYYY'),
             ('8-September-2024', 'DD-MON-YYYY'), ('8-SEP-2024', 'DD-MONTH-YYYY'),
             ('08-MAY-2024', 'DD-MM-YYYY'),
             ('08-V-2024', 'DD-RM-YYYY'), ('17-JUN-2003', 'DD-MON-RR'), ('17-JUN-2003', 'DD-MON-YY'),
             ('17-JUN-49', 'DD-MON-RR'), ('17-JUN-50', 'DD-MON-RR'), ('  2024-05-08  ', 'YYYY-MM-DD'),
             ('2024-05-08 1:2:3 pm', 'YYYY-MM-DD HH:MI:SS AM'), ('2024-05-08 12:00 AM', 'YYYY-MM-DD HH:MI AM'),
             ('2024-05-08', 'YYYY-MM-DD HH24:MI:SS'), ('2024-129', 'YYYY-DDD'), ('2460439', 'J'),
             ('2024-05-08 47045', 'YYYY-MM-DD SSSSS'), ('Wednesday 2024-05-08', 'Day YYYY-MM-DD'),
             ('0044-03-15 BC', 'YYYY-MM-DD BC'), ('-0044-03-15', 'SYYYY-MM-DD'),
             ('8th of May 2024', 'DDth "of" Month YYYY'), ('2,024-05', 'Y,YYY-MM'),
             ('01-01-2024 xx', 'DD-MM-YYYY "xx"'), ('2024-05-08', 'YYYY-MM-DD"T"HH24:MI'),
             ('2024年05月08日', 'YYYY"年"MM"月"DD"日"'), ('2024 à 05', 'YYYY "à" MM')) v(s, f);
SELECT to_date(to_char(current_date, 'YYYY'), 'YYYY') = date_trunc('month', current_date) AS year_only_is_first_of_current_month,
       to_date('15', 'DD') = date_trunc('month', current_date) + interval '14 days' AS day_only_in_current_month,
       to_char(to_date('10:30', 'HH24:MI'), 'YYYY-MM-DD') = to_char(date_trunc('month', current_date), 'YYYY-MM-DD') AS time_only;
-- With FX the input matches exactly (FM relaxes the digit count).
SELECT s, f, (zk_error(format('SELECT oracle.to_date(%L, %L)', s, f))).state AS state,
       CASE WHEN (zk_error(format('SELECT oracle.to_date(%L, %L)', s, f))).state = 'no error'
            THEN to_date(s, f)::text END AS value
FROM (VALUES ('08-05-2024', 'FXDD-MM-YYYY'), ('8-05-2024', 'FXDD-MM-YYYY'),
             ('8-05-2024', 'FXFMDD-MM-YYYY'), ('08/05/2024', 'FXDD-MM-YYYY'),
             ('08-MAY-2024', 'FXDD-MON-YYYY'), ('08-MAY-2024', 'FXDD-MONTH-YYYY'),
             ('08-05-24', 'FXDD-MM-YYYY'), ('08-05', 'FXDD-MM-YYYY'),
             ('08-05-2024', 'DD-MM-FXYYYY')) v(s, f);
-- Timestamps: fractions (rounded to the microsecond), zones by offset, region or the session's.
SET timezone = 'America/New_York';
SELECT to_timestamp('2024-05-08 10:11:12.1234565', 'YYYY-MM-DD HH24:MI:SS.FF') AS rounded,
       to_timestamp('2024-05-08 10:11:12.5', 'YYYY-MM-DD HH24:MI:SS.FF3') AS ff3,
       to_timestamp_tz('2024-05-08 10:11:12', 'YYYY-MM-DD HH24:MI:SS') AS session_zone,
       to_timestamp_tz('2024-05-08 10:11:12 Europe/Paris', 'YYYY-MM-DD HH24:MI:SS TZR') AS region,
       to_timestamp_tz('2024-05-08 10:11:12 -03:30', 'YYYY-MM-DD HH24:MI:SS TZR') AS offset_region,
       to_timestamp_tz('2024-05-08 10:11:12 EST', 'YYYY-MM-DD HH24:MI:SS TZD') AS abbreviation,
       to_char(timestamptz '2024-01-08 10:11:12+00', 'YYYY-MM-DD HH24:MI TZH:TZM TZR TZD') AS winter,
       to_char(timestamptz '2024-07-08 10:11:12+00', 'YYYY-MM-DD HH24:MI TZH:TZM TZD') AS summer;
SET timezone = 'UTC';

-- Numbers read.
SELECT s, f, to_number(s, f) AS value
FROM (VALUES ('1,234.56', '9,999.99'), ('1234.56', '9G999D99'), ('  -12.5 ', '999.9'),
             ('12.5-', '999.9MI'), ('<12.5>', '999.9PR'), ('+12', 'S99'), ('12-', '99S'),
             ('$1,234', '$9,999'), ('USD12', 'C99'), ('$12.50', 'L99.99'), ('1.2E+03', '9.9EEEE'),
             ('ff', 'XX'), ('FFFFFFFFFFFFFFFFFFFF', 'XXXXXXXXXXXXXXXXXXXX'), ('MCMXCIX', 'RN'),
             ('12345', '999V99'), ('-1.5e3', 'TM'), ('0012', '0000')) v(s, f);

-- Errors: SQLSTATE, Oracle's message, the input and the format in the detail.
SELECT (zk_error(stmt)).*
FROM (VALUES ($$SELECT oracle.to_date('2024-13-01', 'YYYY-MM-DD')$$),
             ($$SELECT oracle.to_date('2024-02-30', 'YYYY-MM-DD')$$),
             ($$SELECT oracle.to_date('2024-01-32', 'YYYY-MM-DD')$$),
             ($$SELECT oracle.to_date('2024-01-01 24:00', 'YYYY-MM-DD HH24:MI')$$),
             ($$SELECT oracle.to_date('2024-01-01 13:00', 'YYYY-MM-DD HH:MI')$$),
             ($$SELECT oracle.to_date('2024-01-01 10:60', 'YYYY-MM-DD HH24:MI')$$),
             ($$SELECT oracle.to_date('2024-01-01 10:10:60', 'YYYY-MM-DD HH24:MI:SS')$$),
             ($$SELECT oracle.to_date('08-XYZ-2024', 'DD-MON-YYYY')$$),
             ($$SELECT oracle.to_date('Funday 2024-05-08', 'Day YYYY-MM-DD')$$),
             ($$SELECT oracle.to_date('Monday 2024-05-08', 'Day YYYY-MM-DD')$$),
             ($$SELECT oracle.to_date('2024-05-08 extra', 'YYYY-MM-DD')$$),
             ($$SELECT oracle.to_date('2024-05-08 x', 'YYYY-MM-DD "y"')$$),
             ($$SELECT oracle.to_date('2024-05', 'YYYY"年"MM')$$),
             ($$SELECT oracle.to_date('2024-AB-08', 'YYYY-MM-DD')$$),
             ($$SELECT oracle.to_date('2024-05-08', 'YYYY-MM-DD YYYY')$$),
             ($$SELECT oracle.to_date('2024-05-08', 'YYYY-MM-MON')$$),
             ($$SELECT oracle.to_date('10 PM', 'HH24 AM')$$),
             ($$SELECT oracle.to_date('2024-05-08', 'YYYY-MM-QQ')$$),
             ($$SELECT oracle.to_date('2024-05-08', 'YYYY-MM-DDSP')$$),
             ($$SELECT oracle.to_date('2024-05-08', 'YYYY-MM-DD FF')$$),
             ($$SELECT oracle.to_date('2024-05-08', 'YYYY-MM-DD TZH')$$),
             ($$SELECT oracle.to_date('2024-05-08', 'YYYY-MM-DD "open')$$),
             ($$SELECT oracle.to_date('2024-05-08', 'YYYY-MM-DD QX9')$$),
             ($$SELECT oracle.to_char(timestamp '2024-05-08', '"ééé" ZZ')$$),
             ($$SELECT oracle.to_date('0000-01-01', 'YYYY-MM-DD')$$),
             ($$SELECT oracle.to_date('2460439 2024', 'J YYYY')$$),
             ($$SELECT oracle.to_date('2460439 2023', 'J YYYY')$$),
             ($$SELECT oracle.to_date('2024 400', 'YYYY DDD')$$),
             ($$SELECT oracle.to_date('2023 366', 'YYYY DDD')$$),
             ($$SELECT oracle.to_date('10 3600', 'HH24 SSSSS')$$),
             ($$SELECT oracle.to_date('2024-05-08 XM', 'YYYY-MM-DD AM')$$),
             ($$SELECT oracle.to_timestamp_tz('2024-05-08 Mars/Olympus', 'YYYY-MM-DD TZR')$$),
             ($$SELECT oracle.to_timestamp_tz('2024-05-08 +16', 'YYYY-MM-DD TZH')$$),
             ($$SELECT oracle.to_timestamp_tz('2024-05-08 PDT', 'YYYY-MM-DD TZD')$$),
             ($$SELECT oracle.to_char(1, '9,9.9.9')$$),
             ($$SELECT oracle.to_char(1, ',99')$$),
             ($$SELECT oracle.to_char(1, '99MI9')$$),
             ($$SELECT oracle.to_char(1, '9Z')$$),
             ($$SELECT oracle.to_char(1, 'RN9')$$),
             ($$SELECT oracle.to_number('12a', '999')$$),
             ($$SELECT oracle.to_number('1234', '999')$$),
             ($$SELECT oracle.to_number('1.234', '9.99')$$),
             ($$SELECT oracle.to_number('1,234', '9999')$$),
             ($$SELECT oracle.to_number('1,2', '9.9', 'NLS_NUMERIC_CHARACTERS = ''..''')$$),
             ($$SELECT oracle.to_char(1, '9', 'NLS_FOO = 1')$$),
             ($$SELECT oracle.to_char(now(), 'DD', 'NLS_DATE_LANGUAGE = Klingon')$$),
             ($$SELECT oracle.to_char(1, '9', 'NLS_CURRENCY = ''ABCDEFGHIJK''')$$)) v(stmt);

-- NULL in every position, empty texts (Oracle's NULL), infinite values.
SELECT to_char(NULL::timestamp, 'YYYY') AS a, to_char(now()::timestamp, NULL) AS b,
       to_char(1, '9', NULL) AS c, to_date(NULL, 'YYYY') AS d, to_date('2024', NULL) AS e,
       to_number(NULL, '9') AS f, to_char(1, '') AS g, to_date('', 'YYYY') AS h,
       to_number('', '9') AS i, to_char(timestamp 'infinity', 'YYYY') AS j,
       to_char(date '-infinity', 'YYYY') AS k;
-- Hostile sizes: a long model, a long input and a long literal.
SELECT length(to_char(timestamp '2024-05-08', repeat('YYYY', 250))) AS long_model,
       (zk_error(format('SELECT oracle.to_char(now(), %L)', repeat('Y', 1025)))).message AS too_long,
       (zk_error(format('SELECT oracle.to_date(%L, ''YYYY'')', repeat('9', 100000)))).state AS long_input,
       length(to_char(1, repeat('9', 1000))) AS long_number,
       to_char(timestamp '2024-05-08', '"' || repeat('é', 300) || '"') = repeat('é', 300) AS multibyte;

-- NLS settings: the language, numeric characters and currencies; nlsparam overrides them for
-- one call; a value that is no model or language is refused when set.
SET zarvik.nls_date_language = 'German';
SELECT to_char(date '2024-03-08', 'Day DD. Month YYYY, DY MON') AS german,
       to_date('08. März 2024', 'DD. Month YYYY') AS read_german,
       to_char(date '2024-03-08', 'Day DD Month', 'NLS_DATE_LANGUAGE = Spanish') AS spanish;
SELECT l, to_char(date '2024-02-01', 'fmDay DD Month YYYY', 'NLS_DATE_LANGUAGE = ' || l) AS value,
       to_char(date '2024-12-01', 'DY MON', 'NLS_DATE_LANGUAGE = ' || l) AS abbreviated
FROM (VALUES ('AMERICAN'), ('ENGLISH'), ('GERMAN'), ('FRENCH'), ('SPANISH'), ('ITALIAN')) v(l);
RESET zarvik.nls_date_language;
SET zarvik.nls_numeric_characters = ',.';
SET zarvik.nls_currency = '€';
SET zarvik.nls_iso_currency = 'GERMANY';
SELECT to_char(1234567.891, '9G999G999D99') AS grouped, to_char(1234.5, 'L9G999D99') AS local,
       to_char(1234.5, 'C9G999D99') AS iso, to_number('1.234,5', '9G999D9') AS read,
       to_char(1234.5, '9,999.99') AS literal_comma_period,
       to_char(1234.5, 'L9G999D99', 'NLS_NUMERIC_CHARACTERS = ''.,'' NLS_CURRENCY = "$"') AS override,
       to_char(timestamp '2024-05-08 10:11:12.5', 'HH24:MI:SSXFF1') AS radix;
RESET zarvik.nls_numeric_characters;
RESET zarvik.nls_currency;
RESET zarvik.nls_iso_currency;
SELECT s, (zk_error(format('SET zarvik.%s', s))).*
FROM (VALUES ('nls_date_format = ''QQQ'''), ('nls_date_format = ''DD-MON-YYYY FF'''),
             ('nls_date_format = ''YYYY-MM-DD Z'''), ('nls_date_format = ''"ééé" Z'''),
             ('nls_timestamp_tz_format = ''DD HH:MI AM HH24'''),
             ('nls_date_language = ''Klingon'''), ('nls_numeric_characters = ''..'''),
             ('nls_numeric_characters = ''.'''), ('nls_numeric_characters = ''1,'''),
             ('nls_currency = ''ABCDEFGHIJK'''), ('nls_iso_currency = ''ATLANTIS''')) v(s);

-- oradate text: the type's output is always canonical; input reads nls_date_format and always
-- the canonical text; the casts to the character types and to_char without a format write
-- nls_date_format.
SET zarvik.nls_date_format = 'DD-MON-RR';
CREATE TEMP TABLE hires (id int, hire_date oradate);
INSERT INTO hires VALUES (1, '27-OCT-98'), (2, '17-JUN-03'), (3, '2004-05-11 10:11:12'),
                         (4, '0044-03-15 12:00:00 BC'), (5, '294276-12-31 23:59:59');
SELECT id, hire_date, hire_date::text AS as_text, hire_date::varchar AS as_varchar,
       hire_date::varchar2(9) AS as_varchar2, to_char(hire_date) AS to_char_default,
       hire_date < '01-SEP-2003' AS before_sep_2003
FROM hires ORDER BY id;
CREATE TEMP TABLE hire_text (t text, v varchar2(20));
INSERT INTO hire_text SELECT hire_date, hire_date FROM hires WHERE id = 1;
SELECT * FROM hire_text;
\set test_dir `printf %s "$ZARVIK_TEST_DIR"`
\set copy_file :test_dir '/formats.txt'
COPY hires TO :'copy_file';
SET zarvik.nls_date_format = 'DD.MM.YYYY';
CREATE TEMP TABLE hires_back (LIKE hires);
COPY hires_back FROM :'copy_file';
SELECT count(*) AS rows, count(*) FILTER (WHERE h.hire_date = b.hire_date) AS equal
FROM hires h JOIN hires_back b USING (id);
SELECT '08.05.2024'::oradate AS nls_form, (zk_error($$SELECT '2024-05-08'::oracle.oradate$$)).message AS date_only;
RESET zarvik.nls_date_format;
SELECT '2024-05-08'::oradate AS unset_reads_anything, '2024-05-08'::oradate::text AS canonical_text;

-- Timestamps without a format follow nls_timestamp_format, then nls_date_format.
SET zarvik.nls_timestamp_format = 'DD-MON-RR HH.MI.SSXFF AM';
SET zarvik.nls_timestamp_tz_format = 'DD-MON-RR HH.MI.SSXFF AM TZR';
SELECT to_char(timestamp '2024-05-08 13:04:05.5') AS ts, to_char(timestamptz '2024-05-08 13:04:05.5+00') AS tstz,
       to_char(date '2024-05-08') AS date;
RESET zarvik.nls_timestamp_format;
RESET zarvik.nls_timestamp_tz_format;
SELECT to_char(timestamp '2024-05-08 13:04:05.5') AS ts, to_char(timestamptz '2024-05-08 13:04:05.5+00') AS tstz,
       to_char(date '2024-05-08') AS date, pg_typeof(to_char(date '2024-05-08')) AS date_type;

-- Two-argument calls resolve to these functions with oracle first on the search path, and to
-- the server's through pg_catalog.
SELECT to_char(date '2024-05-08', 'DD-MON-RR') AS oracle_rr,
       pg_catalog.to_char(date '2024-05-08', 'DD-MON-RR') AS server_rr,
       pg_typeof(to_date('2024-05-08', 'YYYY-MM-DD')) AS to_date_type,
       pg_typeof(pg_catalog.to_date('2024-05-08', 'YYYY-MM-DD')) AS server_to_date_type,
       to_char(1234, 'L9999') AS oracle_l, pg_catalog.to_char(1234, '9999') AS server;

-- The same result as the server's to_char for the elements both document alike, over random
-- timestamps of years 1 to 9999 and random numbers.
SELECT setseed(0.22);
CREATE TEMP TABLE rnd AS
SELECT timestamp '0001-01-01' + random() * (timestamp '9999-12-31' - timestamp '0001-01-01') AS ts,
       round(((random() - 0.5) * 10 ^ (random() * 12)::int)::numeric, (random() * 4)::int) AS n
FROM generate_series(1, 3000);
SELECT f, count(*) FILTER (WHERE to_char(ts, f) IS DISTINCT FROM pg_catalog.to_char(ts, f)) AS differ
FROM rnd, (VALUES ('YYYY-MM-DD HH24:MI:SS'), ('DD-MON-YYYY HH12:MI:SS AM'), ('Day, Month DD, YYYY'),
                  ('DD Month fmDay'), ('DY Mon dy mon'), ('DDD J D Q WW W'), ('IW IYYY IYY IY I'),
                  ('CC Y,YYY YYY YY Y'), ('HH24 FF1 FF3 FF6'), ('RM rm'), ('DDth ddTH'),
                  ('A.M. p.m. AD b.c.'), ('"text" YYYY')) v(f)
GROUP BY f ORDER BY f;
-- (Not values too wide for the format, where the server keeps a blank for the sign.)
SELECT f, count(*) FILTER (WHERE to_char(n, f) IS DISTINCT FROM pg_catalog.to_char(n, f)) AS differ
FROM (SELECT n FROM rnd UNION ALL VALUES (0), (0.001), (-0.001), (0.5)) r(n), (VALUES ('9999999999999.9999'), ('FM9999999999999.9999'), ('0000000000000.00'),
                  ('S9999999999999.99'), ('9999999999999.99MI'), ('9999999999999.99PR'),
                  ('9G999G999G999G999D99'), ('9,999,999,999,999.99'), ('FM9G999G999G999G999D0099'),
                  ('999999999999999')) v(f)
GROUP BY f ORDER BY f;
SELECT count(*) FILTER (WHERE to_char(i, 'RN') IS DISTINCT FROM pg_catalog.to_char(i, 'RN')) AS rn_differ,
       count(*) FILTER (WHERE to_char(i, 'FMrn') IS DISTINCT FROM pg_catalog.to_char(i, 'FMrn')) AS fmrn_differ,
       count(*) FILTER (WHERE to_number(to_char(i, 'RN'), 'RN') <> i) AS rn_round_trip
FROM generate_series(1, 3999) i;
-- Written text reads back: every date element of a model that can be read, over the same values.
SELECT f, count(*) FILTER (WHERE to_timestamp(to_char(ts, f), f) <> ts) AS differ
FROM (SELECT date_trunc('second', ts) + (extract(microseconds FROM ts)::int % 1000000) * interval '1 microsecond' AS ts FROM rnd) r,
     (VALUES ('YYYY-MM-DD HH24:MI:SS.FF'), ('DD-MON-YYYY HH:MI:SS.FF6 AM'), ('Day DD Month YYYY SSSSS.FF'),
             ('J HH24MISSFF'), ('YYYYDDD HH12 A.M. MI SS FF'), ('Y,YYY-MM-DD"T"HH24:MI:SSXFF')) v(f)
GROUP BY f ORDER BY f;
