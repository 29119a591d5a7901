-- Oracle-style substr and instr, PLVstr and PLVchr in a UTF8 database: positions and lengths
-- count characters, not bytes.  plvstr_single_byte runs the same checks in a LATIN1 database.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all

-- substr: 0 is 1, negative starts count from the end, a negative length gives NULL.
SELECT start, len, oracle.substr('abcdef', start, len) AS substr3,
       quote_nullable(plvstr.substr('abcdef', start, len)) AS plvstr_substr3
FROM (VALUES (2, 0), (2, -1), (5, 10), (10, 2), (0, 3), (-3, 2), (-7, 2)) v(start, len);
SELECT start, oracle.substr('abcdef', start), plvstr.substr('abcdef', start)
FROM unnest(ARRAY[0, 1, -2, -6, -7, 7]) start;
-- Characters of one, two, three and four bytes.
SELECT start, string_agg(coalesce(oracle.substr('aé€𝄞xñ', start, len), '-'), ' ' ORDER BY len)
FROM generate_series(-7, 7) start, generate_series(-1, 3) len GROUP BY start ORDER BY start;
SELECT count(*) AS mismatches
FROM unnest(ARRAY['aé€𝄞xñ', 'ññ', 'abc', '']) s, generate_series(-8, 8) p, generate_series(-1, 7) l
WHERE oracle.substr(s, p, l) IS DISTINCT FROM pg_temp.ref_substr(s, p, l)
   OR oracle.substr(s, p) IS DISTINCT FROM pg_temp.ref_substr(s, p, 100);

-- instr: forward from start > 0, backward from start <= 0; overlapping matches count.
SELECT h, nd, st, n, oracle.instr(h, nd, st, n)
FROM (VALUES ('abcabc', 'bc', 1, 1), ('abcabc', 'bc', 1, 2), ('abcabc', 'bc', 3, 1),
             ('abcabc', 'bc', -1, 1), ('abcabc', 'bc', -1, 2), ('abcabc', 'bc', 0, 1),
             ('aaa', 'aa', 1, 2), ('ab', 'abc', 1, 1), ('ab', 'abc', 0, 1),
             ('abc', '', 2, 3), ('abc', '', 2, 4), ('abc', '', 0, 1), ('abc', '', -2, 1))
     v(h, nd, st, n);
SELECT oracle.instr('abcabc', 'bc') AS two_args, oracle.instr('abcabc', 'bc', 3) AS three_args,
       plvstr.instr('abcabc', 'c', -1, 2) AS plvstr_instr;
SELECT n, string_agg(oracle.instr('ñaña€ña', 'ña', st, n)::text, ' ' ORDER BY st) AS "start -8..8"
FROM generate_series(-8, 8) st, generate_series(1, 3) n GROUP BY n ORDER BY n;
SELECT count(*) AS mismatches
FROM unnest(ARRAY['ñaña€ña', 'aaaa', '€€a€', 'x𝄞€𝄞', '']) h,
     unnest(ARRAY['ña', 'a', '€', '𝄞', '', 'xyz', 'aa', '€a']) nd,
     generate_series(-9, 9) st, generate_series(1, 3) n
WHERE oracle.instr(h, nd, st, n) <> pg_temp.ref_instr(h, nd, st, n);
-- The needle is compared in bytes from character starts only: 'é' (c3 a9) never matches the
-- tail byte of another character, and a needle that would run past the end never matches.
SELECT oracle.instr(convert_from('\xc3a9c3a9'::bytea, 'UTF8'), convert_from('\xa9'::bytea, 'LATIN1'));
SELECT oracle.instr('a€', '€€', 1, 1), oracle.instr('a€', '€€', 0, 1);
SELECT * FROM zk_error($$SELECT oracle.instr('', 'a', 1, 0)$$);
SELECT * FROM zk_error($$SELECT oracle.instr('abc', 'a', 1, -1)$$);

-- Repetitive haystacks and needles, where a comparison at every candidate would cost length
-- times length: single late matches, a needle that differs only in its first byte, and runs
-- of overlapping occurrences, forward, backward and n-th, in one- and two-byte characters.
-- Checked against every occurrence found with substr.
CREATE FUNCTION pg_temp.occurrences(h text, nd text) RETURNS int[] LANGUAGE sql AS $$
    SELECT coalesce(array_agg(i ORDER BY i), '{}') FROM generate_series(1, length(h) - length(nd) + 1) i
    WHERE substr(h, i, length(nd)) = nd $$;
CREATE FUNCTION pg_temp.nth_occurrence(occ int[], h text, nd text, st int, n int) RETURNS int
LANGUAGE sql AS $$
    SELECT coalesce(CASE WHEN st > 0
        THEN (SELECT o FROM unnest(occ) o WHERE o >= st ORDER BY o OFFSET n - 1 LIMIT 1)
        ELSE (SELECT o FROM unnest(occ) o WHERE o <= least(length(h) + st, length(h) - length(nd)) + 1
              ORDER BY o DESC OFFSET n - 1 LIMIT 1) END, 0) $$;
WITH c(label, h, nd) AS (VALUES
        ('late match', repeat('a', 5000) || 'b', repeat('a', 200) || 'b'),
        ('first byte differs', repeat('a', 2500) || 'b' || repeat('a', 2500), 'b' || repeat('a', 200)),
        ('overlapping', repeat('ab', 2500), repeat('ab', 100) || 'a'),
        ('two-byte late match', repeat('éa', 800) || 'ë', repeat('éa', 50) || 'ë'),
        ('two-byte first differs', repeat('é', 800) || 'ë' || repeat('é', 800), 'ë' || repeat('é', 100)),
        ('two-byte overlapping', repeat('éa', 800), repeat('éa', 50) || 'é')),
     o AS (SELECT label, h, nd, pg_temp.occurrences(h, nd) AS occ FROM c)
SELECT label, cardinality(occ) AS occurrences,
       count(*) FILTER (WHERE oracle.instr(h, nd, st, n) <> pg_temp.nth_occurrence(occ, h, nd, st, n))
           AS mismatches
FROM o, unnest(ARRAY[1, 2, 1000, 0, -1, -1000]) st,
     unnest(ARRAY[1, 2, 50, greatest(cardinality(occ), 1), cardinality(occ) + 1]) n
GROUP BY label, occ ORDER BY label;

-- A value of more than 256 MB in two-byte characters: reversing part of it and searching it
-- backward need no table of its characters' offsets (which would exceed the largest allocation).
WITH v AS MATERIALIZED (SELECT repeat('é', 134300000) || 'xy' AS s)
SELECT plvstr.rvrs(s, -1, -3) AS tail_reversed, oracle.instr(s, 'é', -1) AS last_e,
       oracle.instr(s, 'éx', 0, 1) AS backward_from_end FROM v;

-- Long values are compressed or stored out of line; negative starts and backward searches read
-- them whole.
CREATE TABLE plvstr_long (s text);
ALTER TABLE plvstr_long ALTER s SET STORAGE EXTERNAL;
INSERT INTO plvstr_long VALUES (repeat('ñ€a', 10000) || 'end'), (repeat('ñ€a', 10000) || 'end');
ALTER TABLE plvstr_long ALTER s SET STORAGE MAIN;
INSERT INTO plvstr_long VALUES (repeat('ñ€a', 10000) || 'end');
SELECT oracle.substr(s, -5), oracle.substr(s, 29999, 4), oracle.instr(s, 'aend', 0),
       oracle.instr(s, '€', -4, 2), oracle.instr(s, 'ñ€', 2), plvstr.rvrs(s, -1, -5),
       plvchr.last(s), plvstr.right(s, 4), plvstr.betwn(s, 30001, 30003)
FROM plvstr_long;
DROP TABLE plvstr_long;

-- normalize: white space collapses, control bytes vanish, other characters stay.
SELECT label, quote_literal(plvstr.normalize(s)) AS normalized
FROM (VALUES ('white space runs', E' \t x  \n\n y\r\n\tz \r'), ('control byte', E'a\x01b'),
             ('control byte in a run', E'  \x02 a'), ('multibyte', ' ü  ñ €'),
             ('DEL and punctuation', E'\x7f!'), ('empty', '')) v(label, s);

-- is_prefix on text (case-insensitive through lower) and on numbers.
SELECT s, p, cs, plvstr.is_prefix(s, p, cs)
FROM (VALUES ('abcdef', 'ABC', false), ('abcdef', 'ABC', true), ('abcdef', 'abc', true),
             ('ab', 'abc', true), ('abc', '', true), ('ÑUÑO', 'Ñu', false), ('ñuño', 'ñu', true))
     v(s, p, cs);
SELECT plvstr.is_prefix('abcdef', 'ab') AS default_case_sensitive;
SELECT n, p, plvstr.is_prefix(n, p) AS int4, plvstr.is_prefix(n::int8, p::int8) AS int8
FROM (VALUES (1234, 12), (1234, 13), (1234, 1234), (5, 0), (0, 0), (-123, -12), (-123, -13),
             (12, 123), (5, -1), (0, -7), (2147483647, 21)) v(n, p);
SELECT plvstr.is_prefix(9223372036854775807, 922337203685);

-- rvrs: a negative start is the right-hand bound; whole characters are reversed.
SELECT st, en, plvstr.rvrs('abcdef', st, en)
FROM (VALUES (NULL, NULL), (2, 4), (-1, NULL), (-2, NULL), (-2, -4), (2, 10), (-2, -10),
             (0, 2), (7, 9)) v(st, en);
SELECT plvstr.rvrs('aé€𝄞'), plvstr.rvrs('aé€𝄞', 2, 3), plvstr.rvrs('aé€𝄞', -1, -2),
       plvstr.rvrs(NULL), plvstr.rvrs('', 0, 0);
-- Of an empty string the default end (0) lies below the default start (1).
SELECT stmt, e.*
FROM unnest(ARRAY[$$SELECT plvstr.rvrs('abcdef', 4, 2)$$, $$SELECT plvstr.rvrs('abcdef', -4, -2)$$,
                  $$SELECT plvstr.rvrs('')$$, $$SELECT plvstr.rvrs('', -1)$$,
                  $$SELECT plvstr.rvrs('', 1, 0)$$]) stmt,
     zk_error(stmt) e;

-- lpart and rpart: the parts before and after the nth divider.  rpart starts one character
-- after the divider's first character, so the rest of a longer divider stays at its front.
SELECT s, d, st, n, af, quote_nullable(plvstr.lpart(s, d, st, n, af)) AS lpart,
       quote_nullable(plvstr.rpart(s, d, st, n, af)) AS rpart
FROM (VALUES ('a.b.c', '.', 1, 2, false), ('a.b.c', '.', 1, 1, false), ('a.b.c', '.', -1, 1, false),
             ('a.b.c', '#', 1, 1, false), ('a.b.c', '#', 1, 1, true), ('.ab', '.', 1, 1, false),
             ('a::b', '::', 1, 1, false), ('a::b::c', '::', 1, 2, false), ('ñ€ñ€', '€', 1, 2, false),
             ('ñ€€ñ', '€€', 1, 1, false)) v(s, d, st, n, af);
SELECT plvstr.lpart('a.b.c', '.') AS lpart_defaults, plvstr.rpart('a.b.c', '.') AS rpart_defaults;
SELECT * FROM zk_error($$SELECT plvstr.lpart('a.b', '.', 1, 0)$$);

-- lstrip and rstrip remove up to num copies of a prefix or suffix.
SELECT plvstr.lstrip('xxxabc', 'x', 2), plvstr.lstrip('xxxabc', 'x'), plvstr.lstrip('ababa', 'ab', 9),
       plvstr.lstrip('abc', '', 3), plvstr.lstrip('xabc', 'x', 0), plvstr.rstrip('abcyy', 'y', 5),
       plvstr.rstrip('a€€', '€', 1), plvstr.rstrip('y', 'yy', 1);

-- left and right: negative counts leave out characters from the other end.  right takes substr
-- from -n: a count of 0 (or one that reaches 0) is the whole string, one beyond it is empty.
SELECT n, plvstr.left('abcdef', n) AS "left", plvstr.right('abcdef', n) AS "right",
       plvstr.left('aé€𝄞', n) AS left_mb, plvstr.right('aé€𝄞', n) AS right_mb
FROM unnest(ARRAY[2, -2, 0, 10, -10, 6, -6]) n;

-- swap replaces oldlen characters (default: the replacement's length) at start.
SELECT st, ol, quote_nullable(plvstr.swap('abcdef', 'XY', st, ol)) AS swapped
FROM (VALUES (3, NULL), (3, 1), (1, NULL), (7, NULL), (-1, NULL), (0, NULL), (-6, NULL), (-8, NULL),
             (3, 0), (3, -1), (2, 2147483647), (NULL, NULL)) v(st, ol);
SELECT plvstr.swap('aé€𝄞b', '∑', 2), plvstr.swap('abc', 'X'), plvstr.swap(NULL, 'X'),
       plvstr.swap('abc', NULL);

-- betwn by positions.
SELECT st, en, inc, plvstr.betwn('abcdef', st, en, inc)
FROM (VALUES (2, 4, true), (2, 4, false), (-4, -2, true), (-4, -2, false), (3, 3, false),
             (0, 2, true), (5, 10, true), (-10, -2, true), (-10, -8, true), (1, 2147483647, true))
     v(st, en, inc);
SELECT plvstr.betwn('aé€𝄞b', 2, 4), plvstr.betwn('aé€𝄞b', -4, -2, false);
SELECT * FROM zk_error($$SELECT plvstr.betwn('abcdef', 2, -2)$$);
SELECT * FROM zk_error($$SELECT plvstr.betwn('abcdef', -2, 2)$$);
SELECT * FROM zk_error($$SELECT plvstr.betwn('abcdef', 4, 2)$$);

-- betwn by markers.
SELECT s, st, en, sn, en_n, inc, ge, quote_nullable(plvstr.betwn(s, st, en, sn, en_n, inc, ge))
FROM (VALUES ('ab[cd]ef', '[', ']', 1, 1, false, false), ('ab[cd]ef', '[', ']', 1, 1, true, false),
             ('ab[cd]ef', '[', '#', 1, 1, false, false), ('ab[cd]ef', '[', '#', 1, 1, false, true),
             ('ab[cd]ef', '[', '#', 1, 1, true, true), ('[ab', '[', '###', 1, 1, true, false),
             ('ab[cd]ef', '#', ']', 1, 1, true, true), ('x|a|b|c', '|', NULL, 2, 1, false, false),
             ('ab]cd]e', '', ']', 0, 2, false, false), ('ab]cd]e', '', ']', 0, 1, true, false),
             ('«ñ€»', '«', '»', 1, 1, false, false))
     v(s, st, en, sn, en_n, inc, ge);
SELECT plvstr.betwn('a<b>c', '<', '>') AS defaults, plvstr.betwn(NULL, '<', '>'),
       plvstr.betwn('a<b>c', '<', '>', NULL::int4);
SELECT * FROM zk_error($$SELECT plvstr.betwn('a<b>c', '<', '>', -1)$$);
SELECT * FROM zk_error($$SELECT plvstr.betwn('a<b>c', '<', '>', 1, 0)$$);

-- PLVchr.
SELECT n, plvchr.nth('aé€', n) FROM unnest(ARRAY[0, 1, 2, 3, 4, -1, -3, -4]) n;
SELECT plvchr.first('€ab'), plvchr.first(''), plvchr.last('ab€'), plvchr.last('');
SELECT c, k, plvchr.is_kind(c, k)
FROM (VALUES (32, 1), (288, 1), (33, 1), (48, 2), (57, 2), (58, 2), (39, 3), (34, 3), (47, 4),
             (64, 4), (91, 4), (126, 4), (65, 4), (90, 5), (122, 5), (123, 5)) v(c, k);
SELECT c, k, plvchr.is_kind(c, k)
FROM (VALUES (' ', 1), ('.', 4), ('7x', 2), ('''', 3), ('a', 5), ('ñ', 5), ('ñ', 1), ('ñ', 4),
             ('ñ', 9), ('€', 5)) v(c, k);
SELECT plvchr.is_blank(' '), plvchr.is_digit(55), plvchr.is_quote(''''), plvchr.is_other('-'),
       plvchr.is_letter('Q'), plvchr.is_letter(48), plvchr.is_digit('ñ');
SELECT * FROM zk_error($$SELECT plvchr.is_kind(65, 6)$$);
SELECT * FROM zk_error($$SELECT plvchr.is_kind(65, 0)$$);
SELECT * FROM zk_error($$SELECT plvchr.is_kind('a', 6)$$);
SELECT * FROM zk_error($$SELECT plvchr.is_kind('', 1)$$);
SELECT b, plvchr.char_name(chr(b) || 'x') FROM unnest(ARRAY[1, 7, 9, 10, 13, 27, 31, 32, 33]) b;
SELECT plvchr.char_name('xyz'), plvchr.char_name('€x');
SELECT * FROM zk_error($$SELECT plvchr.char_name('')$$);
