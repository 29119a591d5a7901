-- utl_encode
-- UTL_ENCODE: base64, quoted-printable and uuencode in Oracle's layout, text encoded in a
-- character set, and MIME header words.
CREATE SCHEMA utl_encode;
COMMENT ON SCHEMA utl_encode IS 'UTL_ENCODE: base64, quoted-printable, uuencode and MIME header encodings';
GRANT USAGE ON SCHEMA utl_encode TO PUBLIC;

CREATE FUNCTION utl_encode.base64() RETURNS int4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 1';
COMMENT ON FUNCTION utl_encode.base64() IS 'the encoding constant BASE64 (1)';
CREATE FUNCTION utl_encode.quoted_printable() RETURNS int4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 2';
COMMENT ON FUNCTION utl_encode.quoted_printable() IS 'the encoding constant QUOTED_PRINTABLE (2)';
CREATE FUNCTION utl_encode.complete() RETURNS int4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 1';
COMMENT ON FUNCTION utl_encode.complete() IS 'the uuencode type COMPLETE (1): begin line, data and end line';
CREATE FUNCTION utl_encode.header_piece() RETURNS int4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 2';
COMMENT ON FUNCTION utl_encode.header_piece() IS 'the uuencode type HEADER_PIECE (2): begin line and data';
CREATE FUNCTION utl_encode.middle_piece() RETURNS int4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 3';
COMMENT ON FUNCTION utl_encode.middle_piece() IS 'the uuencode type MIDDLE_PIECE (3): data only';
CREATE FUNCTION utl_encode.end_piece() RETURNS int4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 4';
COMMENT ON FUNCTION utl_encode.end_piece() IS 'the uuencode type END_PIECE (4): data and end line';

CREATE FUNCTION utl_encode.base64_encode(r bytea) RETURNS bytea
AS 'MODULE_PATHNAME', 'utl_encode_base64_encode' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_encode.base64_encode(bytea) IS 'base64 in lines of 64 characters separated by CR LF';
CREATE FUNCTION utl_encode.base64_decode(r bytea) RETURNS bytea
AS 'MODULE_PATHNAME', 'utl_encode_base64_decode' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_encode.base64_decode(bytea) IS 'the bytes of base64 text; white space is skipped, anything else invalid raises';
CREATE FUNCTION utl_encode.quoted_printable_encode(r bytea) RETURNS bytea
AS 'MODULE_PATHNAME', 'utl_encode_quoted_printable_encode' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_encode.quoted_printable_encode(bytea) IS 'quoted-printable in lines of at most 76 characters';
CREATE FUNCTION utl_encode.quoted_printable_decode(r bytea) RETURNS bytea
AS 'MODULE_PATHNAME', 'utl_encode_quoted_printable_decode' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_encode.quoted_printable_decode(bytea) IS 'the bytes of quoted-printable text';
CREATE FUNCTION utl_encode.text_encode(buf text, encode_charset text DEFAULT NULL,
    encoding int4 DEFAULT 1) RETURNS text
AS 'MODULE_PATHNAME', 'utl_encode_text_encode' LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_encode.text_encode(text, text, int4) IS 'a text converted to a character set (default: the database''s), then base64 (1) or quoted-printable (2) encoded';
CREATE FUNCTION utl_encode.text_decode(buf text, encode_charset text DEFAULT NULL,
    encoding int4 DEFAULT 1) RETURNS text
AS 'MODULE_PATHNAME', 'utl_encode_text_decode' LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_encode.text_decode(text, text, int4) IS 'base64 (1) or quoted-printable (2) text decoded and converted from a character set';
CREATE FUNCTION utl_encode.mimeheader_encode(buf text, encode_charset text DEFAULT NULL,
    encoding int4 DEFAULT 1) RETURNS text
AS 'MODULE_PATHNAME', 'utl_encode_mimeheader_encode' LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_encode.mimeheader_encode(text, text, int4) IS 'a MIME header word =?charset?B?...?= (1) or =?charset?Q?...?= (2)';
CREATE FUNCTION utl_encode.mimeheader_decode(buf text) RETURNS text
AS 'MODULE_PATHNAME', 'utl_encode_mimeheader_decode' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_encode.mimeheader_decode(text) IS 'a header with its MIME words decoded into the database encoding';
CREATE FUNCTION utl_encode.uuencode(r bytea, type int4 DEFAULT 1, filename text DEFAULT NULL,
    permission text DEFAULT NULL) RETURNS bytea
AS 'MODULE_PATHNAME', 'utl_encode_uuencode' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_encode.uuencode(bytea, int4, text, text) IS 'uuencode: a complete file (1) or its first (2), middle (3) or last (4) piece';
CREATE FUNCTION utl_encode.uudecode(r bytea) RETURNS bytea
AS 'MODULE_PATHNAME', 'utl_encode_uudecode' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_encode.uudecode(bytea) IS 'the bytes of uuencoded data; begin and end lines are skipped';
