-- General value functions: lnnvl, concat, nvl, nvl2, decode, nlssort, dump.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all
SET search_path = public, oracle, pg_catalog;

SELECT c, lnnvl(c) FROM (VALUES (true), (false), (NULL)) AS t(c);

-- concat: NULL is skipped, two NULLs give NULL, the empty string is an ordinary value.
SELECT a, b, oracle.concat(a, b) AS concat, oracle.concat(a, b) IS NULL AS is_null
FROM (VALUES ('ab', NULL), (NULL, 'cd'), (NULL, NULL), ('', ''), ('ab', 'cd')) AS t(a, b);

-- nvl and nvl2, also across compatible types.
SELECT nvl(NULL::int, 7) AS int, nvl('x', 'y') AS text, nvl(NULL::numeric, 0) AS mixed,
       nvl(NULL::int, NULL) IS NULL AS both_null, pg_typeof(nvl(1, 2.5)) AS common;
SELECT nvl2(1, 'x', 'y') AS set, nvl2(NULL::int, 'x', 'y') AS unset,
       nvl2(1, NULL, 'y') IS NULL AS null_result, nvl2('a'::text, 1, 2.5) AS mixed,
       nvl2(now(), 'x', 'y') AS any_type;

-- decode: pairs with and without a default, NULL matching NULL, the result's own type.
SELECT x, decode(x, 1, 'one', 2, 'two', 'other') AS with_default,
       decode(x, 1, 'one', 2, 'two') AS without_default,
       decode(x, 1, 'one', NULL, 'null') AS null_search,
       decode(x, 1, NULL, 'other') AS null_result
FROM (VALUES (1), (2), (3), (NULL)) AS t(x);
SELECT decode(2.0, 1, 'a', 2, 'b') AS numeric_expr, decode('b', 'a', 10, 'b', 20) AS int_result,
       pg_typeof(decode(1, 1, 1.5, 2.5)) AS result_type, decode('x'::varchar2, 'x', 'yes') AS varchar2;
-- Ten and more pairs, with and without a default.
SELECT x, decode(x, 1,'a', 2,'b', 3,'c', 4,'d', 5,'e', 6,'f', 7,'g', 8,'h', 9,'i', 10,'j', 11,'k', 'z') AS d,
       decode(x, 1,'a', 2,'b', 3,'c', 4,'d', 5,'e', 6,'f', 7,'g', 8,'h', 9,'i', 10,'j', 11,'k') AS nd
FROM (VALUES (1), (10), (11), (12)) AS t(x);
-- Comparison uses the expression type's equality and the call's collation.
SELECT decode('ABC'::text COLLATE "C", 'abc', 'lower', 'ABC', 'upper') AS collated,
       decode('2024-01-01'::date, '2024-01-01', 'new year') AS date;
-- A type without an equality operator is the server's error.
SELECT * FROM zk_error($$SELECT decode(point(1,1), point(1,1), 'x')$$);
-- The equality function is looked up once per call site: many rows, one plan.
SELECT count(*) FILTER (WHERE decode(g % 3, 0, 'zero', 1, 'one', 'two') = 'one') AS ones
FROM generate_series(1, 3000) g;

-- nlssort: byte order under C; NULL locale means the session's, then the process default.
SELECT nlssort('abc', 'C') AS key, nlssort(NULL, 'C') IS NULL AS null_str;
SELECT s FROM (VALUES ('b'), ('B'), ('a'), ('A')) AS t(s) ORDER BY nlssort(s, 'C');
SELECT nlssort('abc') = nlssort('abc', 'C') AS default_is_c;
SELECT set_nls_sort('POSIX');
SELECT nlssort('abc') = nlssort('abc', 'POSIX') AS session_locale;
SELECT * FROM zk_error($$SELECT nlssort('abc', 'no_such_locale')$$);
-- A locale that cannot be set leaves the collation as it was.
SELECT nlssort('abc') = '\x616263'::bytea AS unchanged, 'a' < 'B' COLLATE "default" AS default_order;
SELECT set_nls_sort('no_such_locale');
SELECT * FROM zk_error($$SELECT nlssort('abc')$$);
SELECT set_nls_sort('C');

-- dump: type, stored length and bytes (machine byte order for by-value types).
SELECT dump(1) AS int4, dump(255, 16) AS hex, dump(8::int2, 8) AS octal, dump(true) AS bool,
       dump(258::int8) AS int8;
SELECT dump('ab'::text, 17) AS chars, dump('2000-01-02'::date) AS date;
-- A stored short value has a one-byte header.
CREATE TEMP TABLE dumped (s text);
INSERT INTO dumped VALUES ('ab');
SELECT dump(s, 16) AS short_header FROM dumped;
-- A value stored out of line is dumped as the value, not as its TOAST pointer.
INSERT INTO dumped VALUES (repeat('abc', 100000));
SELECT substr(dump(s), 1, 42) AS out_of_line FROM dumped WHERE length(s) > 2;
DROP TABLE dumped;
SELECT * FROM zk_error($$SELECT dump(1, 2)$$);
SELECT * FROM zk_error($$SELECT dump(NULL::int)$$);
SELECT dump(1, NULL) AS default_format;
