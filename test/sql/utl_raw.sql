-- UTL_RAW: Oracle's rules for RAW (bytea) values: NULL and empty handling, unequal lengths,
-- negative positions, byte orders and character-set conversion.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all

SELECT utl_raw.cast_to_raw('aé€') AS raw, utl_raw.cast_to_varchar2('\x61c3a9e282ac') AS text,
       utl_raw.length('\x000102') AS len, utl_raw.cast_to_raw(NULL) AS null_raw;
SELECT * FROM zk_error($$SELECT utl_raw.cast_to_varchar2('\x61ff62')$$);
SELECT * FROM zk_error($$SELECT utl_raw.cast_to_varchar2('\x610062')$$);
SELECT utl_raw.concat('\x01', NULL, '\x0203', '\x', '\x04') AS concat,
       utl_raw.concat(r1 => '\x01', r12 => '\x0c') AS named, utl_raw.concat(NULL, NULL) AS all_null;

-- compare: 0 or the first differing position, the shorter one extended with the pad byte.
SELECT r1, r2, pad, utl_raw.compare(r1, r2, pad) AS compare
FROM (VALUES ('\x010203'::bytea, '\x010203'::bytea, NULL::bytea), ('\x010203', '\x010403', NULL),
             ('\x0102', '\x010200', NULL), ('\x0102', '\x010201', NULL), ('\x0102ffff', '\x0102', '\xffee'),
             ('\x0102ff00', '\x0102', '\xff'), (NULL, '\x00', NULL), (NULL, '\x01', NULL), (NULL, NULL, NULL))
     v(r1, r2, pad);

-- Bit operations: the tail of the longer value is kept; NULL gives NULL.
SELECT r1, r2, utl_raw.bit_and(r1, r2) AS "and", utl_raw.bit_or(r1, r2) AS "or",
       utl_raw.bit_xor(r1, r2) AS xor
FROM (VALUES ('\x0ff0'::bytea, '\xff00aa'::bytea), ('\xff00aa', '\x0ff0'), ('\x00112233445566778899', '\xffffffffffffffffffff'),
             ('\x', '\x01'), (NULL, '\x01')) v(r1, r2);
SELECT utl_raw.bit_complement('\x00f05a') AS complement, utl_raw.reverse('\x010203') AS reverse,
       utl_raw.copies('\xab01', 3) AS copies;

-- substr: negative positions count from the end; positions outside and lengths past the end raise.
SELECT pos, len, utl_raw.substr('\x0102030405', pos, len) AS substr
FROM (VALUES (1, NULL::int4), (2, 3), (-2, NULL), (-5, 2), (5, 1)) v(pos, len);
SELECT utl_raw.substr(NULL, 1) AS null_raw, utl_raw.substr('\x', 1) AS empty_raw;

-- translate maps from_set to to_set and removes the bytes without a counterpart; overlay pads.
SELECT utl_raw.translate('\x0102030102', '\x0102', '\xaa') AS translate,
       utl_raw.translate('\x010101', '\x0101', '\xaabb') AS first_mapping_wins,
       utl_raw.translate('\x0101', '\x01', '\x02') AS whole,
       utl_raw.translate('\x01', '\x0201', '\x03') IS NULL AS all_removed_gives_null;
SELECT ov, target, pos, len, utl_raw.overlay(ov, target, pos, len, '\xee') AS overlay
FROM (VALUES ('\xaabb'::bytea, '\x0102030405'::bytea, 2, NULL::int4), ('\xaabb', '\x0102030405', 2, 3),
             ('\xaabb', '\x0102030405', 2, 1), ('\xaabb', '\x0102', 5, NULL), ('\xaabb', NULL, 2, NULL),
             ('\xaabb', '\x0102', 1, 0)) v(ov, target, pos, len);
SELECT utl_raw.overlay('\xaa', '\x0102', 4) AS default_pad;

-- Binary integers in big (1), little (2) and machine (3) byte order.
SELECT n, utl_raw.cast_from_binary_integer(n) AS big,
       utl_raw.cast_from_binary_integer(n, utl_raw.little_endian()) AS little,
       utl_raw.cast_to_binary_integer(utl_raw.cast_from_binary_integer(n, 2), 2) = n AS little_round_trip,
       utl_raw.cast_to_binary_integer(utl_raw.cast_from_binary_integer(n, utl_raw.machine_endian()),
                                      utl_raw.machine_endian()) = n AS machine_round_trip
FROM unnest(ARRAY[0, 1, 258, -1, 2147483647, -2147483648]) n;
SELECT utl_raw.cast_to_binary_integer('\x0102') AS short_big, utl_raw.cast_to_binary_integer('\x0102', 2) AS short_little,
       utl_raw.cast_to_binary_integer('\x') AS empty, utl_raw.big_endian(), utl_raw.little_endian(),
       utl_raw.machine_endian();
-- NULL in, NULL out (a NULL RAW once crashed the server).
SELECT utl_raw.cast_to_binary_integer(NULL) IS NULL AS to_null,
       utl_raw.cast_to_binary_integer(NULL, 2) IS NULL AS to_null_little,
       utl_raw.cast_from_binary_integer(NULL) IS NULL AS from_null;

-- convert: Oracle's and the server's character set names; bad bytes raise.
SELECT to_cs, from_cs, utl_raw.convert(r, to_cs, from_cs) AS converted
FROM (VALUES ('\x68c3a96c6c6f'::bytea, 'WE8ISO8859P1', 'AL32UTF8'), ('\x68e96c6c6f', 'utf8', 'latin1'),
             ('\x80', 'AL32UTF8', 'WE8MSWIN1252'), ('\xa4a2', 'UTF8', 'JA16EUC'),
             ('\xe38182', 'JA16SJIS', 'AL32UTF8'), ('\x41', 'US7ASCII', 'AL32UTF8'),
             ('\x68c3a9', 'ISO-8859-1', 'UTF-8'),
             ('\xa4a2', 'AMERICAN_AMERICA.AL32UTF8', 'JAPANESE_JAPAN.JA16EUC')) v(r, to_cs, from_cs);

-- Errors: Oracle's VALUE_ERROR as 22023, encoding errors as 22021 and 22P05, 54000 past 1 GB.
SELECT stmt, e.state, e.message, e.detail
FROM (VALUES ($$SELECT utl_raw.substr('\x010203', 0)$$), ($$SELECT utl_raw.substr('\x010203', 4)$$),
             ($$SELECT utl_raw.substr('\x010203', -4)$$), ($$SELECT utl_raw.substr('\x010203', 2, 3)$$),
             ($$SELECT utl_raw.substr('\x010203', 2, 0)$$), ($$SELECT utl_raw.reverse(NULL)$$),
             ($$SELECT utl_raw.reverse('\x')$$), ($$SELECT utl_raw.copies('\x01', 0)$$),
             ($$SELECT utl_raw.copies(NULL, 2)$$), ($$SELECT utl_raw.copies('\x0102', 600000000)$$),
             ($$SELECT utl_raw.translate('\x01', NULL, '\x02')$$), ($$SELECT utl_raw.overlay(NULL, '\x01')$$),
             ($$SELECT utl_raw.overlay('\x01', '\x01', 0)$$), ($$SELECT utl_raw.overlay('\x01', '\x01', 1, -1)$$),
             ($$SELECT utl_raw.cast_from_binary_integer(1, 4)$$), ($$SELECT utl_raw.cast_to_binary_integer('\x0102030405')$$),
             ($$SELECT utl_raw.convert('\x41', 'AL16UTF16', 'AL32UTF8')$$),
             ($$SELECT utl_raw.convert('\xff41', 'WE8ISO8859P1', 'AL32UTF8')$$),
             ($$SELECT utl_raw.convert('\xc3a9', 'US7ASCII', 'AL32UTF8')$$),
             ($$SELECT utl_raw.convert('\xe282ac', 'WE8ISO8859P1', 'AL32UTF8')$$),
             ($$SELECT utl_raw.convert('\xff', 'UTF8', 'AL32UTF8')$$)) v(stmt), zk_error(stmt) e;
