-- lengthb, instrb and substrb count bytes; NUMBER positions and lengths of substr, instr,
-- lpad, rpad, substrb and instrb count by their integer part.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
SELECT current_database() AS regression_db \gset
SET client_min_messages = warning;
DROP DATABASE IF EXISTS zarvik_bytes_eucjp;
RESET client_min_messages;
\set ECHO all
SET search_path = public, oracle, pg_catalog;

-- 'aé€𝄞b': a (1 byte), é (2), € (3), 𝄞 (4), b (1): 11 bytes.
SELECT lengthb('aé€𝄞b') AS bytes, lengthb('') AS empty, lengthb(repeat('é', 5000)) AS long;

-- substrb: whole characters are copied, each byte of a character the range cuts at either end
-- becomes a space, so the result is exactly the bytes asked for and valid text.
SELECT start, len, '[' || substrb('aé€𝄞b', start, len) || ']' AS part,
       lengthb(substrb('aé€𝄞b', start, len)) AS bytes
FROM (VALUES (1, 11), (1, 3), (2, 2), (3, 1), (3, 4), (4, 3), (5, 3), (5, 5), (6, 5), (7, 3),
             (8, 4), (2, 100), (11, 1), (12, 1), (0, 2), (-1, 1), (-5, 4), (-6, 2), (-11, 2),
             (-12, 2), (1, 0), (1, -1)) v(start, len);
SELECT start, '[' || substrb('aé€𝄞b', start) || ']' AS rest
FROM (VALUES (1), (3), (7), (-2), (-5), (-100)) v(start);
-- Every range of the string gives exactly the bytes asked for, each one the original byte at
-- its place or a space.
SELECT count(*) AS ranges,
       count(*) FILTER (WHERE lengthb(p) <> least(l, 12 - s)) AS wrong_length,
       count(*) FILTER (WHERE EXISTS (
           SELECT FROM generate_series(0, lengthb(p) - 1) k
           WHERE get_byte(convert_to(p, 'UTF8'), k)
                 NOT IN (32, get_byte(convert_to('aé€𝄞b', 'UTF8'), s - 1 + k)))) AS moved_bytes
FROM generate_series(1, 11) s, generate_series(1, 12) l, LATERAL (SELECT substrb('aé€𝄞b', s, l) AS p) x;

-- instrb: byte positions; searching as instr does (start <= 0 searches backward).
SELECT patt, start, nth, instrb('aé€𝄞bé€', patt, start, nth) AS pos
FROM (VALUES ('é', 1, 1), ('é', 1, 2), ('€', 1, 1), ('€', 5, 1), ('€', 1, 2), ('b', 1, 1),
             ('é', -1, 1), ('é', 0, 2), ('𝄞', 1, 1), ('x', 1, 1), ('', 3, 1)) v(patt, start, nth);
SELECT instrb('abcabc', 'c') AS two_args, instrb('abcabc', 'c', 4) AS three_args;
SELECT * FROM zk_error($$SELECT oracle.instrb('abc', 'b', 1, 0)$$);

-- NUMBER positions and lengths: the integer part, towards zero; NaN is refused.
SELECT substr('abcdef', 2.7) AS substr2, substr('abcdef', 2.7, 2.9) AS substr3,
       substr('abcdef', -2.5) AS negative, substr('abcdef', 1, 1e12) AS huge_len,
       substr('abcdef', -1e12) AS huge_start, instr('abcabc', 'c', 1.9, 2.99) AS instr4,
       instr('abcabc', 'c', -1.5) AS backward, lpad('x', 3.9) AS lpad2, rpad('x', 3.9, '*') AS rpad3,
       substrb('aé€', 2.9, 2.1) AS substrb3, instrb('aé€', '€', 1.5) AS instrb3,
       substr('abcdef', 2.7::float8) AS float_pos, lpad('x', 2::int2, '*') AS smallint_len;
SELECT * FROM zk_error($$SELECT oracle.substr('abc', 'NaN'::numeric)$$);
SELECT * FROM zk_error($$SELECT oracle.lpad('abc', 'NaN'::float8)$$);

-- In a multibyte encoding whose bytes do not mark character starts (EUC_JP), characters are
-- walked to find the cuts.
CREATE DATABASE zarvik_bytes_eucjp ENCODING 'EUC_JP' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0;
\c zarvik_bytes_eucjp
SET client_encoding = 'UTF8';
SET client_min_messages = warning;
CREATE EXTENSION zarvik;
-- 'a日本b': a (1), 日 (2), 本 (2), b (1) in EUC_JP.
SELECT oracle.lengthb('a日本b') AS bytes, '[' || oracle.substrb('a日本b', 3, 2) || ']' AS cut_both,
       '[' || oracle.substrb('a日本b', 2, 4) || ']' AS whole, '[' || oracle.substrb('a日本b', 3) || ']' AS cut_start,
       oracle.instrb('a日本b', '本') AS pos;
\c :regression_db
DROP DATABASE zarvik_bytes_eucjp;
