-- utl_raw
-- UTL_RAW on bytea (Oracle's RAW): bytes, bit operations, binary integers and character-set
-- conversion with Oracle's or the server's character set names.
CREATE SCHEMA utl_raw;
COMMENT ON SCHEMA utl_raw IS 'UTL_RAW: functions on bytea (RAW) values';
GRANT USAGE ON SCHEMA utl_raw TO PUBLIC;

CREATE FUNCTION utl_raw.big_endian() RETURNS int4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 1';
COMMENT ON FUNCTION utl_raw.big_endian() IS 'the byte order constant BIG_ENDIAN (1)';
CREATE FUNCTION utl_raw.little_endian() RETURNS int4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 2';
COMMENT ON FUNCTION utl_raw.little_endian() IS 'the byte order constant LITTLE_ENDIAN (2)';
CREATE FUNCTION utl_raw.machine_endian() RETURNS int4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 3';
COMMENT ON FUNCTION utl_raw.machine_endian() IS 'the byte order constant MACHINE_ENDIAN (3): the byte order of the server';

CREATE FUNCTION utl_raw.cast_to_raw(c text) RETURNS bytea
AS 'MODULE_PATHNAME', 'utl_raw_cast_to_raw' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.cast_to_raw(text) IS 'the bytes of a text in the database encoding';
CREATE FUNCTION utl_raw.cast_to_varchar2(r bytea) RETURNS text
AS 'MODULE_PATHNAME', 'utl_raw_cast_to_varchar2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.cast_to_varchar2(bytea) IS 'bytes as a text of the database encoding (they must be valid in it)';
CREATE FUNCTION utl_raw.concat(r1 bytea DEFAULT NULL, r2 bytea DEFAULT NULL,
    r3 bytea DEFAULT NULL, r4 bytea DEFAULT NULL, r5 bytea DEFAULT NULL, r6 bytea DEFAULT NULL,
    r7 bytea DEFAULT NULL, r8 bytea DEFAULT NULL, r9 bytea DEFAULT NULL, r10 bytea DEFAULT NULL,
    r11 bytea DEFAULT NULL, r12 bytea DEFAULT NULL) RETURNS bytea
AS 'MODULE_PATHNAME', 'utl_raw_concat' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.concat(bytea, bytea, bytea, bytea, bytea, bytea, bytea, bytea, bytea, bytea, bytea, bytea) IS 'concatenates up to twelve RAWs; NULL ones are skipped';
CREATE FUNCTION utl_raw.length(r bytea) RETURNS int4
AS 'MODULE_PATHNAME', 'utl_raw_length' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.length(bytea) IS 'length of a RAW in bytes';
CREATE FUNCTION utl_raw.substr(r bytea, pos int4, len int4 DEFAULT NULL) RETURNS bytea
AS 'MODULE_PATHNAME', 'utl_raw_substr' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.substr(bytea, int4, int4) IS 'len bytes of a RAW from pos (negative: from the end), to the end when len is NULL';
CREATE FUNCTION utl_raw.compare(r1 bytea, r2 bytea, pad bytea DEFAULT NULL) RETURNS int4
AS 'MODULE_PATHNAME', 'utl_raw_compare' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.compare(bytea, bytea, bytea) IS '0 when two RAWs are equal (the shorter padded with the pad byte, default 00), else the position of the first difference';
CREATE FUNCTION utl_raw.bit_and(r1 bytea, r2 bytea) RETURNS bytea
AS 'MODULE_PATHNAME', 'utl_raw_bit_and' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.bit_and(bytea, bytea) IS 'bitwise AND; the rest of the longer RAW is appended unchanged';
CREATE FUNCTION utl_raw.bit_or(r1 bytea, r2 bytea) RETURNS bytea
AS 'MODULE_PATHNAME', 'utl_raw_bit_or' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.bit_or(bytea, bytea) IS 'bitwise OR; the rest of the longer RAW is appended unchanged';
CREATE FUNCTION utl_raw.bit_xor(r1 bytea, r2 bytea) RETURNS bytea
AS 'MODULE_PATHNAME', 'utl_raw_bit_xor' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.bit_xor(bytea, bytea) IS 'bitwise exclusive OR; the rest of the longer RAW is appended unchanged';
CREATE FUNCTION utl_raw.bit_complement(r bytea) RETURNS bytea
AS 'MODULE_PATHNAME', 'utl_raw_bit_complement' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.bit_complement(bytea) IS 'bitwise complement of every byte';
CREATE FUNCTION utl_raw.reverse(r bytea) RETURNS bytea
AS 'MODULE_PATHNAME', 'utl_raw_reverse' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.reverse(bytea) IS 'the bytes of a RAW in reverse order';
CREATE FUNCTION utl_raw.copies(r bytea, n int8) RETURNS bytea
AS 'MODULE_PATHNAME', 'utl_raw_copies' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.copies(bytea, int8) IS 'n copies of a RAW, concatenated';
CREATE FUNCTION utl_raw.translate(r bytea, from_set bytea, to_set bytea) RETURNS bytea
AS 'MODULE_PATHNAME', 'utl_raw_translate' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.translate(bytea, bytea, bytea) IS 'replaces the bytes of from_set by those of to_set, removing those without a counterpart';
CREATE FUNCTION utl_raw.overlay(overlay_str bytea, target bytea, pos int4 DEFAULT 1,
    len int4 DEFAULT NULL, pad bytea DEFAULT '\x00') RETURNS bytea
AS 'MODULE_PATHNAME', 'utl_raw_overlay' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.overlay(bytea, bytea, int4, int4, bytea) IS 'len bytes of target from pos replaced by overlay_str, padded with the pad byte';
CREATE FUNCTION utl_raw.cast_from_binary_integer(n int4, endianess int4 DEFAULT 1) RETURNS bytea
AS 'MODULE_PATHNAME', 'utl_raw_cast_from_binary_integer' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.cast_from_binary_integer(int4, int4) IS 'the four bytes of an integer in big (1), little (2) or machine (3) byte order';
CREATE FUNCTION utl_raw.cast_to_binary_integer(r bytea, endianess int4 DEFAULT 1) RETURNS int4
AS 'MODULE_PATHNAME', 'utl_raw_cast_to_binary_integer' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.cast_to_binary_integer(bytea, int4) IS 'the integer of one to four bytes in big (1), little (2) or machine (3) byte order';
CREATE FUNCTION utl_raw.convert(r bytea, to_charset text, from_charset text) RETURNS bytea
AS 'MODULE_PATHNAME', 'utl_raw_convert' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.convert(bytea, text, text) IS 'bytes converted between character sets named as Oracle or the server names them';
