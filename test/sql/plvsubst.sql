-- PLVsubst: templates filled from arrays or delimited strings, and the session's keyword.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all

-- Values from a delimited string (default delimiter ',') or from an array of any type.
SELECT plvsubst.string('Point (%s; %s).', '3,4') AS default_delimiter,
       plvsubst.string('%s and %s', 'a;b', ';') AS own_delimiter,
       plvsubst.string('[%s]', 'a,b', NULL) AS null_delimiter,
       plvsubst.string('<%s>', 'a,b', '') AS empty_delimiter,
       plvsubst.string('none', '') AS no_values;
SELECT plvsubst.string('%s+%s', ARRAY[1, 2]) AS int4,
       plvsubst.string('%s|%s|%s', ARRAY['x', NULL, '']) AS null_element,
       plvsubst.string('%s..%s', ARRAY[NULL, 2.5]) AS null_first,
       plvsubst.string('%s; %s', ARRAY[1.50, -2]::numeric[]) AS numerics,
       plvsubst.string('%s', ARRAY[ROW(1, 'a')]) AS records,
       plvsubst.string('only %s', ARRAY[1, 2, 3]) AS extra_values_ignored,
       plvsubst.string('none', ARRAY[]::int4[]) AS empty_array,
       plvsubst.string('%s', '{7}'::int4[] || ARRAY[]::int4[]) AS one_value;
SELECT plvsubst.string(NULL, ARRAY[1]) IS NULL AS null_template,
       plvsubst.string('%s', NULL::int4[]) IS NULL AS null_array,
       plvsubst.string('%s', NULL::text) IS NULL AS null_string;
-- A keyword given in the call wins over the session's, for this call only.
SELECT plvsubst.string('a$b$c', ARRAY['1', '2'], '$') AS array_keyword,
       plvsubst.string('a<>b', 'x', ',', '<>') AS string_keyword, plvsubst.subst();

SELECT * FROM zk_error($$SELECT plvsubst.string('%s and %s', ARRAY[1])$$);
SELECT * FROM zk_error($$SELECT plvsubst.string('%s', '')$$);
SELECT * FROM zk_error($$SELECT plvsubst.string('%s', ARRAY[[1, 2], [3, 4]])$$);
SELECT * FROM zk_error($$SELECT plvsubst.string('%s', ARRAY[[[1]]])$$);

-- Multibyte templates: the keyword is only looked for at character starts, and the characters
-- it covers are not examined again.
SELECT plvsubst.string('ñ%sñ€%s€', ARRAY['á', 'b']) AS around_multibyte,
       plvsubst.string('€€€ñ', ARRAY['1', '2'], '€€') AS multibyte_keyword,
       plvsubst.string('%%ss', ARRAY['1']) AS overlapping;

-- The session's keyword: set, read, reset; not undone by rollback nor changed by an error.
SELECT plvsubst.subst() AS default_keyword;
SELECT plvsubst.setsubst('$$');
SELECT plvsubst.string('a$$b %s', ARRAY['x']), plvsubst.string('$$-$$', 'p,q'), plvsubst.subst();
BEGIN;
SELECT plvsubst.setsubst('##');
ROLLBACK;
SELECT plvsubst.subst() AS after_rollback;
SELECT * FROM zk_error($$SELECT plvsubst.setsubst(NULL)$$);
SELECT plvsubst.subst() AS after_error;
SELECT plvsubst.setsubst();
SELECT plvsubst.subst() AS after_reset;

-- An empty keyword matches everywhere: values run out unless the template is empty.
SELECT plvsubst.setsubst('');
SELECT quote_literal(plvsubst.subst()) AS empty_keyword, quote_literal(plvsubst.string('', ARRAY[1]));
SELECT * FROM zk_error($$SELECT plvsubst.string('ab', ARRAY[1, 2, 3])$$);
SELECT plvsubst.setsubst();
