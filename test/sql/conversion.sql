-- Padding by display width, length of blank-padded strings, number and text conversions,
-- full-width forms.
LOAD 'zarvik';
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all

-- Padding: fill cycles, over-long strings are cut to their leftmost characters, the width is
-- clamped to 0..4000, an empty fill gives an empty string.  "|" marks the ends.
SELECT str, width, fill,
       '|' || oracle.lpad(str, width, fill) || '|' AS lpad,
       '|' || oracle.rpad(str, width, fill) || '|' AS rpad
FROM (VALUES ('abc', 5, 'xy'), ('abc', 6, 'xy'), ('abcdef', 3, 'x'), ('abc', 3, '*'),
             ('abc', 0, 'x'), ('abc', -2, 'x'), ('abc', 5, ''), ('', 3, 'ab'),
             -- two-column characters: a width they cannot fill exactly gets one space
             ('a', 4, '日'), ('a', 5, '日'), ('日本語', 5, '*'), ('日本語', 4, '*'),
             ('é', 3, 'ü'))
     AS t(str, width, fill);
SELECT length(oracle.lpad('x', 5000, 'ab')) AS clamped, length(oracle.rpad('日', 4001, '日')) AS wide;
-- Two-argument forms fill with spaces.
SELECT '|' || oracle.lpad('ab', 4) || '|' AS lpad, '|' || oracle.rpad('ab', 4) || '|' AS rpad;
-- A fill of zero-width characters (a combining accent) cannot reach the width: the padding
-- ends after one pass over it instead of looping.
SELECT oracle.lpad('a', 10, E'\u0301') = E'\u0301a' AS lpad_ends,
       oracle.rpad('a', 10, E'\u0301\u0300') = E'a\u0301\u0300' AS rpad_ends;
-- A fill mixing zero-width and ordinary characters still pads to the width.
SELECT oracle.lpad('a', 4, E'x\u0301') = E'x\u0301x\u0301xa' AS mixed;
-- Control characters count -1 columns: with an empty fill there is still nothing to add.
SELECT oracle.lpad(E'\t', 5, '') = E'\t' AS lpad_tab,
       oracle.rpad(E'\t\n\r', -2, '') = E'\t\n\r' AS rpad_controls,
       oracle.lpad(chr(1), 2147483647, '') = chr(1) AS lpad_wide;
-- Whole passes over the fill are counted rather than walked; a control character (-1 column)
-- lets a pass reach further than its net width, and a wide character at the end may not fit.
SELECT oracle.lpad('', 7, E'xy\x01') = repeat(E'xy\x01', 5) || 'xy' AS counted_passes,
       oracle.rpad('', 6, E'a日\x01') = repeat(E'a日\x01', 2) || 'a ' AS wide_at_end,
       oracle.lpad('a', 9, E'abc\x01') = repeat(E'abc\x01', 3) || 'aba' AS net_two_columns;
-- Zero-width characters make a fill of many bytes per column: a result beyond the largest text
-- value is refused before anything is allocated.
SELECT * FROM zk_error($$SELECT oracle.lpad('a', 4000, repeat(E'\u0301', 300000) || 'x')$$);
SELECT * FROM zk_error($$SELECT oracle.rpad('a', 4000, repeat(E'\u0301', 300000) || 'x')$$);

-- Length of a blank-padded string counts its trailing blanks, in characters.
SELECT oracle.length('ab   '::char(5)) AS ascii, oracle.length('日本 '::char(4)) AS wide,
       length('ab   '::char(5)) AS server;

-- Numbers to text.
SELECT oracle.to_char(-42) AS int4, oracle.to_char(9007199254740993::int8) AS int8,
       oracle.to_char(1.5::float4) AS float4, oracle.to_char(1.5::float8) AS float8,
       oracle.to_char(-0.125::float8) AS negative;
-- Infinities and NaN as the server writes them, so that the text reads back as the same value.
SELECT v, oracle.to_char(v) AS float8, oracle.to_char(v::float4) AS float4,
       oracle.to_char(v)::float8 = v AS reads_back
FROM (VALUES ('Infinity'::float8), ('-Infinity'), ('NaN')) AS t(v);
SELECT n, oracle.to_char(n) FROM (VALUES (1.500), (2.000), (100), (0.0), (-10.10), (1e-3)) AS t(n);

-- Timestamps: the server's text unless zarvik.nls_date_format holds a format.
SELECT oracle.to_char('2024-02-29 13:14:15'::timestamp) AS unset;
SET zarvik.nls_date_format = 'YYYY-MM-DD';
SELECT oracle.to_char('2024-02-29 13:14:15'::timestamp) AS formatted;
-- An infinite timestamp has no formatted text: NULL, as the server's own to_char gives.
SELECT oracle.to_char('infinity'::timestamp) IS NULL AS infinite,
       oracle.to_char('-infinity'::timestamp) IS NULL AS minus_infinite;
SET zarvik.nls_date_format = '';
SELECT oracle.to_char('2024-02-29 13:14:15'::timestamp) AS empty;
RESET zarvik.nls_date_format;

-- Text to number; parse errors are the server's.
SELECT oracle.to_number('12.50') AS a, oracle.to_number('-1e3') AS b;
SELECT oracle.to_number('12,5');

-- Full-width forms both ways; characters without a counterpart pass unchanged.
SELECT oracle.to_multi_byte('A1 ') AS multi,
       oracle.to_multi_byte('A1 ') = U&'\FF21\FF11\3000' AS expected,
       oracle.to_single_byte(oracle.to_multi_byte('A1 ')) AS back;
SELECT oracle.to_multi_byte(ascii) AS multi,
       oracle.to_single_byte(oracle.to_multi_byte(ascii)) = ascii AS round_trip
FROM (VALUES ('Hello, World! "quoted" ''single'' `grave` \ ~ {|} [^_] 0-9 @#$%&*+/:;<=>?')) AS t(ascii);
SELECT oracle.to_multi_byte('é日x') AS multi, oracle.to_single_byte('é日ｘ') AS single;
-- Three bytes for every ASCII byte: 360 MB of ASCII would need more than a text value holds,
-- which is measured and refused before the result is allocated.
SELECT * FROM zk_error($$SELECT oracle.to_multi_byte(repeat('a', 360000000))$$);
