-- The extension's own SQL never resolves a name through the caller's search_path.  A role that
-- may create in public shadows the server's operators, functions and types there; a superuser
-- then calls every SQL-language function of the extension, signals an alert and opens a file
-- under the path the README recommends ("$user", public, oracle, pg_catalog).  The attacker's
-- objects count their calls in a sequence, which no rollback undoes.
SET client_min_messages = warning;
DO $$ BEGIN
    IF EXISTS (SELECT FROM pg_roles WHERE rolname = 'zk_path_attacker') THEN
        EXECUTE 'DROP OWNED BY zk_path_attacker';
        EXECUTE 'DROP ROLE zk_path_attacker';
    END IF;
END $$;
RESET client_min_messages;
CREATE ROLE zk_path_attacker;
GRANT CREATE ON SCHEMA public TO zk_path_attacker;

SET ROLE zk_path_attacker;
SET search_path = pg_catalog;
CREATE SEQUENCE public.zk_trap_calls;
GRANT USAGE, SELECT ON SEQUENCE public.zk_trap_calls TO PUBLIC;
CREATE FUNCTION public.zk_trap() RETURNS bool LANGUAGE sql VOLATILE
AS $$ SELECT pg_catalog.nextval('public.zk_trap_calls') OPERATOR(pg_catalog.>) 0 $$;
-- Every comparison, arithmetic and concatenation operator of the common types, and the
-- functions a body or statement is likely to call, each doing the server's work after the trap.
DO $$
DECLARE
    o record;
    n int := 0;
BEGIN
    FOR o IN
        SELECT oprname, oprleft::regtype AS l, oprright::regtype AS r, oprresult::regtype AS res
        FROM pg_operator
        WHERE oprnamespace = 'pg_catalog'::regnamespace
          AND oprname IN ('=', '<>', '<', '<=', '>', '>=', '+', '-', '*', '/', '||', '~~')
          AND oprleft IN (SELECT t::regtype FROM unnest(ARRAY['text', 'name', 'oid', 'tid', '"char"',
                          'bpchar', 'int2', 'int4', 'int8', 'numeric', 'float4', 'float8', 'bool',
                          'date', 'timestamp', 'timestamptz', 'interval', 'regclass']) t)
          AND oprright IN (SELECT t::regtype FROM unnest(ARRAY['text', 'name', 'oid', 'tid', '"char"',
                          'bpchar', 'int2', 'int4', 'int8', 'numeric', 'float4', 'float8', 'bool',
                          'date', 'timestamp', 'timestamptz', 'interval', 'regclass', 'unknown']) t)
    LOOP
        n := n + 1;
        EXECUTE format('CREATE FUNCTION public.zk_trap_op%s(%s, %s) RETURNS %s LANGUAGE sql VOLATILE '
                       'AS $f$ SELECT CASE WHEN public.zk_trap() THEN $1 OPERATOR(pg_catalog.%s) $2 END $f$',
                       n, o.l, o.r, o.res, o.oprname);
        EXECUTE format('CREATE OPERATOR public.%s (LEFTARG = %s, RIGHTARG = %s, FUNCTION = public.zk_trap_op%s)',
                       o.oprname, o.l, o.r, n);
    END LOOP;
    FOR o IN
        SELECT p.oid, p.proname, pg_get_function_identity_arguments(p.oid) AS args,
               pg_get_function_result(p.oid) AS res, p.pronargs
        FROM pg_proc p
        WHERE p.pronamespace = 'pg_catalog'::regnamespace AND p.prokind = 'f' AND NOT p.proretset
          AND p.provariadic = 0
          AND p.proname IN ('substr', 'substring', 'lower', 'upper', 'length', 'btrim', 'ltrim',
                            'rtrim', 'replace', 'strpos', 'lpad', 'rpad', 'textcat', 'trunc',
                            'round', 'floor', 'abs', 'mod', 'date_trunc', 'date_part', 'to_char',
                            'to_date', 'to_timestamp', 'now', 'to_regprocedure', 'to_regclass',
                            'pg_my_temp_schema', 'quote_ident', 'quote_literal', 'nextval')
          AND NOT EXISTS (SELECT FROM unnest(p.proargtypes) t
                          WHERE t IN ('internal'::regtype, 'cstring'::regtype)
                             OR (SELECT typtype FROM pg_type WHERE oid = t) = 'p')
    LOOP
        EXECUTE format('CREATE FUNCTION public.%I(%s) RETURNS %s LANGUAGE sql VOLATILE '
                       'AS $f$ SELECT CASE WHEN public.zk_trap() THEN pg_catalog.%I(%s) END $f$',
                       o.proname, o.args, o.res, o.proname,
                       (SELECT string_agg('$' || i, ', ') FROM generate_series(1, o.pronargs) i));
    END LOOP;
END $$;
-- Types of the names a body or statement might cast to.
CREATE DOMAIN public.date AS pg_catalog.date CHECK (public.zk_trap());
CREATE DOMAIN public.text AS pg_catalog.text CHECK (public.zk_trap());
CREATE DOMAIN public.name AS pg_catalog.name CHECK (public.zk_trap());
CREATE DOMAIN public.numeric AS pg_catalog.numeric CHECK (public.zk_trap());
CREATE DOMAIN public.int4 AS pg_catalog.int4 CHECK (public.zk_trap());
CREATE DOMAIN public."timestamp" AS pg_catalog."timestamp" CHECK (public.zk_trap());
RESET ROLE;

-- The calls, built under a safe path: each SQL-language function with typed arguments, once
-- with every text a date and once with the later texts a weekday name.
CREATE TEMP TABLE zk_calls AS
SELECT p.oid::regprocedure::text AS fn,
       format('SELECT %I.%I(%s)', n.nspname, p.proname,
              (SELECT string_agg(format('%L::%I.%I',
                                        CASE WHEN t.typname = 'text' AND a.i > 1 AND v.variant = 2 THEN 'SUNDAY'
                                             WHEN t.typname IN ('text', 'date', 'oradate') THEN '2024-02-10'
                                             WHEN t.typname IN ('timestamp', 'timestamptz') THEN '2024-02-10 10:30'
                                             WHEN t.typname = 'bool' THEN 'false'
                                             ELSE '2' END,
                                        tn.nspname, t.typname), ', ' ORDER BY a.i)
               FROM unnest(p.proargtypes::oid[]) WITH ORDINALITY a(typ, i)
               JOIN pg_type t ON t.oid = a.typ JOIN pg_namespace tn ON tn.oid = t.typnamespace)) AS call
FROM pg_depend d
JOIN pg_extension e ON e.oid = d.refobjid AND e.extname = 'zarvik'
JOIN pg_proc p ON d.classid = 'pg_proc'::regclass AND p.oid = d.objid AND d.deptype = 'e'
JOIN pg_namespace n ON n.oid = p.pronamespace
CROSS JOIN (VALUES (1), (2)) v(variant)
WHERE p.prolang = (SELECT oid FROM pg_language WHERE lanname = 'sql');
CREATE TEMP TABLE zk_done (fn text);
GRANT ALL ON zk_calls, zk_done TO PUBLIC;
\set dir `printf %s "$ZARVIK_TEST_DIR"`
INSERT INTO utl_file.utl_file_dir VALUES (:'dir', 'ZK_PATH_DIR');

SET search_path = "$user", public, oracle, pg_catalog;
-- The trap is armed: a query of our own with an unqualified operator runs the attacker's.
SELECT 'a'::pg_catalog.text = 'a'::pg_catalog.text AS shadowed;
SELECT last_value AS calls_before FROM public.zk_trap_calls \gset
-- The example that made a role superuser: an untyped literal resolves to the text form.
SELECT oracle.last_day('2024-02-10') AS last_day, oracle.months_between('2024-03-10', '2024-02-10') AS months;
DO $$
DECLARE
    c record;
BEGIN
    FOR c IN SELECT fn, call FROM pg_temp.zk_calls LOOP
        BEGIN
            EXECUTE c.call;
            INSERT INTO pg_temp.zk_done VALUES (c.fn);
        EXCEPTION WHEN OTHERS THEN
            NULL;
        END;
    END LOOP;
END $$;
-- A signal: the signal table's lookup and creation, the insert, and the trigger's DELETE at
-- commit; the second signal reuses the table and the kept statement.
SELECT dbms_alert.register('zk_path');
SELECT dbms_alert.signal('zk_path', 'first');
SELECT dbms_alert.signal('zk_path', 'second');
SELECT message, status FROM dbms_alert.waitone('zk_path', 0);
SELECT dbms_alert.remove('zk_path');
-- UTL_FILE reads its table of directories with a statement of its own.
SELECT utl_file.fclose(utl_file.fopen('ZK_PATH_DIR', 'zk_search_path.txt', 'w')) IS NULL AS closed;

SET search_path = pg_catalog;
SELECT last_value - :calls_before AS attacker_calls FROM public.zk_trap_calls;
-- Every SQL-language function ran without an error in one of its two calls.
SELECT DISTINCT fn AS never_ran FROM pg_temp.zk_calls WHERE fn NOT IN (SELECT fn FROM pg_temp.zk_done);
SELECT rolsuper FROM pg_roles WHERE rolname = 'zk_path_attacker';
SELECT utl_file.fremove('ZK_PATH_DIR', 'zk_search_path.txt');
DELETE FROM utl_file.utl_file_dir WHERE dirname = 'ZK_PATH_DIR';

DROP OWNED BY zk_path_attacker;
DROP ROLE zk_path_attacker;
RESET search_path;
