-- Overload resolution: every call form that resolved with 1.0 resolves the same way after the
-- update to 1.1 (same result type and value), with the oradate and timestamp forms of the date
-- functions and the NUMBER forms of substr, instr, lpad and rpad beside the old ones.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
SELECT current_database() AS regression_db \gset
SET client_min_messages = warning;
DROP DATABASE IF EXISTS zarvik_resolution;
RESET client_min_messages;
\set ECHO all
CREATE DATABASE zarvik_resolution ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0;
\c zarvik_resolution
SET client_min_messages = warning;
SET datestyle = 'ISO, YMD';
SET timezone = 'UTC';
CREATE EXTENSION zarvik VERSION '1.0';
SET search_path = public, oracle, pg_catalog;

-- One row of each argument type.
CREATE TABLE args (d date, ts timestamp, tz timestamptz, t text, v varchar2(30), vc varchar(30),
                   i int4, s int2, b int8, n numeric, f float8, str text);
INSERT INTO args VALUES ('2024-01-31', '2024-01-31 10:30', '2024-01-31 10:30+00', '2024-01-31',
                         '2024-01-31', '2024-01-31', 2, 2, 2, 2.7, 2.7, 'abcdef');

-- The result type and value of a call, or the error it raises.
CREATE FUNCTION resolve(form text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    r text;
BEGIN
    EXECUTE format('SELECT pg_typeof(%1$s) || '': '' || coalesce((%1$s)::text, ''NULL'') FROM args',
                   form) INTO r;
    RETURN r;
EXCEPTION WHEN OTHERS THEN
    RETURN 'ERROR ' || SQLSTATE;
END $$;

CREATE TABLE calls (n serial, form text, before text, after text);
INSERT INTO calls (form) VALUES
    -- date functions: typed, untyped literal, text, varchar, varchar2, columns of each type
    ($$add_months(date '2024-01-31', 1)$$), ($$add_months('2024-01-31', 1)$$),
    ($$add_months('2024-01-31', s)$$), ($$add_months(d, 1)$$), ($$add_months(d, s)$$),
    ($$add_months(ts, 1)$$), ($$add_months(tz, 1)$$), ($$add_months(t, 1)$$),
    ($$add_months(v, 1)$$), ($$add_months(vc, 1)$$), ($$oracle.add_months('2024-01-31', '1')$$),
    ($$last_day('2024-02-10')$$), ($$last_day(d)$$), ($$last_day(ts)$$), ($$last_day(v)$$),
    ($$next_day('2024-05-08', 'MONDAY')$$), ($$next_day('2024-05-08', 2)$$),
    ($$next_day(d, 'MONDAY')$$), ($$next_day(d, 2)$$), ($$next_day(ts, 'MONDAY')$$),
    ($$next_day(d, '2')$$), ($$next_day(v, 'FRI')$$),
    ($$months_between('2024-03-31', '2024-02-29')$$), ($$months_between(d, '2024-01-01')$$),
    ($$months_between('2024-03-01', d)$$), ($$months_between(d, d)$$),
    ($$months_between(ts, ts)$$), ($$months_between(d, ts)$$), ($$months_between(v, v)$$),
    ($$oracle.trunc('2024-05-08')$$), ($$oracle.trunc('2024-05-08', 'MM')$$),
    ($$oracle.trunc(d)$$), ($$oracle.trunc(ts, 'MM')$$), ($$oracle.trunc(tz)$$),
    ($$oracle.round(d, 'YYYY')$$), ($$oracle.round('2024-05-08 13:00')$$),
    ($$trunc(d)$$), ($$trunc(ts)$$), ($$trunc(n)$$), ($$trunc(2.5)$$), ($$round(d)$$),
    ($$d + 1$$), ($$d - 1$$), ($$d + s$$), ($$d - d$$), ($$d + 1.5$$), ($$d + b$$),
    ($$d + interval '1 hour'$$), ($$ts + interval '1 day'$$), ($$d = ts$$), ($$d < '2024-02-01'$$),
    ($$greatest(d, ts)$$), ($$least(d, tz)$$), ($$max(d)$$), ($$max(ts)$$), ($$d - ts$$),
    ($$ts - d$$), ($$d - interval '1 day'$$), ($$to_char(d)$$), ($$to_char(d, 'YYYY-MM-DD HH24')$$),
    ($$to_char(ts)$$), ($$to_char(ts, 'YYYY')$$), ($$date_trunc('month', d)$$),
    -- string functions: int4, smallint, bigint, numeric, float8 and untyped positions
    ($$substr(str, 2)$$), ($$substr(str, 2, 3)$$), ($$substr(str, s)$$), ($$substr(str, s, s)$$),
    ($$substr(str, '2')$$), ($$substr(str, '2', '3')$$), ($$substr('abcdef', 2)$$),
    ($$substr(str, b)$$), ($$substr(str, n)$$), ($$substr(str, n, i)$$), ($$substr(str, i, n)$$),
    ($$substr(str, f)$$), ($$substr(str, 2.7)$$), ($$substr(v, 2)$$), ($$substr(v, n)$$),
    ($$oracle.substr(str, s)$$), ($$oracle.substr(str, '2')$$),
    ($$instr(str, 'c')$$), ($$instr(str, 'c', 2)$$), ($$instr(str, 'c', s)$$),
    ($$instr(str, 'c', '2')$$), ($$instr(str, 'c', 1, 1)$$), ($$instr(str, 'c', s, s)$$),
    ($$instr(str, 'c', n)$$), ($$instr(str, 'c', 1.9, 1.2)$$), ($$instr(str, 'c', b, i)$$),
    ($$lpad(str, 8)$$), ($$lpad(str, 8, '*')$$), ($$lpad(str, s)$$), ($$lpad(str, '8')$$),
    ($$lpad(str, s, '*')$$), ($$lpad(str, 8.9)$$), ($$lpad(str, n, '*')$$), ($$lpad(str, b)$$),
    ($$rpad(str, 8)$$), ($$rpad(str, 8, '*')$$), ($$rpad(str, s)$$), ($$rpad(str, '8', '*')$$),
    ($$rpad(str, 8.9, '*')$$), ($$rpad(v, n)$$),
    ($$plvstr.substr(str, 2)$$), ($$plvstr.instr(str, 'c', s)$$),
    -- NULL literals
    ($$add_months(NULL, 1)$$), ($$last_day(NULL)$$), ($$next_day(NULL, NULL)$$),
    ($$next_day(NULL, 1)$$), ($$months_between(NULL, NULL)$$), ($$months_between(d, NULL)$$),
    ($$oracle.trunc(NULL)$$), ($$oracle.round(NULL, 'MM')$$), ($$substr(str, NULL)$$),
    ($$instr(str, 'c', NULL, NULL)$$), ($$lpad(str, NULL)$$), ($$rpad(NULL, 3, NULL)$$);

UPDATE calls SET before = resolve(form);
ALTER EXTENSION zarvik UPDATE TO '1.1';
UPDATE calls SET after = resolve(form);

-- Calls that resolved before and now give another type or value: none.
SELECT n, form, before, after FROM calls WHERE before NOT LIKE 'ERROR%' AND before <> after;
-- The whole table: what resolved stays, what failed before may work now.
SELECT form, before, CASE WHEN after = before THEN '(same)' ELSE after END AS after
FROM calls ORDER BY n;

-- The new forms on oradate columns resolve to themselves.
ALTER TABLE args ADD COLUMN o oradate;
UPDATE args SET o = '2024-01-31 10:30';
SELECT form, resolve(form)
FROM (VALUES ($$add_months(o, 1)$$), ($$last_day(o)$$), ($$next_day(o, 'MON')$$),
             ($$next_day(o, 2)$$), ($$months_between(o, o - 15)$$), ($$months_between(o, d)$$),
             ($$months_between(o, ts)$$), ($$trunc(o)$$), ($$trunc(o, 'MM')$$), ($$round(o, 'HH')$$),
             ($$o + 1$$), ($$o - 0.5$$), ($$1 + o$$), ($$o - o$$), ($$o - d$$), ($$o - ts$$),
             ($$o + interval '1 hour'$$), ($$o = d$$), ($$o < ts$$), ($$max(o)$$),
             ($$greatest(o, d)$$), ($$to_char(o)$$), ($$to_char(o, 'DD.MM.YYYY HH24:MI')$$),
             ($$coalesce(o, d)$$), ($$date_part('hour', o)$$), ($$o::date$$)) f(form);

\c :regression_db
DROP DATABASE zarvik_resolution;
