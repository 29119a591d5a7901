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

-- A SQL function that is not inlined (it has a SET clause) and a name that needs quotes.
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
                                    WHERE p.proname = split_part(f[3], '(', 1)
                                      AND p.pronamespace = 'zk_utility'::regnamespace
                                      AND f[3] LIKE '%(%)'), 0),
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

RESET search_path;
SET client_min_messages = warning;
DROP SCHEMA zk_utility CASCADE;
RESET client_min_messages;
