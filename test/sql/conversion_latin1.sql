-- Single-byte database: characters are bytes, and there are no full-width forms.
SELECT current_database() AS regression_db \gset
\set ECHO none
SET client_min_messages = warning;
DROP DATABASE IF EXISTS zk_values_latin1;
RESET client_min_messages;
\set ECHO all
CREATE DATABASE zk_values_latin1 ENCODING 'LATIN1' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0;
\c zk_values_latin1
SET client_encoding = 'UTF8';
CREATE EXTENSION zarvik;
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all

-- The full-width conversions return their argument as it came.
SELECT oracle.to_multi_byte('A1 é') AS multi, oracle.to_single_byte('A1 é') AS single;
-- Lengths and padding count bytes, which are characters here.
SELECT oracle.length('éü  '::char(4)) AS length,
       '|' || oracle.lpad('é', 3, 'ü') || '|' AS lpad, '|' || oracle.rpad('éüö', 2, '*') || '|' AS rpad;

-- varchar2 and nvarchar2 limits agree when every character is one byte.
SELECT 'éüö'::oracle.varchar2(3) AS v3, 'éüö'::oracle.nvarchar2(3) AS n3,
       'éüöä'::oracle.varchar2(2) AS v2, 'éüöä'::oracle.nvarchar2(2) AS n2;
CREATE TABLE latin1_limits (v oracle.varchar2(2), n oracle.nvarchar2(2));
INSERT INTO latin1_limits VALUES ('éü', 'éü');
SELECT * FROM zk_error($$INSERT INTO latin1_limits (v) VALUES ('éüö')$$);
SELECT * FROM zk_error($$INSERT INTO latin1_limits (n) VALUES ('éüö')$$);
SELECT * FROM latin1_limits;

\c :regression_db
DROP DATABASE zk_values_latin1;
