-- UTL_ENCODE: Oracle's layouts (base64 lines of 64 characters joined by CR LF, quoted-printable
-- lines of at most 76), round trips over every byte, and decoding errors with their positions.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all

CREATE FUNCTION shown(b bytea) RETURNS text LANGUAGE sql AS $$
    SELECT replace(replace(convert_from(b, 'SQL_ASCII'), E'\r', '\r'), E'\n', '\n') $$;

-- base64: no break after the last line, also when it is full.
SELECT n, shown(utl_encode.base64_encode(substr(decode(repeat('00ff7f80', 40), 'hex'), 1, n))) AS base64
FROM unnest(ARRAY[0, 1, 2, 3, 47, 48, 49, 96]) n;
SELECT utl_raw.cast_to_varchar2(utl_encode.base64_encode(utl_raw.cast_to_raw('Hello'))) AS hello,
       utl_encode.base64_encode(NULL) AS null_in;
SELECT input, utl_encode.base64_decode(utl_raw.cast_to_raw(input)) AS decoded
FROM (VALUES ('SGVsbG8='), ('SGVs bG8='), (E'SGVs\r\nbG8=\n'), ('SGVsbG8'), ('SGVsbA'), ('SGVsbA=='), ('')) v(input);
-- Every byte value, and lengths around the line boundary, survive the round trip.
SELECT count(*) FILTER (WHERE utl_encode.base64_decode(utl_encode.base64_encode(b)) IS DISTINCT FROM b) AS base64_bad,
       count(*) FILTER (WHERE utl_encode.quoted_printable_decode(utl_encode.quoted_printable_encode(b)) IS DISTINCT FROM b) AS qp_bad,
       count(*) FILTER (WHERE utl_encode.uudecode(utl_encode.uuencode(b)) IS DISTINCT FROM b) AS uu_bad
FROM (SELECT substr(all_bytes || all_bytes, s, n) AS b
      FROM (SELECT string_agg(set_byte('\x00'::bytea, 0, i), ''::bytea ORDER BY i) AS all_bytes
            FROM generate_series(0, 255) i) a,
           generate_series(1, 256, 51) s, generate_series(0, 200, 7) n) v;

-- quoted-printable: "=" and 8-bit bytes escaped, CR LF kept as a line break, trailing blanks
-- escaped, soft breaks within 76 characters.
SELECT shown(utl_encode.quoted_printable_encode(utl_raw.cast_to_raw(input))) AS qp
FROM (VALUES ('E=mc2'), ('Grüße, Welt'), (E'tab\tand space \r\nnext'), (E'trailing \t'),
             (repeat('x', 80)), (repeat('x', 74) || 'é'), (E'bare\nLF')) v(input);
SELECT utl_raw.cast_to_varchar2(utl_encode.quoted_printable_decode(utl_raw.cast_to_raw(input))) AS decoded
FROM (VALUES ('E=3Dmc2'), (E'soft=\r\nbreak'), (E'soft=\nbreak'), ('lower=c3=a9'), (E'blank= \r\nbreak')) v(input);

-- text_encode / text_decode in a character set, mimeheader_encode / mimeheader_decode.
SELECT utl_encode.text_encode('Grüße', 'WE8ISO8859P1', utl_encode.base64()) AS latin1_b64,
       utl_encode.text_encode('Grüße', NULL, utl_encode.quoted_printable()) AS utf8_qp,
       utl_encode.text_decode('R3L832U=', 'WE8ISO8859P1', 1) AS from_latin1,
       utl_encode.text_decode('Gr=C3=BC=C3=9Fe', 'AL32UTF8', 2) AS from_utf8,
       utl_encode.text_encode(NULL) AS null_in;
SELECT utl_encode.mimeheader_encode('Grüße') AS b, utl_encode.mimeheader_encode('Grüße? 100_%', 'WE8ISO8859P1', 2) AS q,
       utl_encode.mimeheader_encode('日本', 'JA16SJIS', 1) AS sjis;
SELECT input, utl_encode.mimeheader_decode(input) AS decoded
FROM (VALUES ('=?ISO-8859-1?Q?Here_is_some_encoded_text?='), ('Re: =?UTF-8?B?R3LDvMOfZQ==?= and more'),
             ('=?UTF-8?Q?a?= =?UTF-8?Q?b?='), ('=?utf-8*en?q?=C3=A9?='), ('=?Shift_JIS?B?k/qWew==?='),
             ('=?WE8MSWIN1252?Q?=80?='), ('plain =? not a word'), ('=?UTF-8?Q?unterminated')) v(input);

-- uuencode: the complete form and the pieces.
SELECT type, shown(utl_encode.uuencode(utl_raw.cast_to_raw('Hello, world'), type, 'hi.txt', '644')) AS uu
FROM generate_series(1, 4) type;
SELECT shown(utl_encode.uuencode('\x00')) AS defaults,
       utl_encode.uudecode(utl_encode.uuencode('\x00', utl_encode.header_piece()) ||
                           utl_encode.uuencode('\x01', utl_encode.middle_piece()) ||
                           utl_encode.uuencode('\x02', utl_encode.end_piece())) AS pieces,
       utl_encode.complete() AS complete;

-- Decoding errors: 22023 with the byte position; nothing is skipped silently.
SELECT stmt, e.state, e.message
FROM (VALUES ($$SELECT utl_encode.base64_decode('SGV$bG8=')$$), ($$SELECT utl_encode.base64_decode('SGVsb')$$),
             ($$SELECT utl_encode.base64_decode('S===')$$), ($$SELECT utl_encode.base64_decode('SGVsbG8=QUJD')$$),
             ($$SELECT utl_encode.base64_decode('SGVsbG=')$$), ($$SELECT utl_encode.quoted_printable_decode('ab=4')$$),
             ($$SELECT utl_encode.quoted_printable_decode('ab=G1')$$), ($$SELECT utl_encode.text_decode('R3L832U=', 'AL32UTF8', 1)$$),
             ($$SELECT utl_encode.text_encode('x', 'NOSUCHCHARSET', 1)$$), ($$SELECT utl_encode.text_encode('x', NULL, 3)$$),
             ($$SELECT utl_encode.text_encode('€', 'WE8ISO8859P1', 1)$$),
             ($$SELECT utl_encode.mimeheader_decode('=?UTF-8?X?abc?=')$$), ($$SELECT utl_encode.mimeheader_decode('x =?UTF-8?B?S$==?=')$$),
             ($$SELECT utl_encode.mimeheader_decode('=?UTF-8?B?/w==?=')$$), ($$SELECT utl_encode.uudecode('#86)')$$),
             ($$SELECT utl_encode.uudecode('~abc')$$), ($$SELECT utl_encode.uuencode('\x01', 5)$$),
             ($$SELECT utl_encode.uuencode('\x01', 1, E'a\nb')$$)) v(stmt), zk_error(stmt) e;
