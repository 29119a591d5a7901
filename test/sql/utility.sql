-- DBMS_UTILITY.format_call_stack: frames of nested PL/pgSQL functions, DO blocks and top
-- level in the three layouts.  Object identifiers are checked against pg_proc and masked in
-- what is shown.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all

CREATE SCHEMA zk_utility;
SET search_path = zk_utility, public;

CREATE FUNCTION inner_stack(layout text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    RETURN dbms_utility.format_call_stack(layout);
END $$;

CREATE FUNCTION middle_stack(depth integer, layout text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    stack text;
BEGIN
    stack := inner_stack(layout);
    RETURN stack;
END $$;

CREATE FUNCTION outer_stack(layout text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    -- a comment line
    RETURN middle_stack(1, layout);
END $$;

-- A SQL function that is not inlined (it has a SET clause) and a name that needs quotes (shown
-- as the server writes the signature, with its identifier).
CREATE FUNCTION sql_frame(layout text) RETURNS text LANGUAGE sql SET work_mem = '4MB'
AS $$ SELECT middle_stack(0, layout) $$;
CREATE FUNCTION "Quoted"() RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    RETURN dbms_utility.format_call_stack('s');
END $$;

-- The frames of layout s (identifier,line,name) as rows, the identifier compared with pg_proc.
CREATE FUNCTION frames(stack text)
RETURNS TABLE (frame bigint, oid_matches boolean, line text, name text) LANGUAGE sql AS $$
    SELECT n, f[1]::oid = coalesce((SELECT p.oid FROM pg_proc p
                                    WHERE p.oid::regprocedure::text = f[3]
                                      AND p.pronamespace = 'zk_utility'::regnamespace), 0),
           f[2], f[3]
    FROM regexp_split_to_table(stack, E'\n') WITH ORDINALITY AS t(l, n),
         regexp_match(l, '^(-?[0-9]+),([0-9]*),(.*)$') AS f
$$;

-- Layouts o and p rebuilt from layout s, to compare with what the function gives.
CREATE FUNCTION rebuilt(stack_s text, layout text) RETURNS text LANGUAGE sql AS $$
    SELECT CASE WHEN layout = 'o' THEN E'----- PL/pgSQL Call Stack -----\n'
                                       '  object     line  object\n'
                                       '  handle   number  name\n' ELSE '' END
        || coalesce(string_agg(format('%8s    %5s  function %s',
                                      CASE WHEN layout = 'o' THEN to_hex(f[1]::int) ELSE f[1] END,
                                      f[2], f[3]),
                               E'\n' ORDER BY n), '')
    FROM regexp_split_to_table(nullif(stack_s, ''), E'\n') WITH ORDINALITY AS t(l, n),
         regexp_match(l, '^(-?[0-9]+),([0-9]*),(.*)$') AS f
$$;

-- Nested functions, innermost first: name, object identifier and line of each call.
SELECT * FROM frames(outer_stack('s'));
SELECT * FROM frames(sql_frame('s'));
SELECT * FROM frames("Quoted"());

-- Layout o (also the default) shows the identifier in hexadecimal, p in decimal.
SELECT regexp_replace(outer_stack('o'), '^ *[0-9a-f]{4,}(?=    )', '   <oid>', 'gn') AS layout_o;
SELECT outer_stack('o') = rebuilt(outer_stack('s'), 'o') AS o_matches,
       outer_stack('p') = rebuilt(outer_stack('s'), 'p') AS p_matches,
       sql_frame('o') = rebuilt(sql_frame('s'), 'o') AS o_matches_sql,
       sql_frame('p') = rebuilt(sql_frame('s'), 'p') AS p_matches_sql;
CREATE FUNCTION both_layouts() RETURNS boolean LANGUAGE plpgsql AS $$
BEGIN
    RETURN dbms_utility.format_call_stack() = dbms_utility.format_call_stack('o');
END $$;
SELECT both_layouts();

-- An inline code block: no identifier, anonymous object, its line number.
CREATE TEMP TABLE captured (stack text);
DO $$
DECLARE
    stack text;
BEGIN
    stack := dbms_utility.format_call_stack('s');
    RAISE NOTICE 's: %', stack;
    stack := dbms_utility.format_call_stack('p');
    RAISE NOTICE 'p: %', stack;
    RAISE NOTICE 'o: %', dbms_utility.format_call_stack();
    stack := middle_stack(0, 's');
    INSERT INTO captured VALUES (stack);
END $$;
SELECT f.* FROM captured, frames(stack) AS f;
DROP TABLE captured;

-- Top level: no frames.
SELECT dbms_utility.format_call_stack() AS layout_o,
       dbms_utility.format_call_stack('p') = '' AS p_empty,
       dbms_utility.format_call_stack('s') = '' AS s_empty,
       dbms_utility.format_call_stack(NULL) IS NULL AS null_layout;

-- Inside an exception handler the caught error is gone; the stack is the handler's.
CREATE FUNCTION in_handler() RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    PERFORM 1 / 0;
    RETURN 'not reached';
EXCEPTION WHEN division_by_zero THEN
    RETURN inner_stack('s');
END $$;
SELECT * FROM frames(in_handler());

-- Many captures in a row leave no report pending (the server would run out of report
-- slots) and keep nothing in the error memory context.  The server shows its memory contexts
-- from 14 on; on 13 there is nothing to compare, and only the report slots are checked.
CREATE FUNCTION pg_temp.error_context(OUT total_bytes int8, OUT used_bytes int8)
LANGUAGE plpgsql AS $$
BEGIN
    IF to_regclass('pg_catalog.pg_backend_memory_contexts') IS NOT NULL THEN
        EXECUTE 'SELECT total_bytes, used_bytes FROM pg_backend_memory_contexts WHERE name = $1'
            INTO total_bytes, used_bytes USING 'ErrorContext';
    END IF;
END $$;
CREATE TEMP TABLE error_context_size AS SELECT * FROM pg_temp.error_context();
DO $$
BEGIN
    FOR i IN 1..20000 LOOP
        PERFORM middle_stack(i, 'o');
    END LOOP;
END $$;
SELECT coalesce(c.total_bytes = s.total_bytes, true) AS error_context_unchanged,
       coalesce(c.used_bytes < 1024, true) AS error_context_empty
FROM pg_temp.error_context() c, error_context_size s;
SELECT (zk_error('SELECT 1 / 0')).*;
DROP TABLE error_context_size;

-- Only one of o, p, s.
SELECT layout, (zk_error(format('SELECT dbms_utility.format_call_stack(%L)', layout))).*
FROM (VALUES ('O'), ('t'), (''), ('op'), ('ö')) AS t(layout);

-- The stack does not depend on the language of the server's messages: under a German
-- lc_messages the context lines of PL/pgSQL read "PL/pgSQL-Funktion ... Zeile ...", and the
-- frames stay the same.  (A machine without a German locale keeps lc_messages as it is.)
SELECT outer_stack('s') AS stack_c \gset
DO $$
BEGIN
    PERFORM set_config('lc_messages', 'de_DE.UTF-8', false);
EXCEPTION WHEN invalid_parameter_value THEN
    NULL;
END $$;
SELECT outer_stack('s') = :'stack_c' AS same_stack, outer_stack('o') = rebuilt(:'stack_c', 'o') AS same_layout_o;
SELECT * FROM frames(sql_frame('s'));
RESET lc_messages;

-- The handled error and its way from the raising statement out to the handler.
CREATE FUNCTION raiser(kind text) RETURNS int LANGUAGE plpgsql AS $$
BEGIN
    IF kind = 'raise' THEN
        RAISE EXCEPTION 'raised %', kind;
    ELSIF kind = 'application' THEN
        PERFORM oracle.raise_application_error(-20042, 'the application says no');
    END IF;
    RETURN 1 / 0;
END $$;
CREATE FUNCTION passer(kind text) RETURNS int LANGUAGE plpgsql AS $$
DECLARE
    r int;
BEGIN
    r := raiser(kind);
    RETURN r;
END $$;
-- Logs from inside the handler, through a function of its own.
CREATE FUNCTION error_log() RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    RETURN dbms_utility.format_error_stack() || dbms_utility.format_error_backtrace();
END $$;
CREATE FUNCTION handler(kind text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    RETURN passer(kind)::text;
EXCEPTION WHEN OTHERS THEN
    -- An error raised and handled inside the handler is not the one being handled...
    BEGIN
        PERFORM raiser('raise');
    EXCEPTION WHEN OTHERS THEN
        NULL;
    END;
    -- Nor do walks of the call stack count as errors.
    PERFORM dbms_utility.format_call_stack() FROM generate_series(1, 20);
    RETURN error_log();
END $$;
SELECT kind, handler(kind) FROM (VALUES ('raise'), ('application'), ('divide')) AS t(kind);

-- Re-raised by an inner handler, the error keeps the way it came; after the handler, and
-- outside any, there is no handled error.
CREATE FUNCTION reraiser() RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    inner_log text;
BEGIN
    BEGIN
        PERFORM passer('divide');
    EXCEPTION WHEN division_by_zero THEN
        inner_log := dbms_utility.format_error_backtrace();
        RAISE;
    END;
    RETURN 'not reached';
EXCEPTION WHEN OTHERS THEN
    RETURN format(E'inner:\n%souter:\n%s', inner_log, dbms_utility.format_error_backtrace());
END $$;
SELECT reraiser();
CREATE FUNCTION after_handler() RETURNS boolean LANGUAGE plpgsql AS $$
BEGIN
    BEGIN
        PERFORM 1 / 0;
    EXCEPTION WHEN OTHERS THEN
        NULL;
    END;
    RETURN dbms_utility.format_error_stack() IS NULL AND dbms_utility.format_error_backtrace() IS NULL;
END $$;
SELECT after_handler(), dbms_utility.format_error_stack() IS NULL AS top_stack,
       dbms_utility.format_error_backtrace() IS NULL AS top_backtrace;

-- Many errors handled before: each handler still sees its own.  An inline block has no name.
DO $$
DECLARE
    log text;
BEGIN
    FOR i IN 1..50 LOOP
        BEGIN
            PERFORM passer(CASE WHEN i % 2 = 0 THEN 'raise' ELSE 'divide' END);
        EXCEPTION WHEN OTHERS THEN
            log := dbms_utility.format_error_stack();
        END;
    END LOOP;
    RAISE NOTICE 'last: %', log;
    PERFORM 1 / 0;
EXCEPTION WHEN OTHERS THEN
    RAISE NOTICE '%', dbms_utility.format_error_stack() || dbms_utility.format_error_backtrace();
END $$;

-- ---- Timers, name lists, version, hash ----

-- get_time counts hundredths of a second; the processor time only grows.
CREATE TEMP TABLE timers AS SELECT dbms_utility.get_time() AS t, dbms_utility.get_cpu_time() AS c;
SELECT dbms_session.sleep(0.05);
SELECT dbms_utility.get_time() - t >= 5 AS time_moved, dbms_utility.get_cpu_time() >= c AS cpu_grows,
       pg_typeof(t) AS type
FROM timers;
DROP TABLE timers;

-- Names as SQL names: quoted (commas inside do not count), qualified, with a link; every entry
-- cut from the list as it is written, blanks kept.
SELECT list, t.tablen, t.tab
FROM (VALUES ('a'), ('a,b,c'), (' scott.emp , "My Table" , x@link'), ('"a,b".c.d@db.example'),
             ('A$#_1,b2'), (E'\tx\n,y'), ('ä,straße.größe,日本_1')) AS v(list),
     dbms_utility.comma_to_table(list) AS t;
SELECT list, (zk_error(format('SELECT dbms_utility.comma_to_table(%L)', list))).*
FROM (VALUES (''), ('a,'), (',a'), ('a,,b'), ('1a'), ('a b'), ('a.b.c.d'), ('""'), ('"open'),
             ('a@'), ('1ä'), ('a-b')) AS v(list);
SELECT * FROM dbms_utility.comma_to_table(NULL);
SELECT tab, t.tablen, t.list
FROM (VALUES (ARRAY['a', 'b', 'c']), (ARRAY['a', NULL, 'c']), (ARRAY[NULL, 'a']), ('{}'::text[]),
             ('[5:6]={x,y}'::text[])) AS v(tab),
     dbms_utility.table_to_comma(tab) AS t;
SELECT (zk_error($$SELECT dbms_utility.table_to_comma('{{a},{b}}')$$)).*;
SELECT (dbms_utility.table_to_comma((dbms_utility.comma_to_table(' a,"b c" ,d.e')).tab)).*;

SELECT v.version = (SELECT (setting::int / 10000) || '.' || (setting::int % 10000)
                    FROM pg_settings WHERE name = 'server_version_num') AS version_matches,
       v.compatibility = (SELECT (setting::int / 10000)::text FROM pg_settings
                          WHERE name = 'server_version_num') AS compatibility_matches
FROM dbms_utility.db_version() AS v;

-- The hash is fixed (the same values on every server), within [base, base + hash_size - 1].
SELECT name, base, hash_size, dbms_utility.get_hash_value(name, base, hash_size) AS hash
FROM (VALUES ('hello', 1000, 2048), ('hello', 0, 1), ('', 1, 100), ('Grüße', -100, 50),
             ('x', 2147483647, 1), ('x', -2147483648, 2147483647)) AS v(name, base, hash_size);
SELECT count(*) AS outside FROM generate_series(1, 2000) i
WHERE dbms_utility.get_hash_value(i::text, 7, 13) NOT BETWEEN 7 AND 19;
SELECT base, hash_size, (zk_error(format('SELECT dbms_utility.get_hash_value(%L, %s, %s)', 'a', base, hash_size))).*
FROM (VALUES (0, 0), (0, -5), (2147483647, 2)) AS v(base, hash_size);
SELECT dbms_utility.get_hash_value(NULL, 1, 10) IS NULL AS null_name;

RESET search_path;
SET client_min_messages = warning;
DROP SCHEMA zk_utility CASCADE;
RESET client_min_messages;
