-- The small functions porters expect: DUAL, systimestamp, sys_guid, bitand, nanvl, remainder,
-- raise_application_error.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all
SET search_path = public, oracle, pg_catalog;

-- DUAL: one row, column dummy = 'X'; readable by everybody.
SELECT *, pg_typeof(dummy) FROM dual;
SELECT count(*) FROM oracle.dual;
SELECT has_table_privilege('public', 'oracle.dual', 'SELECT') AS public_select;
SELECT 1 + 1 AS two FROM dual;

-- systimestamp: the statement start as timestamptz, the same for the whole statement.
SELECT systimestamp() = statement_timestamp() AS statement_start, pg_typeof(systimestamp());
SELECT count(DISTINCT systimestamp()) FROM generate_series(1, 1000);

-- sys_guid: 16 random bytes, a different value each call.
SELECT pg_typeof(sys_guid()), length(sys_guid());
SELECT count(DISTINCT sys_guid()) FROM generate_series(1, 1000);

-- bitand: integers in two's complement; fractions are cut off first (towards zero).
SELECT a, b, bitand(a, b)
FROM (VALUES (12::numeric, 10::numeric), (-1, 255), (-6, -3), (12.9, 10.2), (-12.9, 255),
             (0, 123), (9223372036854775807, -1), (5, NULL)) v(a, b);
SELECT v, (zk_error(format('SELECT oracle.bitand(%s, 1)', v))).*
FROM (VALUES ('9223372036854775808'), ($$'NaN'::numeric$$)) t(v);

-- nanvl: the substitute only for NaN, in either float type (integers resolve to float8).
SELECT nanvl('NaN'::float8, 0) AS nan8, nanvl(1.5::float8, 0) AS num8,
       nanvl('NaN'::float4, -1) AS nan4, pg_typeof(nanvl('NaN'::float4, -1::float4)) AS type4,
       nanvl('Infinity'::float8, 0) AS inf, pg_typeof(nanvl(1, 2)) AS ints,
       nanvl(NULL::float8, 0) IS NULL AS null_value;
-- Not strict: a NULL substitute leaves a number alone and maps NaN to NULL.
SELECT v, nanvl(v, NULL) AS null8, nanvl(v::float4, NULL) AS null4, nanvl(v, 'NaN') AS nan_sub
FROM (VALUES (1.5::float8), ('NaN'), ('-Infinity'), (NULL)) t(v);

-- remainder: n2 - n1 * N, N the nearest integer to n2 / n1, halves to the even integer.
SELECT n2, n1, remainder(n2, n1) AS exact, remainder(n2::float8, n1::float8) AS float
FROM (VALUES (7::numeric, 2::numeric), (5, 2), (-7, 2), (7, -2), (-5, -2), (8, 3), (-8, 3),
             (10, 3), (11, 4), (3.5, 1), (2.5, 1), (-2.5, 1), (5.5, 1.5), (0, 5), (1e20 + 1, 2),
             (0.1, 0.03)) v(n2, n1);
SELECT remainder('NaN'::numeric, 2) AS nan_numeric, remainder(2, 'NaN'::numeric) AS nan_divisor,
       remainder('Infinity'::float8, 2) AS inf_float, remainder(5::float8, 'Infinity') AS inf_divisor;
SELECT v, (zk_error(format('SELECT oracle.remainder(%s)', v))).*
FROM (VALUES ('1, 0'), ('1.5, 0.0'), ('1::float8, 0::float8'), ('1::float8, -0::float8')) t(v);

-- raise_application_error: P0001 with the message as given and the code in the detail;
-- codes outside -20999 to -20000 (and NULL) raise 22023.
SELECT * FROM zk_error($$SELECT oracle.raise_application_error(-20099, 'Salary too high')$$);
SELECT * FROM zk_error($$SELECT oracle.raise_application_error(-20000, 'last', true)$$);
SELECT * FROM zk_error($$SELECT oracle.raise_application_error(-20999, NULL)$$);
SELECT code, (zk_error(format('SELECT oracle.raise_application_error(%s, %L)', code, 'x'))).*
FROM (VALUES ('-21000'), ('-19999'), ('20000'), ('NULL')) v(code);
-- A PL/pgSQL handler reads the code from the detail.
DO $$
DECLARE
    msg text;
    det text;
BEGIN
    PERFORM oracle.raise_application_error(-20042, 'Order ' || 17 || ' is closed');
EXCEPTION WHEN raise_exception THEN
    GET STACKED DIAGNOSTICS msg = MESSAGE_TEXT, det = PG_EXCEPTION_DETAIL;
    RAISE NOTICE 'caught "%", code %', msg, substring(det FROM '-?\d+$')::int;
END $$;
