-- Oracle's regular expression functions.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all
SET search_path = public, oracle, pg_catalog;

-- Oracle's documented examples.
SELECT regexp_replace('500   Oracle     Parkway,    Redwood  Shores, CA', '( ){2,}', ' ') AS spaces,
       regexp_replace('415.555.1212', '([[:digit:]]{3})\.([[:digit:]]{3})\.([[:digit:]]{4})',
                      '(\1) \2-\3') AS phone,
       regexp_substr('500 Oracle Parkway, Redwood Shores, CA', ',[^,]+,') AS middle,
       regexp_substr('http://www.example.com/products', 'http://([[:alnum:]]+\.?){3,4}/?') AS url,
       regexp_instr('500 Oracle Parkway, Redwood Shores, CA', '[^ ]+', 1, 6) AS sixth_word,
       regexp_instr('500 Oracle Parkway, Redwood Shores, CA', '[s|r|p][[:alpha:]]{6}', 3, 2, 1, 'i') AS after,
       regexp_count('123123123123123', '123', 3, 'i') AS count_from_3,
       regexp_instr('1234567890', '(123)(4(56)(78))', 1, 1, 0, 'i', 4) AS subexpr4,
       regexp_substr('1234567890', '(123)(4(56)(78))', 1, 1, 'i', 4) AS substr4;

-- REGEXP_REPLACE replaces every match by default, or the n-th; a NULL replacement removes
-- what matched; a NULL pattern leaves the text alone; positions count characters.
SELECT args, r FROM (VALUES
    ('all', regexp_replace('aaa', 'a', 'b')),
    ('second', regexp_replace('abcabcabc', 'b', 'X', 1, 2)),
    ('from 5', regexp_replace('abcabcabc', 'b', 'X', 5)),
    ('from 5, first', regexp_replace('abcabcabc', 'b', 'X', 5, 1)),
    ('none left', regexp_replace('abcabc', 'b', 'X', 1, 3)),
    ('position past end', regexp_replace('abc', 'b', 'X', 10)),
    ('remove', regexp_replace('a1b2c3', '[0-9]')),
    ('null pattern', regexp_replace('abc', NULL, 'X')),
    ('empty matches', regexp_replace('abc', 'x*', '-')),
    ('backslashes', regexp_replace('a.b', '(\.)', '[\\\1\9\x]')),
    ('multibyte', regexp_replace('äöü äöü', 'ö', 'oe', 4)),
    ('case', regexp_replace('Abc abc', 'a', 'X', 1, 0, 'i'))) v(args, r);

-- The match parameter: . stops at a newline unless 'n'; ^ and $ anchor at lines with 'm'; the
-- last of 'i' and 'c' wins; 'x' ignores blanks in the pattern.
SELECT param, regexp_count(E'ab\nAB\nab', pattern, 1, param) FROM (VALUES
    ('b.a', NULL), ('b.a', 'n'), ('^ab$', NULL), ('^ab$', 'm'), ('^ab$', 'mi'), ('^ab$', 'mic'),
    ('a b', 'x'), ('a b', NULL), ('.', NULL), ('.', 'n')) v(pattern, param);
SELECT regexp_like('Anderson', '^an', 'i') AS i, regexp_like('Anderson', '^an') AS c,
       regexp_like(E'x\ny', 'x$', 'm') AS m, regexp_like(E'x\ny', 'x.y') AS dot,
       regexp_like(E'x\ny', 'x.y', 'n') AS dot_n;

-- Occurrences do not overlap; an empty match moves the search on by one character.
SELECT regexp_count('aaaa', 'aa') AS pairs, regexp_count('abc', '') AS empties,
       regexp_count('', 'x*') AS empty_text, regexp_instr('aaaa', 'aa', 1, 2) AS second_pair,
       regexp_instr('abc', 'c', 1, 1, 1) AS after_end, regexp_substr('abc', 'x*') AS empty_match,
       regexp_substr('abc', 'z') IS NULL AS no_match, regexp_instr('äbcä', 'ä', 2) AS mb_pos,
       regexp_substr('äbcä', '.', 4) AS mb_char, regexp_substr('ab', '(a)|(b)', 1, 2, NULL, 1) IS NULL AS no_part;

-- NULL arguments give NULL, except a NULL match parameter (the defaults).
SELECT regexp_like(NULL, 'a') IS NULL AS l1, regexp_like('a', NULL) IS NULL AS l2,
       regexp_like('a', 'a', NULL) AS l3, regexp_count('a', 'a', NULL) IS NULL AS c1,
       regexp_instr('a', 'a', 1, NULL) IS NULL AS i1, regexp_instr('a', 'a', 1, 1, 0, NULL, NULL) IS NULL AS i2,
       regexp_substr(NULL, 'a') IS NULL AS s1, regexp_replace(NULL, 'a', 'b') IS NULL AS r1,
       regexp_replace('a', 'a', 'b', 1, NULL) IS NULL AS r2;

-- Bad arguments.
SELECT sql, (zk_error(sql)).* FROM (VALUES
    ($$SELECT oracle.regexp_count('a', 'a', 0)$$),
    ($$SELECT oracle.regexp_instr('a', 'a', 1, 0)$$),
    ($$SELECT oracle.regexp_instr('a', 'a', 1, 1, 2)$$),
    ($$SELECT oracle.regexp_instr('a', 'a', 1, 1, 0, 'i', -1)$$),
    ($$SELECT oracle.regexp_substr('a', 'a', -1)$$),
    ($$SELECT oracle.regexp_replace('a', 'a', 'b', 1, -1)$$),
    ($$SELECT oracle.regexp_like('a', 'a', 'g')$$),
    ($$SELECT oracle.regexp_like('a', 'a', 'ié')$$),
    ($$SELECT oracle.regexp_like('a', '(')$$)) v(sql);

-- With oracle before pg_catalog, calls that fit both resolve to these functions; the server's
-- own stay reachable by name (and its flags form still resolves to it).
SELECT regexp_replace('aaa', 'a', 'b') AS oracle_all,
       pg_catalog.regexp_replace('aaa', 'a', 'b') AS server_first,
       regexp_replace('aaa', 'a', 'b', 'g') AS server_flags;
SELECT oracle.bin_to_num(1, 0, 1, 0) AS ten, oracle.bin_to_num(0) AS zero,
       oracle.bin_to_num(VARIADIC '{}') AS none,
       oracle.bin_to_num(VARIADIC array_fill(1, ARRAY[64])) = 2::numeric ^ 64 - 1 AS bits64,
       oracle.bin_to_num(VARIADIC array_fill(1, ARRAY[200])) = 2::numeric ^ 200 - 1 AS bits200,
       oracle.bin_to_num(VARIADIC array_fill(0, ARRAY[100000]) || 1) AS long_zeros,
       oracle.bin_to_num(VARIADIC NULL::int[]) IS NULL AS null_array;
SELECT sql, (zk_error(sql)).* FROM (VALUES
    ($$SELECT oracle.bin_to_num(1, 2)$$),
    ($$SELECT oracle.bin_to_num(1, NULL, 0)$$),
    ($$SELECT oracle.bin_to_num(VARIADIC array_fill(1, ARRAY[419]))$$),
    ($$SELECT oracle.bin_to_num(VARIADIC array_fill(1, ARRAY[420]))$$)) v(sql);
