-- PLUnit: every assertion passing and failing, default and own messages, order of checks.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all

-- Each statement with what it raises ("no error" when the assertion holds).
SELECT stmt, (zk_error('SELECT ' || stmt)).*
FROM (VALUES
    ('plunit.assert_true(true)'),
    ('plunit.assert_true(false)'),
    ('plunit.assert_true(NULL)'),
    ('plunit.assert_true(false, ''own message'')'),
    ('plunit.assert_false(false)'),
    ('plunit.assert_false(true)'),
    ('plunit.assert_false(NULL)'),
    ('plunit.assert_false(true, ''own message'')'),
    ('plunit.assert_null(NULL::int)'),
    ('plunit.assert_null(0)'),
    ('plunit.assert_null(''''::text, ''own message'')'),
    ('plunit.assert_not_null(0)'),
    ('plunit.assert_not_null(NULL::date)'),
    ('plunit.assert_not_null(NULL::date, ''own message'')'),
    ('plunit.assert_equals(1, 1)'),
    ('plunit.assert_equals(1, 2)'),
    ('plunit.assert_equals(1, 2, ''custom text''::text)'),
    ('plunit.assert_equals(NULL::int, NULL)'),
    ('plunit.assert_equals(''abc''::text, ''abc'')'),
    ('plunit.assert_equals(ARRAY[1,2], ARRAY[1,2])'),
    ('plunit.assert_equals(ROW(1, ''x''::text), ROW(1, ''y''::text))'),
    ('plunit.assert_equals(ROW(1, ''x''::text), ROW(1, ''x''::text))'),
    ('plunit.assert_not_equals(1, 2)'),
    ('plunit.assert_not_equals(1, 1)'),
    ('plunit.assert_not_equals(NULL, 1)'),
    ('plunit.assert_not_equals(1, 1, ''own message''::text)'),
    ('plunit.fail()'),
    ('plunit.fail(''own message'')')
) AS t(stmt);

-- Ranges: equal only when the difference is strictly below the range.
SELECT stmt, (zk_error('SELECT ' || stmt)).*
FROM (VALUES
    ('plunit.assert_equals(1.0, 1.4, 0.5)'),
    ('plunit.assert_equals(1.0, 1.5, 0.5)'),
    ('plunit.assert_equals(1, 1, 0)'),
    ('plunit.assert_equals(''NaN'', 1, 10)'),
    ('plunit.assert_equals(1, 1, ''NaN'')'),
    ('plunit.assert_equals(1, 1, ''Infinity'')'),
    ('plunit.assert_equals(1, 2, 0.5, ''own message'')'),
    ('plunit.assert_not_equals(1.0, 1.5, 0.5)'),
    ('plunit.assert_not_equals(1.0, 1.4, 0.5)'),
    ('plunit.assert_not_equals(1, 1, 0)'),
    ('plunit.assert_not_equals(1, 1.4, 0.5, ''own message'')'),
    ('plunit.assert_equals(1, 1, -1)'),
    ('plunit.assert_not_equals(1, 2, -1)'),
    ('plunit.assert_equals(NULL, 1, -1)'),
    ('plunit.assert_not_equals(1, 2, NULL)')
) AS t(stmt);

-- The message is looked at first: a NULL one is an error even where the assertion holds,
-- and before a negative range.  A percent sign in a message is shown as written.
SELECT stmt, (zk_error('SELECT ' || stmt)).*
FROM (VALUES
    ('plunit.assert_true(true, NULL)'),
    ('plunit.assert_false(NULL, NULL)'),
    ('plunit.assert_null(NULL::int, NULL)'),
    ('plunit.assert_not_null(1, NULL)'),
    ('plunit.assert_equals(1, 1, NULL::text)'),
    ('plunit.assert_not_equals(1, 2, NULL::text)'),
    ('plunit.assert_equals(1, 1, -1, NULL)'),
    ('plunit.assert_not_equals(1, 2, 1, NULL)'),
    ('plunit.fail(NULL)'),
    ('plunit.assert_true(false, ''100% sure: %s %d %%'')'),
    ('plunit.assert_equals(1, 2, 0, ''%s'')')
) AS t(stmt);

-- Parameter names work in named notation.
SELECT plunit.assert_equals(expected => 2, actual => 2, message => 'by name');
SELECT (zk_error($$SELECT plunit.assert_equals(actual => 1.0, expected => 1.5, range => 0.5,
                                               message => 'named range')$$)).*;
SELECT (zk_error($$SELECT plunit.assert_true(condition => false, message => 'named')$$)).*;

-- An untyped literal after two integers selects the float8 range form (see README) ...
SELECT (zk_error($$SELECT plunit.assert_equals(1, 2, 'text')$$)).*;
-- ... while a typed or named message selects the message form.
SELECT (zk_error($$SELECT plunit.assert_equals(1, 2, 'text'::text)$$)).*;
SELECT (zk_error($$SELECT plunit.assert_equals(1, 2, message => 'text')$$)).*;

-- Types without an equality operator, and untyped arguments.
SELECT (zk_error($$SELECT plunit.assert_equals(point(1, 1), point(1, 1))$$)).*;
SELECT (zk_error($$SELECT plunit.assert_equals('a', 'a')$$)).*;

-- Text is compared under the database's default collation, not the one the call carries:
-- under a case-insensitive collation 'a' = 'A', here they stay different.
CREATE COLLATION zk_plunit_ci (provider = icu, locale = 'und-u-ks-level2', deterministic = false);
SELECT 'a' = 'A' COLLATE zk_plunit_ci AS equal_under_collation;
SELECT (zk_error($$SELECT plunit.assert_equals('a'::text COLLATE zk_plunit_ci, 'A')$$)).*;
SELECT plunit.assert_not_equals('a'::text COLLATE zk_plunit_ci, 'A');
DROP COLLATION zk_plunit_ci;

-- One call site over many rows (the equality function is looked up once): each row judged.
SELECT count(*) FROM (SELECT plunit.assert_equals(i::text, (i * 1)::text)
                      FROM generate_series(1, 1000) AS i) AS s;
SELECT (zk_error($$SELECT plunit.assert_equals(i, i % 500 + 0 * i)
                   FROM generate_series(1, 1000) AS i$$)).*;

-- Assertions are not evaluated ahead of time: a branch never taken does not fail.
SELECT CASE WHEN false THEN plunit.fail() END AS not_taken;

-- PL/pgSQL catches failed assertions by SQLSTATE.
DO $$
BEGIN
    PERFORM plunit.assert_equals('x'::text, 'y'::text, 'x is not y');
EXCEPTION WHEN check_violation THEN
    RAISE NOTICE 'caught: %', SQLERRM;
END $$;
