-- PLVlex: the SQL scanner's tokens, the listing's filters, its errors.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all

-- Key word codes are the server grammar's token numbers.  The key word list comes from the
-- installed kwlist.h; the grammar's own header (gram.h) is installed only up to 15, so the
-- listings name a code by the key word that produced it, and the numbers are compared with
-- gram.h where it is there.
CREATE TABLE lex_headers AS
    SELECT pg_read_file(setting || '/parser/kwlist.h') AS kwlist,
           pg_read_file(setting || '/parser/gram.h', 0, 100000000, true) AS gram
    FROM pg_config WHERE name = 'INCLUDEDIR-SERVER';
CREATE TABLE lex_keywords AS
    SELECT m[1] AS word, m[2] AS name
    FROM lex_headers, regexp_matches(kwlist, '^PG_KEYWORD\("([a-z_]+)", ([A-Za-z_0-9]+),', 'gn') AS m;
CREATE TABLE lex_gram_tokens AS
    SELECT m[1] AS name, m[2]::int AS number
    FROM lex_headers, regexp_matches(coalesce(gram, ''), '^\s*([A-Za-z_][A-Za-z_0-9]*) = ([0-9]+)', 'gn') AS m;
-- Every key word of the list alone, in any case.
CREATE TABLE lex_scanned AS
    SELECT kw.word, kw.name, t.*
    FROM lex_keywords kw,
         LATERAL plvlex.tokens(CASE WHEN length(kw.word) % 2 = 0 THEN upper(kw.word) ELSE kw.word END,
                               false, false) t;

CREATE FUNCTION lex(src text, skip_spaces bool DEFAULT true, qualified_names bool DEFAULT false)
RETURNS TABLE (start_pos int4, token text, keycode text, class text, separator text, mod text)
LANGUAGE sql AS $$
    SELECT t.start_pos, t.token,
           CASE WHEN t.class = 'KEYWORD'
                THEN (SELECT s.name FROM lex_scanned s WHERE s.keycode = t.keycode)
                ELSE t.keycode::text END,
           t.class, t.separator, t.mod
    FROM plvlex.tokens(src, skip_spaces, qualified_names) t
$$;

-- Every key word of the server's list is one KEYWORD token with its own code: distinct codes
-- that fill one range, and the grammar's numbers wherever gram.h gives them.
SELECT (SELECT count(*) FROM lex_keywords) = (SELECT count(*) FROM pg_get_keywords()) AS all_listed,
       (SELECT count(*) FROM lex_keywords WHERE word NOT IN (SELECT word FROM pg_get_keywords())) AS unknown_to_server,
       count(*) = (SELECT count(*) FROM lex_keywords) AS one_token_each,
       count(*) FILTER (WHERE class <> 'KEYWORD' OR token <> word OR start_pos <> 0) AS not_recognised,
       count(DISTINCT keycode) = count(*) AS distinct_codes,
       max(keycode) - min(keycode) + 1 = count(*) AS one_range,
       count(*) FILTER (WHERE keycode <> (SELECT g.number FROM lex_gram_tokens g WHERE g.name = s.name)) AS not_grammar_numbers
FROM lex_scanned s;

-- The worked listing: qualified names joined, then not, then without white space.
SELECT * FROM lex('select * from a.b', false, true);
SELECT * FROM lex('select * from a.b', false, false);
SELECT * FROM lex('select * from a.b', true, false);
-- Which columns are NULL rather than empty: keycode, separator and mod when the token has none.
SELECT start_pos, token, keycode IS NULL AS no_keycode, separator IS NULL AS no_separator,
       mod IS NULL AS no_mod
FROM plvlex.tokens('select a.b $$$$', false, true);

-- Joining: quoted parts get their quotes back; white space or a key word ends a name.
SELECT * FROM lex('"Foo".bar a . b a.b.c a.select x."Y".z a..b', true, true);
SELECT * FROM lex(E'"a""b".c /* note */ d -- end\n', true, true);
-- A long chain of parts becomes one name.
SELECT count(*) AS rows, max(length(token)) AS name_length
FROM plvlex.tokens(repeat('a.', 50000) || 'a', true, true);

-- := is two special characters; parameters; a dollar string's delimiter in the separator.
SELECT * FROM lex('x := $1', false, false);
SELECT * FROM lex('SELECT $fn$ body $fn$, ''s''', true, false);

-- A single space: one row, or none without white space.
SELECT * FROM lex(' ', false, false);
SELECT count(*) FROM lex(' ', true, false);

-- Scanner rules, one case per line.
SELECT c.n, t.*
FROM (VALUES
    (1, 'SELECT a::int'),
    (2, E'a--b\nc'),
    (3, 'x+-y x@-y a != b'),
    (4, 'a<=+-b c*+-+d e!-f g%-h i^-j k~l m|/n'),
    (5, 'a+/*c*/b-- d'),
    (6, E'''it''''s'' ''a''\n''b'' ''a'' ''b'''),
    (7, E'''a'' -- c\n  ''b'' ''c'' -1'),
    (8, E'E''a\\tb'' ''a\\tb'' e''\\''q\\\\'''),
    (9, '$$x$y$$ $a$ $b$ $a$ $a$x$A$y$a$'),
    (10, '$1 $ $a $_1$z$_1$'),
    (11, '"Fo""o" "MixedCase" MixedCase _x$1 u&''x'''),
    (12, '/* a /* b */ c */ /* a **/ /*+ hint */ x'),
    (13, '2147483647 2147483648 00012 1.5e3 .5 1. 1e 1e+ 1e-5 1.5E+10 12abc'),
    (14, 'n''abc'' N''d'''),
    (15, E'B''101'' X''1F'' b''1''\n''0'' x''zz'''),
    (16, 'a[1]; f(x, y) {z} \ @')
) AS c(n, src), LATERAL lex(c.src) t;

-- Positions are byte offsets; identifiers keep their multibyte letters.
SELECT * FROM lex('é x ünïcødé.ß', false, true);

-- E'' escapes: letters, octal (modulo 256) and hexadecimal; anything else stands for itself.
SELECT token = E'\b\f\n\r\tq''\\AAA' AS letters_octal_hex,
       (SELECT token FROM plvlex.tokens(E'E''\\x4g\\X41\\7\\477''', true, false)) = E'\x04gX41\x07?' AS short_forms
FROM plvlex.tokens(E'E''\\b\\f\\n\\r\\t\\q\\''\\\\\\101\\x41\\101''', true, false);
-- An escape that makes a byte invalid in the database encoding, or a zero byte, is refused.
SELECT * FROM zk_error($$SELECT * FROM plvlex.tokens(E'E''\\xff''', true, false)$$);
SELECT * FROM zk_error($$SELECT * FROM plvlex.tokens(E'E''a\\0b''', true, false)$$);
SELECT * FROM zk_error($$SELECT * FROM plvlex.tokens(E'E''\\303''', true, false)$$);
SELECT token, mod FROM plvlex.tokens(E'E''\\303\\251''', true, false);

-- Every unterminated form is one token, then the end of the input.
SELECT c.src, t.*
FROM (VALUES ('/* x /* y */'), ('/* x'), ('B''10'), ('X''1F'), ('''abc'), ('''a'''''),
             ('E''a\'), ('E''a\'''), ('$$x'), ('$f$x$g$'), ('"Abc'), ('"')) AS c(src),
     LATERAL lex(c.src) t;

-- Long names are truncated with the server's notice; a long operator is an error (below).
SELECT length(token), class, mod FROM plvlex.tokens(repeat('Ab', 40), true, false);
SELECT length(token), class, mod FROM plvlex.tokens('"' || repeat('Ab', 40) || '"', true, false);
SELECT length(token), class, mod FROM plvlex.tokens('"' || repeat('Ab', 40), true, false);

-- The token column holds the whole text; the separator at most 254 bytes of whole characters.
SELECT octet_length(token), class, mod FROM plvlex.tokens('''' || repeat('x', 100000) || '''', true, false);
SELECT octet_length(token), octet_length(separator), separator = left(d, 127) AS whole_characters
FROM (SELECT '$' || repeat('é', 150) || '$' AS d) s, plvlex.tokens(d || 'x' || d, true, false);

-- Errors: SQLSTATE and message, then the position (characters before the token, plus 1).
SELECT c.src, e.*
FROM (VALUES (''), ('a ""'), ('é ""'), ('x ' || repeat('<', 64)), (repeat('<', 64) || '+')) AS c(src),
     LATERAL zk_error(format('SELECT * FROM plvlex.tokens(%L, true, false)', c.src)) e;
SELECT length(token), class FROM plvlex.tokens('x ' || repeat('<', 63) || '+', true, false);
SELECT * FROM plvlex.tokens('', true, false);
SELECT * FROM plvlex.tokens('ééé ""', true, false);
SELECT * FROM plvlex.tokens('abc <<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<', true, false);

-- Strict: NULL in, nothing out.
SELECT count(*) FROM plvlex.tokens(NULL, true, false);
-- Two listings side by side in one select list, and one per row of a join: each has its own scan.
SELECT (plvlex.tokens('a.b c', true, true)).token AS first, (plvlex.tokens('x  y', false, false)).token AS second;
SELECT s, t.token FROM (VALUES ('select 1'), ('a."B".c')) v(s), LATERAL plvlex.tokens(s, true, true) t;

DROP FUNCTION lex(text, bool, bool);
DROP TABLE lex_scanned, lex_gram_tokens, lex_keywords, lex_headers;
