-- The string functions in a single-byte (LATIN1) database, where every byte is one character
-- and the functions work on bytes.  Letters beyond ASCII are one byte each here.
\set regression_db :DBNAME
\set ECHO none
SET client_min_messages = warning;
DROP DATABASE IF EXISTS zarvik_plvstr_latin1;
RESET client_min_messages;
\set ECHO all
CREATE DATABASE zarvik_plvstr_latin1 ENCODING 'LATIN1' LC_COLLATE 'C' LC_CTYPE 'C'
    TEMPLATE template0;
\c zarvik_plvstr_latin1
SET client_encoding = 'UTF8';
CREATE EXTENSION zarvik;
SELECT getdatabaseencoding();
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all

-- substr and instr count bytes, which are the characters here.
SELECT start, string_agg(coalesce(oracle.substr('aéñÿxç', start, len), '-'), ' ' ORDER BY len)
FROM generate_series(-7, 7) start, generate_series(-1, 3) len GROUP BY start ORDER BY start;
SELECT count(*) AS mismatches
FROM unnest(ARRAY['aéñÿxç', 'ññ', 'abc', '']) s, generate_series(-8, 8) p, generate_series(-1, 7) l
WHERE oracle.substr(s, p, l) IS DISTINCT FROM pg_temp.ref_substr(s, p, l)
   OR oracle.substr(s, p) IS DISTINCT FROM pg_temp.ref_substr(s, p, 100);
SELECT n, string_agg(oracle.instr('ñaña¤ña', 'ña', st, n)::text, ' ' ORDER BY st) AS "start -8..8"
FROM generate_series(-8, 8) st, generate_series(1, 3) n GROUP BY n ORDER BY n;
SELECT count(*) AS mismatches
FROM unnest(ARRAY['ñaña¤ña', 'aaaa', '¤¤a¤', '']) h,
     unnest(ARRAY['ña', 'a', '¤', '', 'xyz', 'aa', '¤a']) nd,
     generate_series(-9, 9) st, generate_series(1, 3) n
WHERE oracle.instr(h, nd, st, n) <> pg_temp.ref_instr(h, nd, st, n);
SELECT oracle.instr('abcabc', 'bc', -1, 2), oracle.instr('aaa', 'aa', 1, 2), oracle.instr('abc', '', 2, 3),
       oracle.instr('abc', '', 0, 1), oracle.instr('ab', 'abc', 0, 1);
SELECT * FROM zk_error($$SELECT oracle.instr('', 'a', 1, 0)$$);

-- normalize keeps the printable ASCII bytes and drops every byte 0x80-0xFF, Latin-1 letters and
-- the no-break space included.
SELECT label, replace(quote_literal(plvstr.normalize(s)), chr(160), '<nbsp>') AS normalized
FROM (VALUES ('white space runs', E' \t x  \n\n y\r\n\tz \r'), ('control byte', E'a\x01b'),
             ('Latin-1 letters', '  café   ñu '), ('no-break space', 'a' || chr(160) || 'b'),
             ('DEL and 0xFF', E'\x7f' || chr(255) || '!'))
     v(label, s);

-- Case-insensitive is_prefix folds ASCII letters byte by byte.
SELECT s, p, plvstr.is_prefix(s, p, false) AS ci, plvstr.is_prefix(s, p) AS cs
FROM (VALUES ('abcdef', 'ABC'), ('aBc', 'AbC'), ('ñandú', 'ña'), ('ÑANDÚ', 'ña'), ('ab', 'abc')) v(s, p);

-- Functions that count characters.
SELECT plvstr.rvrs('aéñÿ'), plvstr.rvrs('aéñÿ', -1, -2), plvstr.left('aéñÿ', -1),
       plvstr.right('aéñÿ', 3), plvstr.swap('aéñÿ', 'ç', 2), plvstr.betwn('aéñÿ', 2, 3),
       plvstr.betwn('«ñé»', '«', '»', 1, 1, false), plvstr.lpart('ñ¤é¤', '¤', 1, 2),
       plvstr.rpart('ñ¤é¤x', '¤', -1), plvchr.nth('aéñ', -2), plvchr.last('aéñ'),
       plvchr.first('ñé');

-- PLVchr tests the first byte: a Latin-1 letter is no ASCII letter, and kinds are checked.
SELECT c, k, plvchr.is_kind(c, k) FROM (VALUES ('ñ', 5), ('ñ', 1), ('a', 5), (' ', 1)) v(c, k);
SELECT * FROM zk_error($$SELECT plvchr.is_kind('ñ', 9)$$);
SELECT * FROM zk_error($$SELECT plvchr.is_kind('', 1)$$);
SELECT plvchr.char_name('ñx'), plvchr.char_name(E'\tx'), plvchr.char_name(chr(255));

-- PLVsubst walks the template byte by byte.
SELECT plvsubst.string('ñ%sñ¤%s¤', ARRAY['á', 'b']) AS values,
       plvsubst.string('¤¤¤ñ', ARRAY['1', '2'], '¤¤') AS two_byte_keyword;

\c :regression_db
DROP DATABASE zarvik_plvstr_latin1;
