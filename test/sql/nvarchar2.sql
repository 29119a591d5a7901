-- nvarchar2: length in characters, casts, comparison and indexing.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all
LOAD 'zarvik';
SET search_path = public, oracle, pg_catalog;

-- Input counts characters: 'ébc' is 3 characters in 4 bytes.
SELECT zarvik_internal.nvarchar2in('ébc', 0, 7) AS three_chars, zarvik_internal.nvarchar2in('日本語', 0, 7) AS wide,
       zarvik_internal.nvarchar2in('abcdef', 0, -1) AS no_limit;
SELECT * FROM zk_error($$SELECT zarvik_internal.nvarchar2in('ébcd', 0, 7)$$);
SELECT * FROM zk_error($$SELECT zarvik_internal.nvarchar2in('ab ', 0, 6)$$);

-- Explicit casts keep the first characters; assignment refuses a value with too many.
SELECT 'ébc'::nvarchar2(2) AS cut, '日本語'::nvarchar2(1) AS one, 'ébc'::nvarchar2(3) AS fits;
CREATE TABLE nv2_limits (n nvarchar2(3));
INSERT INTO nv2_limits VALUES ('abc'), ('ébc'), ('日本語');
SELECT * FROM zk_error($$INSERT INTO nv2_limits VALUES ('ébcd')$$);
SELECT * FROM zk_error($$INSERT INTO nv2_limits VALUES ('abcdef'::text)$$);
SELECT n, length(n), octet_length(n) FROM nv2_limits ORDER BY n;
DROP TABLE nv2_limits;
SELECT * FROM zk_error($$SELECT 'a'::nvarchar2(0)$$);
SELECT format_type('nvarchar2'::regtype, 14) AS declared;

-- Between the two Oracle types: assignment applies the target's own limit.
CREATE TABLE nv2_mixed (v varchar2(3), n nvarchar2(3));
INSERT INTO nv2_mixed (n) VALUES ('ébc');
SELECT * FROM zk_error($$INSERT INTO nv2_mixed (v) SELECT n FROM nv2_mixed$$);
INSERT INTO nv2_mixed (v) SELECT 'éa'::varchar2;
UPDATE nv2_mixed SET n = v WHERE v IS NOT NULL;
SELECT v, n, v = n AS same FROM nv2_mixed ORDER BY n;
DROP TABLE nv2_mixed;

-- Binary receive checks characters too.
CREATE TABLE nv2_copy (n nvarchar2(3));
INSERT INTO nv2_copy VALUES ('日本語');
\set test_dir `printf %s "$ZARVIK_TEST_DIR"`
\set copy_file :test_dir '/nvarchar2.bin'
COPY nv2_copy TO :'copy_file' (FORMAT binary);
COPY nv2_copy FROM :'copy_file' (FORMAT binary);
SELECT n, count(*) FROM nv2_copy GROUP BY n;
CREATE TABLE nv2_copy_short (n nvarchar2(2));
SELECT * FROM zk_error(format('COPY nv2_copy_short FROM %L (FORMAT binary)', :'copy_file'));
DROP TABLE nv2_copy, nv2_copy_short;

-- Index, sort, hash join, and the planner dropping a widening cast.
CREATE TABLE nv2_rows (k nvarchar2(10), n int);
INSERT INTO nv2_rows SELECT 'ключ' || g, g FROM generate_series(1, 3000) g;
CREATE INDEX nv2_rows_k ON nv2_rows (k);
ANALYZE nv2_rows;
EXPLAIN (COSTS OFF) SELECT n FROM nv2_rows WHERE k = 'ключ42';
SELECT n FROM nv2_rows WHERE k = 'ключ42';
EXPLAIN (COSTS OFF) SELECT n FROM nv2_rows WHERE k::nvarchar2(10) = 'ключ42';
SELECT k FROM nv2_rows WHERE k >= 'ключ2998' ORDER BY k LIMIT 3;
SET enable_mergejoin = off;
SET enable_nestloop = off;
EXPLAIN (COSTS OFF) SELECT count(*) FROM nv2_rows a JOIN nv2_rows b ON a.k = b.k;
SELECT count(*) FROM nv2_rows a JOIN nv2_rows b ON a.k = b.k;
RESET enable_mergejoin;
RESET enable_nestloop;
DROP TABLE nv2_rows;

-- Concatenation follows the same setting as varchar2.
SELECT ('a'::nvarchar2 || NULL) IS NULL AS off_null;
SET zarvik.varchar2_null_safe_concat = on;
SELECT 'a'::nvarchar2 || NULL AS on_keeps, (''::nvarchar2 || '') IS NULL AS empty_is_null;
RESET zarvik.varchar2_null_safe_concat;
