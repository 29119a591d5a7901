-- NEXT_DAY with kanji weekday names in an EUC_JP database.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
SET client_min_messages = warning;
DROP DATABASE IF EXISTS zarvik_dates_eucjp;
RESET client_min_messages;
SELECT current_database() AS regression_db \gset
\set ECHO all
CREATE DATABASE zarvik_dates_eucjp ENCODING 'EUC_JP' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0;
\c zarvik_dates_eucjp
SET client_encoding = 'UTF8';
SET datestyle = 'ISO, YMD';
CREATE EXTENSION zarvik;
\set ECHO none
\i :helpers
\set ECHO all
SHOW server_encoding;

-- 2024-05-08 is a Wednesday.  Local names, English names and local names again, so that the
-- remembered table is used, dropped for an English name and found again.
SELECT day, oracle.next_day(date '2024-05-08', day)
FROM (VALUES ('月'), ('月曜日'), ('金'), ('Friday'), ('sat'), ('日'), ('水曜'), ('土')) v(day);
SELECT day, (zk_error(format('SELECT oracle.next_day(date %L, %L)', '2024-05-08', day))).*
FROM (VALUES ('曜'), ('Fr'), ('週')) v(day);
-- Every weekday name in one query, against the weekday by number.
SELECT count(*) AS mismatches
FROM generate_series(date '2024-01-01', date '2024-03-31', '1 day') d,
     unnest(ARRAY['日', '月', '火', '水', '木', '金', '土']) WITH ORDINALITY n(day, i)
WHERE oracle.next_day(d::date, day) <> oracle.next_day(d::date, i::int4);

\c :regression_db
DROP DATABASE zarvik_dates_eucjp;
