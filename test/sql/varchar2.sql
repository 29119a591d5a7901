-- varchar2: length in bytes, casts, comparison and indexing, Oracle concatenation.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all
LOAD 'zarvik';
SET search_path = public, oracle, pg_catalog;

-- Input counts bytes: 'éa' is 3 bytes, 'ébc' is 4; trailing blanks count.
SELECT 'abc'::varchar2(3) AS ascii, 'éa'::varchar2(3) AS two_byte, 'anything'::varchar2 AS unlimited;
SELECT * FROM zk_error($$SELECT zarvik_internal.varchar2in('ébc', 0, 7)$$);
SELECT * FROM zk_error($$SELECT zarvik_internal.varchar2in('ab ', 0, 6)$$);
SELECT zarvik_internal.varchar2in('ab', 0, 6) AS fits, zarvik_internal.varchar2in('abcdef', 0, -1) AS no_limit;

-- Explicit casts truncate to whole characters; assignment refuses.
SELECT 'abcdef'::varchar2(3) AS cut, 'aé'::varchar2(2) AS whole_chars, 'ééé'::varchar2(5) AS five_bytes;
CREATE TABLE v2_limits (v varchar2(3));
INSERT INTO v2_limits VALUES ('abc'), ('éa');
SELECT * FROM zk_error($$INSERT INTO v2_limits VALUES ('abcdef')$$);
SELECT * FROM zk_error($$INSERT INTO v2_limits VALUES ('ébc'::text)$$);
SELECT * FROM zk_error($$UPDATE v2_limits SET v = v || 'xy'$$);
SELECT v, octet_length(v) FROM v2_limits ORDER BY v;
DROP TABLE v2_limits;

-- Type modifiers are checked and shown.
SELECT * FROM zk_error($$SELECT 'a'::varchar2(0)$$);
SELECT * FROM zk_error($$CREATE TABLE v2_bad (v varchar2(1, 2))$$);
SELECT format_type('varchar2'::regtype, 14) AS declared;

-- Casts with the server's string types, in both directions.
SELECT pg_typeof('a'::varchar2 || 'b'::text) AS with_text, 'x '::char(3)::varchar2 || '|' AS from_char,
       ('abc'::varchar(10)::varchar2(2))::varchar AS via_varchar;

-- Binary send and receive go through the same length check.
SELECT zarvik_internal.varchar2send('héllo') AS sent;
CREATE TABLE v2_copy (v varchar2(6));
INSERT INTO v2_copy VALUES ('héllo'), ('');
\set test_dir `printf %s "$ZARVIK_TEST_DIR"`
\set copy_file :test_dir '/varchar2.bin'
COPY v2_copy TO :'copy_file' (FORMAT binary);
COPY v2_copy FROM :'copy_file' (FORMAT binary);
SELECT v, count(*) FROM v2_copy GROUP BY v ORDER BY v;
CREATE TABLE v2_copy_short (v varchar2(5));
SELECT * FROM zk_error(format('COPY v2_copy_short FROM %L (FORMAT binary)', :'copy_file'));
DROP TABLE v2_copy, v2_copy_short;

-- Comparison, indexes, sorting, DISTINCT and hash joins.
CREATE TABLE v2_rows (k varchar2(10), n int);
INSERT INTO v2_rows SELECT 'k' || g, g FROM generate_series(1, 3000) g;
CREATE INDEX v2_rows_k ON v2_rows (k);
ANALYZE v2_rows;
EXPLAIN (COSTS OFF) SELECT n FROM v2_rows WHERE k = 'k42';
SELECT n FROM v2_rows WHERE k = 'k42';
EXPLAIN (COSTS OFF) SELECT k FROM v2_rows WHERE k BETWEEN 'k299' AND 'k2991' ORDER BY k;
SELECT k FROM v2_rows WHERE k BETWEEN 'k299' AND 'k2991' ORDER BY k;
-- A cast to an equal or larger length is dropped by the planner: the index still serves it.
EXPLAIN (COSTS OFF) SELECT n FROM v2_rows WHERE k::varchar2(20) = 'k42';
EXPLAIN (COSTS OFF) SELECT n FROM v2_rows WHERE k::varchar2(10) = 'k42';
-- A narrowing cast is a call of the coercion function, which the index cannot serve.
EXPLAIN (COSTS OFF) SELECT n FROM v2_rows WHERE k::varchar2(3) = 'k42';
SELECT k < 'k5' AS lt, k <= 'k42' AS le, k > 'k42' AS gt, k >= 'k42' AS ge, k <> 'k42' AS ne
FROM v2_rows WHERE n = 42;
SELECT k FROM v2_rows WHERE k LIKE 'k299_' ORDER BY k DESC LIMIT 3;
SET enable_sort = off;
EXPLAIN (COSTS OFF) SELECT DISTINCT substr(k, 1, 2)::varchar2 FROM v2_rows;
SELECT count(*) FROM (SELECT DISTINCT substr(k, 1, 2)::varchar2 FROM v2_rows) d;
RESET enable_sort;
SET enable_mergejoin = off;
SET enable_nestloop = off;
EXPLAIN (COSTS OFF) SELECT count(*) FROM v2_rows a JOIN v2_rows b ON a.k = b.k;
SELECT count(*) FROM v2_rows a JOIN v2_rows b ON a.k = b.k;
RESET enable_mergejoin;
RESET enable_nestloop;
DROP TABLE v2_rows;

-- Concatenation: a NULL operand gives NULL unless zarvik.varchar2_null_safe_concat is on;
-- then NULL counts as empty and an empty result is NULL.
CREATE TABLE v2_concat (a varchar2, b varchar2);
INSERT INTO v2_concat VALUES ('a', NULL), ('', ''), (NULL, NULL), ('', NULL), ('a', 'b');
SELECT a, b, a || b AS concat, (a || b) IS NULL AS is_null FROM v2_concat;
SET zarvik.varchar2_null_safe_concat = on;
SELECT a, b, a || b AS concat, (a || b) IS NULL AS is_null FROM v2_concat;
-- The result stays varchar2, so a chain keeps the rules.
SELECT NULL::varchar2 || NULL || 'c'::varchar2 AS chain, pg_typeof('a'::varchar2 || 'b'::varchar2);
RESET zarvik.varchar2_null_safe_concat;
SELECT NULL::varchar2 || NULL || 'c'::varchar2 AS chain;
DROP TABLE v2_concat;

-- Btree indexes deduplicate equal keys as text's do: an index over few distinct keys is exactly
-- as large as the same index on text, for varchar2 and nvarchar2 alike.
CREATE TABLE v2_dedup AS
SELECT k::text AS t, k::varchar2(20) AS v, k::nvarchar2(20) AS n
FROM (SELECT 'key ' || (g % 10) AS k FROM generate_series(1, 20000) g) s;
CREATE INDEX v2_dedup_t ON v2_dedup (t);
CREATE INDEX v2_dedup_v ON v2_dedup (v);
CREATE INDEX v2_dedup_n ON v2_dedup (n);
SELECT pg_relation_size('v2_dedup_v') = pg_relation_size('v2_dedup_t') AS varchar2_same,
       pg_relation_size('v2_dedup_n') = pg_relation_size('v2_dedup_t') AS nvarchar2_same;
DROP TABLE v2_dedup;
