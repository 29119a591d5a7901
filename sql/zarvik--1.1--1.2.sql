-- zarvik upgrade from 1.1 to 1.2: every change to the SQL surface since 1.1.

\echo Use "ALTER EXTENSION zarvik UPDATE TO '1.2'" to load this file. \quit

-- Interval conversions and NEW_TIME.
CREATE FUNCTION oracle.to_dsinterval(str text) RETURNS interval
AS 'MODULE_PATHNAME', 'zarvik_to_dsinterval' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_dsinterval(text) IS 'day-to-second interval from ''[+|-]days hh:mi:ss[.ff]'' or an ISO 8601 duration (P1DT2H)';
CREATE FUNCTION oracle.to_yminterval(str text) RETURNS interval
AS 'MODULE_PATHNAME', 'zarvik_to_yminterval' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_yminterval(text) IS 'year-to-month interval from ''[+|-]years-months'' or an ISO 8601 duration (P1Y6M)';
CREATE FUNCTION oracle.numtodsinterval(n numeric, interval_unit text) RETURNS interval
AS 'MODULE_PATHNAME', 'zarvik_numtodsinterval' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.numtodsinterval(numeric, text) IS 'n days, hours, minutes or seconds (unit DAY, HOUR, MINUTE or SECOND) as a day-to-second interval';
CREATE FUNCTION oracle.numtoyminterval(n numeric, interval_unit text) RETURNS interval
AS 'MODULE_PATHNAME', 'zarvik_numtoyminterval' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.numtoyminterval(numeric, text) IS 'n years or months (unit YEAR or MONTH) as a year-to-month interval; a fraction of a month is dropped';
CREATE FUNCTION oracle.new_time(value oracle.oradate, timezone1 text, timezone2 text) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'zarvik_new_time' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.new_time(oracle.oradate, text, text) IS 'the date and time in timezone2 when it is value in timezone1 (AST, ADT, BST, BDT, CST, CDT, EST, EDT, GMT, HST, HDT, MST, MDT, NST, PST, PDT, YST, YDT)';

-- Regular expressions.
CREATE FUNCTION oracle.regexp_like(source_char text, pattern text, match_param text DEFAULT NULL)
RETURNS bool
AS 'MODULE_PATHNAME', 'zarvik_regexp_like' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_like(text, text, text) IS 'whether the pattern matches the text, with Oracle''s match parameter';
CREATE FUNCTION oracle.regexp_count(source_char text, pattern text, "position" int4 DEFAULT 1,
                                    match_param text DEFAULT NULL)
RETURNS int4
AS 'MODULE_PATHNAME', 'zarvik_regexp_count' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_count(text, text, int4, text) IS 'number of non-overlapping matches of the pattern from a character position';
CREATE FUNCTION oracle.regexp_instr(source_char text, pattern text, "position" int4 DEFAULT 1,
                                    occurrence int4 DEFAULT 1, return_opt int4 DEFAULT 0,
                                    match_param text DEFAULT NULL, subexpr int4 DEFAULT 0)
RETURNS int4
AS 'MODULE_PATHNAME', 'zarvik_regexp_instr' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_instr(text, text, int4, int4, int4, text, int4) IS 'character position of the n-th match (or of its subexpression), or after it with return_opt 1; 0 when there is none';
CREATE FUNCTION oracle.regexp_substr(source_char text, pattern text, "position" int4 DEFAULT 1,
                                     occurrence int4 DEFAULT 1, match_param text DEFAULT NULL,
                                     subexpr int4 DEFAULT 0)
RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_regexp_substr' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_substr(text, text, int4, int4, text, int4) IS 'the n-th match of the pattern (or its subexpression); NULL when there is none';
CREATE FUNCTION oracle.regexp_replace(source_char text, pattern text, replace_string text DEFAULT NULL,
                                      "position" int4 DEFAULT 1, occurrence int4 DEFAULT 0,
                                      match_param text DEFAULT NULL)
RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_regexp_replace' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_replace(text, text, text, int4, int4, text) IS 'replaces every match (occurrence 0) or the n-th; \1 to \9 in the replacement stand for subexpressions';

-- BIN_TO_NUM.
CREATE FUNCTION oracle.bin_to_num(VARIADIC bits int4[]) RETURNS numeric
AS 'MODULE_PATHNAME', 'zarvik_bin_to_num' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.bin_to_num(int4[]) IS 'the number whose binary digits (0 or 1, most significant first) are the arguments';
-- dbms_lob
-- DBMS_LOB for text (CLOB) and bytea (BLOB): offsets and amounts count characters of the database
-- encoding for text and bytes for bytea.  The procedures with IN OUT parameters are SQL
-- procedures: CALL dbms_lob.append(v_doc, v_part) assigns the new value to v_doc.
CREATE SCHEMA dbms_lob;
COMMENT ON SCHEMA dbms_lob IS 'DBMS_LOB: reading and changing text (CLOB) and bytea (BLOB) values';
GRANT USAGE ON SCHEMA dbms_lob TO PUBLIC;

CREATE FUNCTION dbms_lob.lobmaxsize() RETURNS int8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 9223372036854775807::pg_catalog.int8';
COMMENT ON FUNCTION dbms_lob.lobmaxsize() IS 'the largest LOB offset or amount that can be named';
CREATE FUNCTION dbms_lob.call() RETURNS int4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 12';
COMMENT ON FUNCTION dbms_lob.call() IS 'the duration constant CALL for createtemporary (12)';
CREATE FUNCTION dbms_lob.session() RETURNS int4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 10';
COMMENT ON FUNCTION dbms_lob.session() IS 'the duration constant SESSION for createtemporary (10)';

CREATE FUNCTION dbms_lob.getlength(lob_loc text) RETURNS int8
AS 'MODULE_PATHNAME', 'dbms_lob_getlength_text' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_lob.getlength(text) IS 'length of a CLOB in characters';
CREATE FUNCTION dbms_lob.substr(lob_loc text, amount int4 DEFAULT 32767, "offset" int8 DEFAULT 1)
RETURNS text
AS 'MODULE_PATHNAME', 'dbms_lob_substr_text' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_lob.substr(text, int4, int8) IS 'amount characters of a CLOB from offset; NULL past the end or for an amount outside 1..32767';
CREATE FUNCTION dbms_lob.instr(lob_loc text, pattern text, "offset" int8 DEFAULT 1, nth int8 DEFAULT 1)
RETURNS int8
AS 'MODULE_PATHNAME', 'dbms_lob_instr_text' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_lob.instr(text, text, int8, int8) IS 'position in characters of the nth occurrence of a pattern from offset, 0 when there is none';
CREATE FUNCTION dbms_lob.compare(lob_1 text, lob_2 text, amount int8 DEFAULT 9223372036854775807,
    offset_1 int8 DEFAULT 1, offset_2 int8 DEFAULT 1) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_lob_compare_text' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_lob.compare(text, text, int8, int8, int8) IS 'compares amount characters of two CLOBs from their offsets: -1, 0 or 1';

CREATE PROCEDURE dbms_lob.append(INOUT dest_lob text, src_lob text)
AS 'MODULE_PATHNAME', 'dbms_lob_append_text' LANGUAGE C;
COMMENT ON PROCEDURE dbms_lob.append(text, text) IS 'appends a CLOB to another';
CREATE PROCEDURE dbms_lob.writeappend(INOUT lob_loc text, amount int4, buffer text)
AS 'MODULE_PATHNAME', 'dbms_lob_writeappend_text' LANGUAGE C;
COMMENT ON PROCEDURE dbms_lob.writeappend(text, int4, text) IS 'appends the first amount characters of a buffer to a CLOB';
CREATE PROCEDURE dbms_lob.write(INOUT lob_loc text, amount int4, "offset" int8, buffer text)
AS 'MODULE_PATHNAME', 'dbms_lob_write_text' LANGUAGE C;
COMMENT ON PROCEDURE dbms_lob.write(text, int4, int8, text) IS 'writes the first amount characters of a buffer over a CLOB from offset, padding a gap past the end';
CREATE PROCEDURE dbms_lob.erase(INOUT lob_loc text, INOUT amount int8, "offset" int8 DEFAULT 1)
AS 'MODULE_PATHNAME', 'dbms_lob_erase_text' LANGUAGE C;
COMMENT ON PROCEDURE dbms_lob.erase(text, int8, int8) IS 'overwrites amount characters from offset with spaces; amount becomes the number erased';
CREATE PROCEDURE dbms_lob.trim(INOUT lob_loc text, newlen int8)
AS 'MODULE_PATHNAME', 'dbms_lob_trim_text' LANGUAGE C;
COMMENT ON PROCEDURE dbms_lob.trim(text, int8) IS 'shortens a CLOB to newlen characters';
CREATE PROCEDURE dbms_lob.copy(INOUT dest_lob text, src_lob text, amount int8,
    dest_offset int8 DEFAULT 1, src_offset int8 DEFAULT 1)
AS 'MODULE_PATHNAME', 'dbms_lob_copy_text' LANGUAGE C;
COMMENT ON PROCEDURE dbms_lob.copy(text, text, int8, int8, int8) IS 'copies amount characters of a CLOB from src_offset over another from dest_offset';
CREATE PROCEDURE dbms_lob.createtemporary(INOUT lob_loc text, cache bool, dur int4 DEFAULT 10)
AS 'MODULE_PATHNAME', 'dbms_lob_createtemporary' LANGUAGE C;
COMMENT ON PROCEDURE dbms_lob.createtemporary(text, bool, int4) IS 'sets a CLOB variable to an empty value';
CREATE PROCEDURE dbms_lob.freetemporary(INOUT lob_loc text)
AS 'MODULE_PATHNAME', 'dbms_lob_freetemporary' LANGUAGE C;
COMMENT ON PROCEDURE dbms_lob.freetemporary(text) IS 'sets a CLOB variable to NULL';

CREATE FUNCTION dbms_lob.getlength(lob_loc bytea) RETURNS int8
AS 'MODULE_PATHNAME', 'dbms_lob_getlength_bytea' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_lob.getlength(bytea) IS 'length of a BLOB in bytes';
CREATE FUNCTION dbms_lob.substr(lob_loc bytea, amount int4 DEFAULT 32767, "offset" int8 DEFAULT 1)
RETURNS bytea
AS 'MODULE_PATHNAME', 'dbms_lob_substr_bytea' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_lob.substr(bytea, int4, int8) IS 'amount bytes of a BLOB from offset; NULL past the end or for an amount outside 1..32767';
CREATE FUNCTION dbms_lob.instr(lob_loc bytea, pattern bytea, "offset" int8 DEFAULT 1, nth int8 DEFAULT 1)
RETURNS int8
AS 'MODULE_PATHNAME', 'dbms_lob_instr_bytea' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_lob.instr(bytea, bytea, int8, int8) IS 'position in bytes of the nth occurrence of a pattern from offset, 0 when there is none';
CREATE FUNCTION dbms_lob.compare(lob_1 bytea, lob_2 bytea, amount int8 DEFAULT 9223372036854775807,
    offset_1 int8 DEFAULT 1, offset_2 int8 DEFAULT 1) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_lob_compare_bytea' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_lob.compare(bytea, bytea, int8, int8, int8) IS 'compares amount bytes of two BLOBs from their offsets: -1, 0 or 1';

CREATE PROCEDURE dbms_lob.append(INOUT dest_lob bytea, src_lob bytea)
AS 'MODULE_PATHNAME', 'dbms_lob_append_bytea' LANGUAGE C;
COMMENT ON PROCEDURE dbms_lob.append(bytea, bytea) IS 'appends a BLOB to another';
CREATE PROCEDURE dbms_lob.writeappend(INOUT lob_loc bytea, amount int4, buffer bytea)
AS 'MODULE_PATHNAME', 'dbms_lob_writeappend_bytea' LANGUAGE C;
COMMENT ON PROCEDURE dbms_lob.writeappend(bytea, int4, bytea) IS 'appends the first amount bytes of a buffer to a BLOB';
CREATE PROCEDURE dbms_lob.write(INOUT lob_loc bytea, amount int4, "offset" int8, buffer bytea)
AS 'MODULE_PATHNAME', 'dbms_lob_write_bytea' LANGUAGE C;
COMMENT ON PROCEDURE dbms_lob.write(bytea, int4, int8, bytea) IS 'writes the first amount bytes of a buffer over a BLOB from offset, padding a gap past the end';
CREATE PROCEDURE dbms_lob.erase(INOUT lob_loc bytea, INOUT amount int8, "offset" int8 DEFAULT 1)
AS 'MODULE_PATHNAME', 'dbms_lob_erase_bytea' LANGUAGE C;
COMMENT ON PROCEDURE dbms_lob.erase(bytea, int8, int8) IS 'overwrites amount bytes from offset with zero bytes; amount becomes the number erased';
CREATE PROCEDURE dbms_lob.trim(INOUT lob_loc bytea, newlen int8)
AS 'MODULE_PATHNAME', 'dbms_lob_trim_bytea' LANGUAGE C;
COMMENT ON PROCEDURE dbms_lob.trim(bytea, int8) IS 'shortens a BLOB to newlen bytes';
CREATE PROCEDURE dbms_lob.copy(INOUT dest_lob bytea, src_lob bytea, amount int8,
    dest_offset int8 DEFAULT 1, src_offset int8 DEFAULT 1)
AS 'MODULE_PATHNAME', 'dbms_lob_copy_bytea' LANGUAGE C;
COMMENT ON PROCEDURE dbms_lob.copy(bytea, bytea, int8, int8, int8) IS 'copies amount bytes of a BLOB from src_offset over another from dest_offset';
CREATE PROCEDURE dbms_lob.createtemporary(INOUT lob_loc bytea, cache bool, dur int4 DEFAULT 10)
AS 'MODULE_PATHNAME', 'dbms_lob_createtemporary' LANGUAGE C;
COMMENT ON PROCEDURE dbms_lob.createtemporary(bytea, bool, int4) IS 'sets a BLOB variable to an empty value';
CREATE PROCEDURE dbms_lob.freetemporary(INOUT lob_loc bytea)
AS 'MODULE_PATHNAME', 'dbms_lob_freetemporary' LANGUAGE C;
COMMENT ON PROCEDURE dbms_lob.freetemporary(bytea) IS 'sets a BLOB variable to NULL';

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

-- utl_match
-- UTL_MATCH: edit distance and Jaro-Winkler similarity, counted in characters.
CREATE SCHEMA utl_match;
COMMENT ON SCHEMA utl_match IS 'UTL_MATCH: string similarity measures';
GRANT USAGE ON SCHEMA utl_match TO PUBLIC;

CREATE FUNCTION utl_match.edit_distance(s1 text, s2 text) RETURNS int4
AS 'MODULE_PATHNAME', 'utl_match_edit_distance' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_match.edit_distance(text, text) IS 'Levenshtein distance in characters; -1 when either string is NULL or empty';
CREATE FUNCTION utl_match.edit_distance_similarity(s1 text, s2 text) RETURNS int4
AS 'MODULE_PATHNAME', 'utl_match_edit_distance_similarity' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_match.edit_distance_similarity(text, text) IS 'edit distance as a similarity from 0 (no match) to 100 (equal)';
CREATE FUNCTION utl_match.jaro_winkler(s1 text, s2 text) RETURNS float8
AS 'MODULE_PATHNAME', 'utl_match_jaro_winkler' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_match.jaro_winkler(text, text) IS 'Jaro-Winkler similarity from 0 to 1';
CREATE FUNCTION utl_match.jaro_winkler_similarity(s1 text, s2 text) RETURNS int4
AS 'MODULE_PATHNAME', 'utl_match_jaro_winkler_similarity' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_match.jaro_winkler_similarity(text, text) IS 'Jaro-Winkler similarity from 0 to 100';
-- Format models and NLS settings: TO_CHAR, TO_DATE, TO_TIMESTAMP, TO_TIMESTAMP_TZ and
-- TO_NUMBER with Oracle format models.  oradate's output function keeps its signature but now
-- always writes the canonical text; its input also reads zarvik.nls_date_format (RR and every
-- other element included), and the new casts to text, varchar and varchar2 write it.
CREATE OR REPLACE FUNCTION oracle.to_char(value oracle.oradate, fmt text) RETURNS text
AS 'MODULE_PATHNAME', 'oradate_to_char_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(oracle.oradate, text) IS 'date as text in an Oracle datetime format model';
CREATE FUNCTION oracle.to_char(value oracle.oradate, fmt text, nlsparam text) RETURNS text
AS 'MODULE_PATHNAME', 'oradate_to_char_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(oracle.oradate, text, text) IS 'date as text in an Oracle datetime format model, with NLS parameters';
CREATE FUNCTION oracle.to_char(value oracle.oradate) RETURNS text
AS 'MODULE_PATHNAME', 'oradate_to_text' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(oracle.oradate) IS 'date as text in zarvik.nls_date_format, or in the canonical form when it is unset';
CREATE FUNCTION oracle.to_date(str text, fmt text) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_to_date_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_date(str text, fmt text, nlsparam text) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_to_date_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_date(text, text) IS 'text read as a date with an Oracle datetime format model';
COMMENT ON FUNCTION oracle.to_date(text, text, text) IS 'text read as a date with an Oracle datetime format model, with NLS parameters';

-- Oracle's implicit conversion of a date to character: the casts to text, varchar and
-- varchar2 (explicit and on assignment) write zarvik.nls_date_format when it is set.  The
-- type's own text (COPY, dumps, replication) stays canonical.
CREATE FUNCTION zarvik_internal.oradate_text(oracle.oradate) RETURNS text
AS 'MODULE_PATHNAME', 'oradate_to_text' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_varchar(oracle.oradate) RETURNS varchar
AS 'MODULE_PATHNAME', 'oradate_to_text' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_varchar2(oracle.oradate) RETURNS oracle.varchar2
AS 'MODULE_PATHNAME', 'oradate_to_text' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE CAST (oracle.oradate AS text)
    WITH FUNCTION zarvik_internal.oradate_text(oracle.oradate) AS ASSIGNMENT;
CREATE CAST (oracle.oradate AS varchar)
    WITH FUNCTION zarvik_internal.oradate_varchar(oracle.oradate) AS ASSIGNMENT;
CREATE CAST (oracle.oradate AS oracle.varchar2)
    WITH FUNCTION zarvik_internal.oradate_varchar2(oracle.oradate) AS ASSIGNMENT;

-- TO_TIMESTAMP and TO_TIMESTAMP_TZ with an Oracle datetime format model (fractions FF1 to FF9;
-- the zone TZH, TZM, TZR, TZD, else the session's).
CREATE FUNCTION oracle.to_timestamp(str text, fmt text) RETURNS timestamp
AS 'MODULE_PATHNAME', 'ora_to_timestamp_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_timestamp(str text, fmt text, nlsparam text) RETURNS timestamp
AS 'MODULE_PATHNAME', 'ora_to_timestamp_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_timestamp_tz(str text, fmt text) RETURNS timestamptz
AS 'MODULE_PATHNAME', 'ora_to_timestamp_tz_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_timestamp_tz(str text, fmt text, nlsparam text) RETURNS timestamptz
AS 'MODULE_PATHNAME', 'ora_to_timestamp_tz_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_timestamp(text, text) IS 'text read as a timestamp with an Oracle datetime format model';
COMMENT ON FUNCTION oracle.to_timestamp(text, text, text) IS 'text read as a timestamp with an Oracle datetime format model, with NLS parameters';
COMMENT ON FUNCTION oracle.to_timestamp_tz(text, text) IS 'text read as a timestamp with time zone with an Oracle datetime format model';
COMMENT ON FUNCTION oracle.to_timestamp_tz(text, text, text) IS 'text read as a timestamp with time zone with an Oracle datetime format model, with NLS parameters';

-- TO_CHAR and TO_NUMBER with an Oracle format model (the README's "Format models"): the model
-- is parsed once per call site; nlsparam overrides the zarvik.nls_* settings for the call.
-- With oracle before pg_catalog on the search path, the two-argument calls resolve to these
-- rather than to the server's functions of the same arguments.
CREATE FUNCTION oracle.to_char(value timestamptz) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_timestamptz' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(timestamptz) IS 'a timestamp with time zone as text, in zarvik.nls_timestamp_tz_format when it is set';
CREATE FUNCTION oracle.to_char(value date) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_date' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(date) IS 'a date as text, as to_char of its midnight';
CREATE FUNCTION oracle.to_char(value timestamp, fmt text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_timestamp_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_char(value timestamp, fmt text, nlsparam text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_timestamp_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(timestamp, text) IS 'a timestamp as text in an Oracle datetime format model';
COMMENT ON FUNCTION oracle.to_char(timestamp, text, text) IS 'a timestamp as text in an Oracle datetime format model, with NLS parameters';
CREATE FUNCTION oracle.to_char(value timestamptz, fmt text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_timestamptz_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_char(value timestamptz, fmt text, nlsparam text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_timestamptz_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(timestamptz, text) IS 'a timestamp with time zone, in the sessions zone as text in an Oracle datetime format model';
COMMENT ON FUNCTION oracle.to_char(timestamptz, text, text) IS 'a timestamp with time zone, in the sessions zone as text in an Oracle datetime format model, with NLS parameters';
CREATE FUNCTION oracle.to_char(value date, fmt text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_date_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_char(value date, fmt text, nlsparam text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_date_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(date, text) IS 'a date as text in an Oracle datetime format model';
COMMENT ON FUNCTION oracle.to_char(date, text, text) IS 'a date as text in an Oracle datetime format model, with NLS parameters';
CREATE FUNCTION oracle.to_char(value numeric, fmt text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_numeric_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_char(value numeric, fmt text, nlsparam text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_numeric_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(numeric, text) IS 'a number as text in an Oracle number format model';
COMMENT ON FUNCTION oracle.to_char(numeric, text, text) IS 'a number as text in an Oracle number format model, with NLS parameters';
CREATE FUNCTION oracle.to_char(value float8, fmt text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_float8_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_char(value float8, fmt text, nlsparam text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_float8_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(float8, text) IS 'a double precision as text in an Oracle number format model';
COMMENT ON FUNCTION oracle.to_char(float8, text, text) IS 'a double precision as text in an Oracle number format model, with NLS parameters';
CREATE FUNCTION oracle.to_char(value float4, fmt text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_float4_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_char(value float4, fmt text, nlsparam text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_float4_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(float4, text) IS 'a real as text in an Oracle number format model';
COMMENT ON FUNCTION oracle.to_char(float4, text, text) IS 'a real as text in an Oracle number format model, with NLS parameters';
CREATE FUNCTION oracle.to_char(value int4, fmt text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_int4_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_char(value int4, fmt text, nlsparam text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_int4_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(int4, text) IS 'an integer as text in an Oracle number format model';
COMMENT ON FUNCTION oracle.to_char(int4, text, text) IS 'an integer as text in an Oracle number format model, with NLS parameters';
CREATE FUNCTION oracle.to_char(value int8, fmt text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_int8_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_char(value int8, fmt text, nlsparam text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_int8_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(int8, text) IS 'a bigint as text in an Oracle number format model';
COMMENT ON FUNCTION oracle.to_char(int8, text, text) IS 'a bigint as text in an Oracle number format model, with NLS parameters';
CREATE FUNCTION oracle.to_number(str text, fmt text) RETURNS numeric
AS 'MODULE_PATHNAME', 'zarvik_to_number_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_number(str text, fmt text, nlsparam text) RETURNS numeric
AS 'MODULE_PATHNAME', 'zarvik_to_number_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_number(text, text) IS 'text read as a number with an Oracle number format model';
COMMENT ON FUNCTION oracle.to_number(text, text, text) IS 'text read as a number with an Oracle number format model, with NLS parameters';
COMMENT ON FUNCTION oracle.to_char(timestamp) IS 'a timestamp as text, in zarvik.nls_timestamp_format or else zarvik.nls_date_format when set';
-- NANVL: not strict, so that a value that is not NaN survives a NULL substitute.
ALTER FUNCTION oracle.nanvl(float8, float8) CALLED ON NULL INPUT;
ALTER FUNCTION oracle.nanvl(float4, float4) CALLED ON NULL INPUT;

-- search_path: the SQL functions on text dates read their argument as pg_catalog.date, never
-- as a type of that name in a schema of the caller's path (they are inlined into the caller's
-- query, so the body must qualify everything itself).
CREATE OR REPLACE FUNCTION oracle.add_months(day pg_catalog.text, value pg_catalog.int4) RETURNS pg_catalog.date
AS $$ SELECT oracle.add_months($1::pg_catalog.date, $2) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION oracle.last_day(value pg_catalog.text) RETURNS pg_catalog.date
AS $$ SELECT oracle.last_day($1::pg_catalog.date) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION oracle.next_day(value pg_catalog.text, weekday pg_catalog.text) RETURNS pg_catalog.date
AS $$ SELECT oracle.next_day($1::pg_catalog.date, $2) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION oracle.next_day(value pg_catalog.text, weekday pg_catalog.int4) RETURNS pg_catalog.date
AS $$ SELECT oracle.next_day($1::pg_catalog.date, $2) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION oracle.months_between(date1 pg_catalog.text, date2 pg_catalog.text) RETURNS pg_catalog.numeric
AS $$ SELECT oracle.months_between($1::pg_catalog.date, $2::pg_catalog.date) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;

-- Session and process packages: DBMS_UTILITY (error stack and backtrace, timers, name lists, version, hash), DBMS_APPLICATION_INFO, DBMS_SESSION, DBMS_LOCK, SYS_CONTEXT.

-- The error being handled, where PL/pgSQL's exception handlers are: VOLATILE like the call stack.
CREATE FUNCTION dbms_utility.format_error_stack() RETURNS text
AS 'MODULE_PATHNAME', 'dbms_utility_format_error_stack' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_utility.format_error_stack() IS 'inside a PL/pgSQL exception handler: the error being handled (ORA-nnnnn: or its SQLSTATE, and its message); NULL elsewhere';
CREATE FUNCTION dbms_utility.format_error_backtrace() RETURNS text
AS 'MODULE_PATHNAME', 'dbms_utility_format_error_backtrace' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_utility.format_error_backtrace() IS 'inside a PL/pgSQL exception handler: one ORA-06512 line per frame from the raising statement out to the handler; NULL elsewhere';

CREATE FUNCTION dbms_utility.get_time() RETURNS int8
AS 'MODULE_PATHNAME', 'dbms_utility_get_time' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.get_time() IS 'hundredths of a second on a steady clock, for measuring elapsed time';
CREATE FUNCTION dbms_utility.get_cpu_time() RETURNS int8
AS 'MODULE_PATHNAME', 'dbms_utility_get_cpu_time' LANGUAGE C VOLATILE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_utility.get_cpu_time() IS 'hundredths of a second of processor time used by this session''s server process';

CREATE FUNCTION dbms_utility.comma_to_table(list text, OUT tablen int4, OUT tab text[])
AS 'MODULE_PATHNAME', 'dbms_utility_comma_to_table' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.comma_to_table(text) IS 'the names of a comma-separated list (SQL names, quoted or not, a.b.c@link), each as written, and their number';
CREATE FUNCTION dbms_utility.table_to_comma(tab text[], OUT tablen int4, OUT list text)
AS 'MODULE_PATHNAME', 'dbms_utility_table_to_comma' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.table_to_comma(text[]) IS 'the entries of an array up to its first NULL, joined by commas, and their number';

CREATE FUNCTION dbms_utility.db_version(OUT version text, OUT compatibility text)
AS 'MODULE_PATHNAME', 'dbms_utility_db_version' LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.db_version() IS 'the running server''s version, and its major version as the compatibility level';
CREATE FUNCTION dbms_utility.get_hash_value(name text, base int4, hash_size int4) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_utility_get_hash_value' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.get_hash_value(text, int4, int4) IS 'a hash of the name in base to base + hash_size - 1, the same in every session and server';

-- DBMS_APPLICATION_INFO: what a session says it is doing.  The values are session state: the
-- setters are VOLATILE and PARALLEL UNSAFE, the readers STABLE and PARALLEL RESTRICTED (a
-- parallel worker has values of its own).
CREATE SCHEMA dbms_application_info;
COMMENT ON SCHEMA dbms_application_info IS 'DBMS_APPLICATION_INFO: module, action and client info of each session';
GRANT USAGE ON SCHEMA dbms_application_info TO PUBLIC;

-- Not strict: a NULL clears the value.
CREATE FUNCTION dbms_application_info.set_module(module_name text, action_name text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_application_info_set_module' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_application_info.set_module(text, text) IS 'sets the session''s module (up to 48 bytes) and action (up to 32 bytes); NULL clears';
CREATE FUNCTION dbms_application_info.set_action(action_name text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_application_info_set_action' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_application_info.set_action(text) IS 'sets the session''s action (up to 32 bytes); NULL clears';
CREATE FUNCTION dbms_application_info.set_client_info(client_info text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_application_info_set_client_info' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_application_info.set_client_info(text) IS 'sets the session''s client info (up to 64 bytes); NULL clears';
CREATE FUNCTION dbms_application_info.read_module(OUT module_name text, OUT action_name text)
AS 'MODULE_PATHNAME', 'dbms_application_info_read_module' LANGUAGE C STABLE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_application_info.read_module() IS 'the session''s module and action';
CREATE FUNCTION dbms_application_info.read_client_info(OUT client_info text)
AS 'MODULE_PATHNAME', 'dbms_application_info_read_client_info' LANGUAGE C STABLE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_application_info.read_client_info() IS 'the session''s client info';

CREATE FUNCTION zarvik_internal.application_info_sessions(OUT pid int4, OUT module text,
    OUT action text, OUT client_info text, OUT client_identifier text) RETURNS SETOF record
AS 'MODULE_PATHNAME', 'dbms_application_info_sessions' LANGUAGE C VOLATILE PARALLEL RESTRICTED;
COMMENT ON FUNCTION zarvik_internal.application_info_sessions() IS 'rows of dbms_application_info.sessions';
CREATE VIEW dbms_application_info.sessions AS SELECT * FROM zarvik_internal.application_info_sessions();
COMMENT ON VIEW dbms_application_info.sessions IS 'module, action, client info and client identifier of every session that set one (the library preloaded), else of the caller''s session alone';
GRANT SELECT ON dbms_application_info.sessions TO PUBLIC;

-- DBMS_SESSION: the session's identity, its client identifier, roles and sleeping.
CREATE SCHEMA dbms_session;
COMMENT ON SCHEMA dbms_session IS 'DBMS_SESSION: session identity, client identifier, roles, sleep';
GRANT USAGE ON SCHEMA dbms_session TO PUBLIC;

CREATE FUNCTION dbms_session.unique_session_id() RETURNS oracle.varchar2
AS 'MODULE_PATHNAME', 'dbms_session_unique_session_id' LANGUAGE C STABLE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_session.unique_session_id() IS 'an identifier of the session, unique among live sessions and the same while it lasts';
-- Not strict: a NULL clears the identifier.
CREATE FUNCTION dbms_session.set_identifier(client_id text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_session_set_identifier' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_session.set_identifier(text) IS 'sets the session''s client identifier (up to 64 bytes), read by sys_context(''USERENV'', ''CLIENT_IDENTIFIER'')';
CREATE FUNCTION dbms_session.clear_identifier() RETURNS void
AS 'MODULE_PATHNAME', 'dbms_session_clear_identifier' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_session.clear_identifier() IS 'clears the session''s client identifier';
-- Not strict: a NULL time is an error.
CREATE FUNCTION dbms_session.sleep(seconds numeric) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_session_sleep' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_session.sleep(numeric) IS 'waits the given seconds; a cancel ends the wait';
CREATE FUNCTION dbms_session.is_role_enabled(rolename text) RETURNS boolean
AS 'MODULE_PATHNAME', 'dbms_session_is_role_enabled' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_session.is_role_enabled(text) IS 'whether the current user has the privileges of the role';

-- DBMS_LOCK: user locks on the server's lock manager.  Every function but the mode constants
-- changes or depends on the session's locks: VOLATILE and PARALLEL UNSAFE.
CREATE SCHEMA dbms_lock;
COMMENT ON SCHEMA dbms_lock IS 'DBMS_LOCK: named and numbered user locks in Oracle''s six modes';
GRANT USAGE ON SCHEMA dbms_lock TO PUBLIC;

CREATE FUNCTION dbms_lock.nl_mode() RETURNS int4 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 1';
COMMENT ON FUNCTION dbms_lock.nl_mode() IS 'lock mode 1, null';
CREATE FUNCTION dbms_lock.ss_mode() RETURNS int4 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 2';
COMMENT ON FUNCTION dbms_lock.ss_mode() IS 'lock mode 2, sub-shared (row share)';
CREATE FUNCTION dbms_lock.sx_mode() RETURNS int4 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 3';
COMMENT ON FUNCTION dbms_lock.sx_mode() IS 'lock mode 3, sub-exclusive (row exclusive)';
CREATE FUNCTION dbms_lock.s_mode() RETURNS int4 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 4';
COMMENT ON FUNCTION dbms_lock.s_mode() IS 'lock mode 4, shared';
CREATE FUNCTION dbms_lock.ssx_mode() RETURNS int4 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 5';
COMMENT ON FUNCTION dbms_lock.ssx_mode() IS 'lock mode 5, shared sub-exclusive (share row exclusive)';
CREATE FUNCTION dbms_lock.x_mode() RETURNS int4 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 6';
COMMENT ON FUNCTION dbms_lock.x_mode() IS 'lock mode 6, exclusive';
CREATE FUNCTION dbms_lock.maxwait() RETURNS int4 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 32767';
COMMENT ON FUNCTION dbms_lock.maxwait() IS 'the timeout that waits for ever, 32767 seconds';

-- Not strict: a NULL argument answers 3 (parameter error), a NULL handle 5 (illegal handle).
CREATE FUNCTION dbms_lock.request(id int4, lockmode int4 DEFAULT 6, timeout int4 DEFAULT 32767,
    release_on_commit boolean DEFAULT false) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_lock_request' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_lock.request(int4, int4, int4, boolean) IS 'takes lock id in a mode, waiting up to timeout seconds: 0 success, 1 timeout, 2 deadlock, 3 parameter error, 4 already held';
CREATE FUNCTION dbms_lock.request(lockhandle text, lockmode int4 DEFAULT 6, timeout int4 DEFAULT 32767,
    release_on_commit boolean DEFAULT false) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_lock_request_text' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_lock.request(text, int4, int4, boolean) IS 'takes the lock of an allocate_unique handle: 0 success, 1 timeout, 2 deadlock, 3 parameter error, 4 already held, 5 illegal handle';
CREATE FUNCTION dbms_lock.convert(id int4, lockmode int4, timeout int4 DEFAULT 32767) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_lock_convert' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_lock.convert(int4, int4, int4) IS 'changes the mode of a held lock: 0 success, 1 timeout, 2 deadlock, 3 parameter error, 4 not held';
CREATE FUNCTION dbms_lock.convert(lockhandle text, lockmode int4, timeout int4 DEFAULT 32767) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_lock_convert_text' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_lock.convert(text, int4, int4) IS 'changes the mode of the held lock of a handle: 0 success, 1 timeout, 2 deadlock, 3 parameter error, 4 not held, 5 illegal handle';
CREATE FUNCTION dbms_lock.release(id int4) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_lock_release' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_lock.release(int4) IS 'releases a held lock: 0 success, 3 parameter error, 4 not held';
CREATE FUNCTION dbms_lock.release(lockhandle text) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_lock_release_text' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_lock.release(text) IS 'releases the held lock of a handle: 0 success, 4 not held, 5 illegal handle';
-- Not strict: a NULL time is an error.
CREATE FUNCTION dbms_lock.sleep(seconds numeric) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_lock_sleep' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_lock.sleep(numeric) IS 'waits the given seconds; a cancel ends the wait';

-- Lock names and their ids, shared by every session of the database.  Kept by pg_dump.
CREATE TABLE dbms_lock.dbms_lock_allocated (
    name text PRIMARY KEY,
    lockid int4 NOT NULL UNIQUE CHECK (lockid BETWEEN 1073741824 AND 1999999999),
    expiration timestamptz NOT NULL);
COMMENT ON TABLE dbms_lock.dbms_lock_allocated IS 'lock names given ids by allocate_unique; a row may go once its expiration has passed';
CREATE INDEX ON dbms_lock.dbms_lock_allocated (expiration);
CREATE SEQUENCE dbms_lock.dbms_lock_allocated_lockid AS int4
    MINVALUE 1073741824 MAXVALUE 1999999999 CYCLE;
COMMENT ON SEQUENCE dbms_lock.dbms_lock_allocated_lockid IS 'the next lock id allocate_unique hands out';
SELECT pg_catalog.pg_extension_config_dump('dbms_lock.dbms_lock_allocated', '');
SELECT pg_catalog.pg_extension_config_dump('dbms_lock.dbms_lock_allocated_lockid', '');

CREATE FUNCTION zarvik_internal.dbms_lock_handle(lockid int4) RETURNS text
AS 'MODULE_PATHNAME', 'dbms_lock_handle' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION zarvik_internal.dbms_lock_handle(int4) IS 'the lock handle of an allocate_unique lock id';

-- The table belongs to the extension's owner: callers reach it only through this function.  The
-- row is the caller's transaction's work: other sessions see a new name once it commits (a
-- concurrent allocation of the same name waits for that and then takes the same id).
CREATE FUNCTION dbms_lock.allocate_unique(lockname text, OUT lockhandle text,
    expiration_secs int4 DEFAULT 864000)
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    id int4;
    expires timestamptz;
BEGIN
    IF lockname IS NULL OR expiration_secs IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = '22004', MESSAGE = 'invalid parameter',
            DETAIL = 'The lock name and the expiration must not be NULL.';
    END IF;
    IF lockname OPERATOR(pg_catalog.=) '' OR pg_catalog.octet_length(lockname) OPERATOR(pg_catalog.>) 128 THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'invalid parameter',
            DETAIL = 'A lock name has 1 to 128 bytes.';
    END IF;
    IF expiration_secs OPERATOR(pg_catalog.<) 0 THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'invalid parameter',
            DETAIL = 'The expiration must be at least 0 seconds.';
    END IF;
    expires := pg_catalog.clock_timestamp() OPERATOR(pg_catalog.+)
               pg_catalog.make_interval(secs => expiration_secs);
    DELETE FROM dbms_lock.dbms_lock_allocated
    WHERE expiration OPERATOR(pg_catalog.<) pg_catalog.clock_timestamp()
      AND name OPERATOR(pg_catalog.<>) lockname;
    LOOP
        UPDATE dbms_lock.dbms_lock_allocated SET expiration = expires
        WHERE name OPERATOR(pg_catalog.=) lockname RETURNING lockid INTO id;
        EXIT WHEN FOUND;
        -- A name taken meanwhile, or an id still in use after the ids wrapped: try again.
        INSERT INTO dbms_lock.dbms_lock_allocated (name, lockid, expiration)
        VALUES (lockname, pg_catalog.nextval('dbms_lock.dbms_lock_allocated_lockid'), expires)
        ON CONFLICT DO NOTHING RETURNING lockid INTO id;
        EXIT WHEN FOUND;
    END LOOP;
    lockhandle := zarvik_internal.dbms_lock_handle(id);
END $$;
COMMENT ON FUNCTION dbms_lock.allocate_unique(text, int4) IS 'the lock handle of a lock name, the same for every session (ids 1073741824 to 1999999999); kept expiration_secs after the last call';

-- SYS_CONTEXT: the session's USERENV context.  STABLE like current_setting, and PARALLEL
-- RESTRICTED: a parallel worker does not share the session's values.
CREATE FUNCTION oracle.sys_context(namespace text, parameter text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_sys_context' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION oracle.sys_context(text, text) IS 'a parameter of the USERENV context (CURRENT_USER, MODULE, CLIENT_IDENTIFIER, ...), at most 256 bytes; NULL for another namespace';
-- Not strict: a NULL length is ignored, as an invalid one is.
CREATE FUNCTION oracle.sys_context(namespace text, parameter text, length int4) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_sys_context' LANGUAGE C STABLE PARALLEL RESTRICTED;
COMMENT ON FUNCTION oracle.sys_context(text, text, int4) IS 'a parameter of the USERENV context cut to length bytes (1 to 4000, else 256); NULL for another namespace';
-- end of the session and process packages
-- translate: the Oracle SQL translator (oracle.translate_sql, oracle.translate_sql_report).
CREATE FUNCTION oracle.translate_sql(sql text) RETURNS text
AS 'MODULE_PATHNAME', 'ora_translate_sql' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.translate_sql(text) IS 'the PostgreSQL form of an Oracle SQL text: literals, quoted identifiers, comments and PostgreSQL SQL kept as written';

CREATE FUNCTION oracle.translate_sql_report(sql text, OUT pos int4, OUT construct text, OUT action text)
RETURNS SETOF record
AS 'MODULE_PATHNAME', 'ora_translate_sql_report' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.translate_sql_report(text) IS 'one row per Oracle construct that oracle.translate_sql finds: its character position, and what was done or why it was left';

-- DBMS_JOB and DBMS_SCHEDULER (jobs)
-- DBMS_JOB and DBMS_SCHEDULER: jobs stored in tables of the extension and run by the server's
-- background workers (zarvik in shared_preload_libraries), each as the role that owns it.
CREATE SCHEMA dbms_job;
COMMENT ON SCHEMA dbms_job IS 'DBMS_JOB: jobs submitted in a transaction and run by the server''s background workers';
GRANT USAGE ON SCHEMA dbms_job TO PUBLIC;
CREATE SCHEMA dbms_scheduler;
COMMENT ON SCHEMA dbms_scheduler IS 'DBMS_SCHEDULER: named jobs on calendaring expressions, run by the server''s background workers';
GRANT USAGE ON SCHEMA dbms_scheduler TO PUBLIC;

-- The jobs of both packages.  Dates are absolute (timestamptz); DBMS_JOB shows them as
-- oradate in the zone zarvik.timezone, like sysdate.  A role reaches only its own rows (row
-- security); superusers all.
CREATE SEQUENCE zarvik_internal.job_seq;
COMMENT ON SEQUENCE zarvik_internal.job_seq IS 'numbers of DBMS_JOB and DBMS_SCHEDULER jobs';
GRANT USAGE ON SEQUENCE zarvik_internal.job_seq TO PUBLIC;
CREATE TABLE zarvik_internal.jobs (
    job int8 PRIMARY KEY DEFAULT pg_catalog.nextval('zarvik_internal.job_seq'),
    job_name text,                      -- DBMS_SCHEDULER's name; NULL for DBMS_JOB
    owner regrole NOT NULL,             -- the role the job runs as
    schema_user name NOT NULL,          -- the submitter's current schema
    job_type text NOT NULL,             -- DBMS_JOB, PLSQL_BLOCK or STORED_PROCEDURE
    what text NOT NULL,                 -- block body, or the procedure's name
    number_of_arguments int4 NOT NULL DEFAULT 0,
    arguments text[] NOT NULL DEFAULT '{}',
    repeat_interval text,               -- DBMS_JOB interval or DBMS_SCHEDULER repeat_interval
    time_zone text NOT NULL,            -- zone of the calendar (DBMS_JOB: of sysdate)
    start_date timestamptz,
    end_date timestamptz,
    next_date timestamptz,              -- NULL: not scheduled
    run_now bool NOT NULL DEFAULT false,  -- a run in a worker asked for by run_job
    enabled bool NOT NULL DEFAULT true,
    broken bool NOT NULL DEFAULT false,
    state text NOT NULL DEFAULT 'SCHEDULED',
    auto_drop bool NOT NULL DEFAULT false,
    max_failures int4,
    max_runs int8,
    job_class text,
    comments text,
    settings text[] NOT NULL,           -- the submitter's settings: name, value, name, value ...
    last_date timestamptz,              -- start of the last successful run
    last_start_date timestamptz,
    last_run_duration interval,
    total_time float8 NOT NULL DEFAULT 0,
    failures int4 NOT NULL DEFAULT 0,   -- failures since the last success
    run_count int8 NOT NULL DEFAULT 0,
    failure_count int8 NOT NULL DEFAULT 0
);
COMMENT ON TABLE zarvik_internal.jobs IS 'the jobs of DBMS_JOB and DBMS_SCHEDULER';
CREATE UNIQUE INDEX jobs_owner_name ON zarvik_internal.jobs ((owner::oid), job_name);
CREATE INDEX jobs_next_date ON zarvik_internal.jobs (next_date);

CREATE SEQUENCE zarvik_internal.job_log_seq;
COMMENT ON SEQUENCE zarvik_internal.job_log_seq IS 'numbers of the DBMS_SCHEDULER run log';
GRANT USAGE ON SEQUENCE zarvik_internal.job_log_seq TO PUBLIC;
CREATE TABLE zarvik_internal.job_run_details (
    log_id int8 PRIMARY KEY DEFAULT pg_catalog.nextval('zarvik_internal.job_log_seq'),
    log_date timestamptz NOT NULL DEFAULT pg_catalog.now(),
    owner regrole NOT NULL,
    job int8,
    job_name text NOT NULL,
    status text NOT NULL,
    error_number int4 NOT NULL DEFAULT 0,
    req_start_date timestamptz,
    actual_start_date timestamptz,
    run_duration interval,
    additional_info text
);
COMMENT ON TABLE zarvik_internal.job_run_details IS 'one row per run of a DBMS_SCHEDULER job';
CREATE INDEX job_run_details_log_date ON zarvik_internal.job_run_details (log_date);

SELECT pg_catalog.pg_extension_config_dump('zarvik_internal.jobs', '');
SELECT pg_catalog.pg_extension_config_dump('zarvik_internal.job_seq', '');
SELECT pg_catalog.pg_extension_config_dump('zarvik_internal.job_run_details', '');
SELECT pg_catalog.pg_extension_config_dump('zarvik_internal.job_log_seq', '');

-- The current role's OID (GetUserId()): what row security compares owners with.
CREATE FUNCTION zarvik_internal.job_current_role() RETURNS oid
AS 'MODULE_PATHNAME', 'zarvik_job_current_role' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION zarvik_internal.job_current_role() IS 'the current role, as the owner of jobs';

GRANT SELECT, INSERT, UPDATE, DELETE ON zarvik_internal.jobs, zarvik_internal.job_run_details TO PUBLIC;
ALTER TABLE zarvik_internal.jobs ENABLE ROW LEVEL SECURITY;
CREATE POLICY own_jobs ON zarvik_internal.jobs
    USING (owner OPERATOR(pg_catalog.=) zarvik_internal.job_current_role());
ALTER TABLE zarvik_internal.job_run_details ENABLE ROW LEVEL SECURITY;
CREATE POLICY own_runs ON zarvik_internal.job_run_details
    USING (owner OPERATOR(pg_catalog.=) zarvik_internal.job_current_role());

-- Every committed change of a job tells the launcher its date.
CREATE FUNCTION zarvik_internal.job_wake() RETURNS trigger
AS 'MODULE_PATHNAME', 'zarvik_job_wake' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE TRIGGER job_wake AFTER INSERT OR UPDATE ON zarvik_internal.jobs
    FOR EACH ROW EXECUTE FUNCTION zarvik_internal.job_wake();

-- ---- Support in C ----
CREATE FUNCTION zarvik_internal.job_calendar_next(repeat_interval text, time_zone text,
    start_date timestamptz, after timestamptz) RETURNS timestamptz
AS 'MODULE_PATHNAME', 'zarvik_job_calendar_next' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION zarvik_internal.job_calendar_next(text, text, timestamptz, timestamptz) IS 'the first date of a calendaring expression after a date, in a time zone';
CREATE FUNCTION zarvik_internal.job_calendar_check(repeat_interval text) RETURNS void
AS 'MODULE_PATHNAME', 'zarvik_job_calendar_check' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION zarvik_internal.job_calendar_check(text) IS 'refuses a malformed calendaring expression';
CREATE FUNCTION zarvik_internal.job_settings() RETURNS text[]
AS 'MODULE_PATHNAME', 'zarvik_job_settings' LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION zarvik_internal.job_settings() IS 'the session settings a job keeps, as name, value pairs';
CREATE FUNCTION zarvik_internal.job_eval_interval(expr text, settings text[], owner regrole)
RETURNS timestamptz
AS 'MODULE_PATHNAME', 'zarvik_job_eval_interval' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION zarvik_internal.job_eval_interval(text, text[], regrole) IS 'the date an interval expression over sysdate gives now, as the job''s owner with its settings';
CREATE FUNCTION zarvik_internal.job_execute(job int8, what text, job_type text, arguments text[],
    settings text[], owner regrole) RETURNS void
AS 'MODULE_PATHNAME', 'zarvik_job_execute' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zarvik_internal.job_execute(int8, text, text, text[], text[], regrole) IS 'runs a job''s code in the session, as its owner with its settings';
CREATE FUNCTION zarvik_internal.job_running(OUT job int8, OUT pid int4, OUT role oid,
    OUT started timestamptz) RETURNS SETOF record
AS 'MODULE_PATHNAME', 'zarvik_job_running' LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zarvik_internal.job_running() IS 'the jobs of this database that workers run now';
CREATE FUNCTION zarvik_internal.job_is_running(job int8) RETURNS bool
AS 'MODULE_PATHNAME', 'zarvik_job_is_running' LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zarvik_internal.job_is_running(int8) IS 'whether a worker runs the job now';
CREATE FUNCTION zarvik_internal.job_signal(job int8, force bool) RETURNS int4
AS 'MODULE_PATHNAME', 'zarvik_job_signal' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zarvik_internal.job_signal(int8, bool) IS 'cancels (force: terminates) the worker running a job';
CREATE FUNCTION zarvik_internal.job_wait(job int8, timeout_ms int4) RETURNS bool
AS 'MODULE_PATHNAME', 'zarvik_job_wait' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zarvik_internal.job_wait(int8, int4) IS 'waits until no worker runs the job';
CREATE FUNCTION zarvik_internal.job_engine_active() RETURNS bool
AS 'MODULE_PATHNAME', 'zarvik_job_engine_active' LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION zarvik_internal.job_engine_active() IS 'whether jobs run by themselves in this server';
CREATE FUNCTION zarvik_internal.job_owner_needs_login() RETURNS bool
AS 'MODULE_PATHNAME', 'zarvik_job_owner_needs_login' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION zarvik_internal.job_owner_needs_login() IS 'whether job workers can connect only as roles with LOGIN (before PostgreSQL 17)';

-- ---- Support in PL/pgSQL ----

-- oradate in the zone zarvik.timezone, to an absolute date and back.
CREATE FUNCTION zarvik_internal.job_from_oradate(d timestamp) RETURNS timestamptz
LANGUAGE sql STABLE PARALLEL SAFE SET search_path = pg_catalog, pg_temp
AS $$ SELECT pg_catalog.timezone(pg_catalog.current_setting('zarvik.timezone'), d) $$;
COMMENT ON FUNCTION zarvik_internal.job_from_oradate(timestamp) IS 'an oradate of zarvik.timezone as an absolute date';
CREATE FUNCTION zarvik_internal.job_to_oradate(t timestamptz) RETURNS oracle.oradate
LANGUAGE sql STABLE PARALLEL SAFE SET search_path = pg_catalog, pg_temp
AS $$ SELECT CAST(pg_catalog.timezone(pg_catalog.current_setting('zarvik.timezone'), t) AS oracle.oradate) $$;
COMMENT ON FUNCTION zarvik_internal.job_to_oradate(timestamptz) IS 'an absolute date as an oradate of zarvik.timezone';

-- The owner of any job (row security aside), for telling "not yours" from "not there".
CREATE FUNCTION zarvik_internal.job_owner(job int8) RETURNS oid
LANGUAGE sql STABLE SECURITY DEFINER PARALLEL SAFE SET search_path = pg_catalog, pg_temp
AS $$ SELECT j.owner::oid FROM zarvik_internal.jobs j WHERE j.job OPERATOR(pg_catalog.=) $1 $$;
COMMENT ON FUNCTION zarvik_internal.job_owner(int8) IS 'the owner of a job';
CREATE FUNCTION zarvik_internal.job_owner_of(job_name text) RETURNS oid
LANGUAGE sql STABLE SECURITY DEFINER PARALLEL SAFE SET search_path = pg_catalog, pg_temp
AS $$ SELECT j.owner::oid FROM zarvik_internal.jobs j WHERE j.job_name OPERATOR(pg_catalog.=) $1 LIMIT 1 $$;
COMMENT ON FUNCTION zarvik_internal.job_owner_of(text) IS 'an owner of a scheduler job of that name';

-- The WARNING of a server where nothing runs by itself, and of an owner no worker can be.
CREATE FUNCTION zarvik_internal.job_notice(owner regrole) RETURNS void
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF NOT zarvik_internal.job_engine_active() THEN
        RAISE WARNING 'jobs do not run by themselves in this server'
            USING DETAIL = 'zarvik is not in shared_preload_libraries, or zarvik.job_queue_processes is 0.',
                  HINT = 'Run it in this session with dbms_job.run or dbms_scheduler.run_job, or preload zarvik.';
    ELSIF zarvik_internal.job_owner_needs_login()
          AND NOT (SELECT r.rolcanlogin FROM pg_catalog.pg_roles r WHERE r.oid OPERATOR(pg_catalog.=) owner) THEN
        RAISE WARNING 'jobs of role "%" do not run by themselves', owner
            USING DETAIL = 'Before PostgreSQL 17 a job worker can connect only as a role with LOGIN.';
    END IF;
END $$;
COMMENT ON FUNCTION zarvik_internal.job_notice(regrole) IS 'warns when the jobs of a role will not run by themselves';

-- A DBMS_JOB job, locked for a change; 42501 for another role's job.
CREATE FUNCTION zarvik_internal.job_lock(job int8) RETURNS zarvik_internal.jobs
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    r zarvik_internal.jobs;
BEGIN
    IF job IS NULL THEN
        RAISE EXCEPTION 'job must not be NULL' USING ERRCODE = 'null_value_not_allowed';
    END IF;
    SELECT * INTO r FROM zarvik_internal.jobs j
    WHERE j.job OPERATOR(pg_catalog.=) job_lock.job
      AND j.job_type OPERATOR(pg_catalog.=) 'DBMS_JOB' FOR UPDATE;
    IF NOT FOUND THEN
        IF zarvik_internal.job_owner(job) IS NOT NULL THEN
            RAISE EXCEPTION 'job % belongs to another role', job USING ERRCODE = 'insufficient_privilege',
                HINT = 'A role can change only its own jobs.';
        END IF;
        RAISE EXCEPTION 'job % is not in the job queue', job USING ERRCODE = 'undefined_object';
    END IF;
    RETURN r;
END $$;
COMMENT ON FUNCTION zarvik_internal.job_lock(int8) IS 'a DBMS_JOB job of the current role, locked';

-- Refuses an interval that does not give a future date (Oracle checks it at submit time).
CREATE FUNCTION zarvik_internal.job_check_interval(expr text, settings text[], owner regrole)
RETURNS void LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v timestamptz;
BEGIN
    IF expr IS NULL THEN
        RETURN;
    END IF;
    v := zarvik_internal.job_eval_interval(expr, settings, owner);
    IF v IS NOT NULL AND v OPERATOR(pg_catalog.<=) pg_catalog.statement_timestamp() THEN
        RAISE EXCEPTION 'interval must evaluate to a time in the future: "%"', expr
            USING ERRCODE = 'invalid_parameter_value';
    END IF;
END $$;
COMMENT ON FUNCTION zarvik_internal.job_check_interval(text, text[], regrole) IS 'refuses an interval that does not evaluate to a future date';

CREATE FUNCTION zarvik_internal.job_submit(what text, next_date timestamp, "interval" text,
    no_parse bool, settings text[], schema_user name) RETURNS int8
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_owner regrole := CAST(zarvik_internal.job_current_role() AS regrole);
    v_job int8;
BEGIN
    IF what IS NULL OR next_date IS NULL THEN
        RAISE EXCEPTION 'what and next_date must not be NULL' USING ERRCODE = 'null_value_not_allowed';
    END IF;
    PERFORM zarvik_internal.job_check_interval("interval", settings, v_owner);
    INSERT INTO zarvik_internal.jobs (owner, schema_user, job_type, what, repeat_interval,
                                      time_zone, next_date, settings)
    VALUES (v_owner, coalesce(schema_user, ''), 'DBMS_JOB', what, "interval",
            pg_catalog.current_setting('zarvik.timezone'),
            zarvik_internal.job_from_oradate(next_date), settings)
    RETURNING job INTO v_job;
    PERFORM zarvik_internal.job_notice(v_owner);
    RETURN v_job;
END $$;
COMMENT ON FUNCTION zarvik_internal.job_submit(text, timestamp, text, bool, text[], name) IS 'stores a new DBMS_JOB job';

-- The next date of a scheduler job after after (NULL: none).
CREATE FUNCTION zarvik_internal.job_schedule_next(r zarvik_internal.jobs, after timestamptz)
RETURNS timestamptz LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF r.repeat_interval IS NULL THEN
        RETURN NULL;
    ELSIF pg_catalog.strpos(r.repeat_interval, '=') OPERATOR(pg_catalog.>) 0 THEN
        RETURN zarvik_internal.job_calendar_next(r.repeat_interval, r.time_zone,
                                                 coalesce(r.start_date, after), after);
    END IF;
    RETURN zarvik_internal.job_eval_interval(r.repeat_interval, r.settings, r.owner);
END $$;
COMMENT ON FUNCTION zarvik_internal.job_schedule_next(zarvik_internal.jobs, timestamptz) IS 'the next date of a scheduler job after a date';

-- The first date of a scheduler job enabled now: its start date, or the first date of its
-- calendar from the start date on that is not in the past.
CREATE FUNCTION zarvik_internal.job_schedule_first(r zarvik_internal.jobs) RETURNS timestamptz
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_start timestamptz := coalesce(r.start_date, pg_catalog.statement_timestamp());
    v_from timestamptz := pg_catalog.statement_timestamp();
BEGIN
    IF r.repeat_interval IS NULL OR pg_catalog.strpos(r.repeat_interval, '=') OPERATOR(pg_catalog.=) 0 THEN
        RETURN v_start;
    END IF;
    IF v_start OPERATOR(pg_catalog.>) v_from THEN
        v_from := v_start;
    END IF;
    RETURN zarvik_internal.job_calendar_next(r.repeat_interval, r.time_zone, v_start,
                                             v_from OPERATOR(pg_catalog.-) interval '1 second');
END $$;
COMMENT ON FUNCTION zarvik_internal.job_schedule_first(zarvik_internal.jobs) IS 'the first date of a scheduler job enabled now';

-- Checks a repeat interval: a calendaring expression, or an expression giving a date.
CREATE FUNCTION zarvik_internal.job_check_repeat(repeat_interval text, settings text[], owner regrole)
RETURNS void LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF repeat_interval IS NULL THEN
        RETURN;
    ELSIF pg_catalog.strpos(repeat_interval, '=') OPERATOR(pg_catalog.>) 0 THEN
        PERFORM zarvik_internal.job_calendar_check(repeat_interval);
    ELSE
        PERFORM zarvik_internal.job_check_interval(repeat_interval, settings, owner);
    END IF;
END $$;
COMMENT ON FUNCTION zarvik_internal.job_check_repeat(text, text[], regrole) IS 'refuses a malformed repeat interval';

-- ---- What the workers call (as the job's owner) ----

-- The earliest date a job of this database is due, of any owner, running jobs aside.
CREATE FUNCTION zarvik_internal.job_next_due(OUT due timestamptz, OUT owner oid) RETURNS SETOF record
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT * FROM (
        (SELECT CAST('-infinity' AS timestamptz), j.owner::oid FROM zarvik_internal.jobs j
         WHERE j.run_now AND NOT zarvik_internal.job_is_running(j.job) LIMIT 1)
        UNION ALL
        (SELECT j.next_date, j.owner::oid FROM zarvik_internal.jobs j
         WHERE j.enabled AND NOT j.broken AND j.next_date IS NOT NULL
           AND NOT zarvik_internal.job_is_running(j.job)
           AND (NOT zarvik_internal.job_owner_needs_login()
                OR EXISTS (SELECT FROM pg_catalog.pg_roles r
                           WHERE r.oid OPERATOR(pg_catalog.=) j.owner AND r.rolcanlogin))
         ORDER BY j.next_date LIMIT 1)) d
    LIMIT 1
$$;
COMMENT ON FUNCTION zarvik_internal.job_next_due() IS 'the earliest due date of the jobs of this database';

-- The next date of a job about to run: DBMS_JOB evaluates its interval when the job starts.
CREATE FUNCTION zarvik_internal.job_start(job int8) RETURNS timestamptz
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    r zarvik_internal.jobs;
BEGIN
    SELECT * INTO r FROM zarvik_internal.jobs j WHERE j.job OPERATOR(pg_catalog.=) job_start.job;
    IF NOT FOUND OR r.repeat_interval IS NULL THEN
        RETURN NULL;
    ELSIF r.job_type OPERATOR(pg_catalog.=) 'DBMS_JOB' THEN
        RETURN zarvik_internal.job_eval_interval(r.repeat_interval, r.settings, r.owner);
    END IF;
    RETURN zarvik_internal.job_schedule_next(r, pg_catalog.clock_timestamp());
END $$;
COMMENT ON FUNCTION zarvik_internal.job_start(int8) IS 'the next date of a job that starts now';

CREATE FUNCTION zarvik_internal.job_prune_log() RETURNS void
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    DELETE FROM zarvik_internal.job_run_details d
    WHERE d.log_date OPERATOR(pg_catalog.<) (pg_catalog.now() OPERATOR(pg_catalog.-)
          (CAST(pg_catalog.current_setting('zarvik.job_log_history') AS int4) OPERATOR(pg_catalog.*) interval '1 day'))
$$;
COMMENT ON FUNCTION zarvik_internal.job_prune_log() IS 'deletes the run log older than zarvik.job_log_history days';

-- Records the end of a run: the job's next date, its counts, its state, the run log.
CREATE FUNCTION zarvik_internal.job_finish(job int8, ok bool, next_date timestamptz,
    started timestamptz, err_state text, err_message text, stopped bool) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    r zarvik_internal.jobs;
    v_now timestamptz := pg_catalog.clock_timestamp();
    v_duration interval := v_now OPERATOR(pg_catalog.-) started;
    v_failures int4;
    v_runs int8;
    v_fails int8;
    v_state text;
    v_next timestamptz := next_date;
    v_requested bool;
BEGIN
    SELECT * INTO r FROM zarvik_internal.jobs j WHERE j.job OPERATOR(pg_catalog.=) job_finish.job FOR UPDATE;
    IF NOT FOUND THEN
        RETURN; -- removed while it ran
    END IF;
    -- a run that run_job asked for leaves the schedule as it was
    v_requested := r.run_now AND (r.next_date IS NULL OR r.next_date OPERATOR(pg_catalog.>) started
                                  OR NOT r.enabled OR r.broken);
    IF r.job_type OPERATOR(pg_catalog.=) 'DBMS_JOB' THEN
        IF ok THEN
            IF (r.repeat_interval IS NULL OR v_next IS NULL) AND NOT v_requested THEN
                DELETE FROM zarvik_internal.jobs j WHERE j.job OPERATOR(pg_catalog.=) r.job;
                RETURN;
            END IF;
            UPDATE zarvik_internal.jobs j
            SET last_date = started, failures = 0, run_now = false,
                next_date = CASE WHEN v_requested THEN r.next_date ELSE v_next END,
                total_time = r.total_time OPERATOR(pg_catalog.+) pg_catalog.date_part('epoch', v_duration)
            WHERE j.job OPERATOR(pg_catalog.=) r.job;
        ELSE
            -- Oracle's backoff: one minute, doubling, never past the interval's next date;
            -- broken after 16 failures in a row
            v_failures := r.failures OPERATOR(pg_catalog.+) 1;
            UPDATE zarvik_internal.jobs j
            SET failures = v_failures, run_now = false,
                broken = v_failures OPERATOR(pg_catalog.>=) 16,
                next_date = CASE WHEN v_requested THEN r.next_date ELSE
                    LEAST(v_now OPERATOR(pg_catalog.+) (interval '1 minute'
                                     OPERATOR(pg_catalog.*) pg_catalog.power(2, LEAST(v_failures OPERATOR(pg_catalog.-) 1, 30))),
                                     v_next) END,
                total_time = r.total_time OPERATOR(pg_catalog.+) pg_catalog.date_part('epoch', v_duration)
            WHERE j.job OPERATOR(pg_catalog.=) r.job;
        END IF;
        RETURN;
    END IF;

    INSERT INTO zarvik_internal.job_run_details (owner, job, job_name, status, error_number,
        req_start_date, actual_start_date, run_duration, additional_info)
    VALUES (r.owner, r.job, r.job_name,
            CASE WHEN ok THEN 'SUCCEEDED' WHEN stopped THEN 'STOPPED' ELSE 'FAILED' END,
            CASE WHEN ok OR stopped THEN 0 ELSE 1 END,
            r.next_date, started, v_duration,
            CASE WHEN NOT ok THEN err_state OPERATOR(pg_catalog.||) ': ' OPERATOR(pg_catalog.||) err_message END);
    PERFORM zarvik_internal.job_prune_log();
    v_runs := r.run_count OPERATOR(pg_catalog.+) 1;
    v_fails := r.failure_count OPERATOR(pg_catalog.+) CASE WHEN ok OR stopped THEN 0 ELSE 1 END;
    IF v_requested THEN
        UPDATE zarvik_internal.jobs j
        SET run_now = false, run_count = v_runs, failure_count = v_fails,
            last_start_date = started, last_run_duration = v_duration
        WHERE j.job OPERATOR(pg_catalog.=) r.job;
        RETURN;
    END IF;
    IF r.repeat_interval IS NULL THEN
        v_state := CASE WHEN ok THEN 'SUCCEEDED' WHEN stopped THEN 'STOPPED' ELSE 'FAILED' END;
        v_next := NULL;
    ELSIF v_next IS NULL OR v_next OPERATOR(pg_catalog.>) r.end_date
          OR v_runs OPERATOR(pg_catalog.>=) r.max_runs THEN
        v_state := 'COMPLETED';
        v_next := NULL;
    ELSIF NOT ok AND NOT stopped AND v_fails OPERATOR(pg_catalog.>=) r.max_failures THEN
        v_state := 'BROKEN';
    ELSE
        v_state := 'SCHEDULED';
    END IF;
    IF v_state OPERATOR(pg_catalog.<>) 'SCHEDULED' AND r.auto_drop THEN
        DELETE FROM zarvik_internal.jobs j WHERE j.job OPERATOR(pg_catalog.=) r.job;
        RETURN;
    END IF;
    UPDATE zarvik_internal.jobs j
    SET run_now = false, run_count = v_runs, failure_count = v_fails,
        last_start_date = started, last_run_duration = v_duration,
        last_date = CASE WHEN ok THEN started ELSE r.last_date END,
        state = v_state, next_date = v_next,
        enabled = v_state OPERATOR(pg_catalog.=) 'SCHEDULED',
        broken = v_state OPERATOR(pg_catalog.=) 'BROKEN'
    WHERE j.job OPERATOR(pg_catalog.=) r.job;
END $$;
COMMENT ON FUNCTION zarvik_internal.job_finish(int8, bool, timestamptz, timestamptz, text, text, bool) IS 'records the end of a job''s run';

-- ---- DBMS_JOB ----

CREATE PROCEDURE dbms_job.submit(INOUT job int8, what text,
    next_date timestamp DEFAULT oracle.sysdate(), "interval" text DEFAULT NULL,
    no_parse bool DEFAULT false)
LANGUAGE plpgsql AS $$
BEGIN
    job := zarvik_internal.job_submit(what, next_date, "interval", no_parse,
                                      zarvik_internal.job_settings(), pg_catalog.current_schema());
END $$;
COMMENT ON PROCEDURE dbms_job.submit(int8, text, timestamp, text, bool) IS 'submits a job run at next_date and then at each date interval gives; sets job to its number';
CREATE FUNCTION dbms_job.submit(what text, next_date timestamp DEFAULT oracle.sysdate(),
    "interval" text DEFAULT NULL) RETURNS int8
LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS $$ SELECT zarvik_internal.job_submit(what, next_date, "interval", false,
                                        zarvik_internal.job_settings(), pg_catalog.current_schema()) $$;
COMMENT ON FUNCTION dbms_job.submit(text, timestamp, text) IS 'submits a job run at next_date and then at each date interval gives; returns its number';

CREATE FUNCTION dbms_job.remove(job int8) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    PERFORM zarvik_internal.job_lock(job);
    DELETE FROM zarvik_internal.jobs j WHERE j.job OPERATOR(pg_catalog.=) remove.job;
END $$;
COMMENT ON FUNCTION dbms_job.remove(int8) IS 'removes a job';

CREATE FUNCTION dbms_job.change(job int8, what text, next_date timestamp, "interval" text)
RETURNS void LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    r zarvik_internal.jobs := zarvik_internal.job_lock(job);
BEGIN
    PERFORM zarvik_internal.job_check_interval("interval", r.settings, r.owner);
    UPDATE zarvik_internal.jobs j
    SET what = coalesce(change.what, r.what),
        next_date = coalesce(zarvik_internal.job_from_oradate(change.next_date), r.next_date),
        repeat_interval = coalesce(change."interval", r.repeat_interval)
    WHERE j.job OPERATOR(pg_catalog.=) r.job;
END $$;
COMMENT ON FUNCTION dbms_job.change(int8, text, timestamp, text) IS 'changes what, next_date and interval of a job (NULL: unchanged)';

CREATE FUNCTION dbms_job.what(job int8, what text) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF what IS NULL THEN
        RAISE EXCEPTION 'what must not be NULL' USING ERRCODE = 'null_value_not_allowed';
    END IF;
    PERFORM zarvik_internal.job_lock(job);
    UPDATE zarvik_internal.jobs j SET what = what.what WHERE j.job OPERATOR(pg_catalog.=) what.job;
END $$;
COMMENT ON FUNCTION dbms_job.what(int8, text) IS 'changes the code of a job';

CREATE FUNCTION dbms_job.next_date(job int8, next_date timestamp) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF next_date IS NULL THEN
        RAISE EXCEPTION 'next_date must not be NULL' USING ERRCODE = 'null_value_not_allowed';
    END IF;
    PERFORM zarvik_internal.job_lock(job);
    UPDATE zarvik_internal.jobs j SET next_date = zarvik_internal.job_from_oradate(next_date.next_date)
    WHERE j.job OPERATOR(pg_catalog.=) next_date.job;
END $$;
COMMENT ON FUNCTION dbms_job.next_date(int8, timestamp) IS 'changes when a job runs next';

CREATE FUNCTION dbms_job."interval"(job int8, "interval" text) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    r zarvik_internal.jobs := zarvik_internal.job_lock(job);
BEGIN
    PERFORM zarvik_internal.job_check_interval("interval", r.settings, r.owner);
    UPDATE zarvik_internal.jobs j SET repeat_interval = "interval"."interval"
    WHERE j.job OPERATOR(pg_catalog.=) r.job;
END $$;
COMMENT ON FUNCTION dbms_job."interval"(int8, text) IS 'changes the interval of a job (NULL: run once more, then remove)';

CREATE FUNCTION dbms_job.broken(job int8, broken bool, next_date timestamp DEFAULT oracle.sysdate())
RETURNS void LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF broken IS NULL THEN
        RAISE EXCEPTION 'broken must not be NULL' USING ERRCODE = 'null_value_not_allowed';
    END IF;
    PERFORM zarvik_internal.job_lock(job);
    UPDATE zarvik_internal.jobs j
    SET broken = broken.broken,
        next_date = CASE WHEN broken.broken THEN j.next_date
                         ELSE coalesce(zarvik_internal.job_from_oradate(broken.next_date), j.next_date) END
    WHERE j.job OPERATOR(pg_catalog.=) broken.job;
END $$;
COMMENT ON FUNCTION dbms_job.broken(int8, bool, timestamp) IS 'marks a job broken (it does not run) or not broken (it runs at next_date)';

CREATE FUNCTION dbms_job.run(job int8, force bool DEFAULT false) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    r zarvik_internal.jobs := zarvik_internal.job_lock(job);
    v_start timestamptz := pg_catalog.clock_timestamp();
    v_next timestamptz;
BEGIN
    IF r.repeat_interval IS NOT NULL THEN
        v_next := zarvik_internal.job_eval_interval(r.repeat_interval, r.settings, r.owner);
    END IF;
    PERFORM zarvik_internal.job_execute(r.job, r.what, r.job_type, r.arguments, r.settings, r.owner);
    IF v_next IS NULL THEN
        DELETE FROM zarvik_internal.jobs j WHERE j.job OPERATOR(pg_catalog.=) r.job;
        RETURN;
    END IF;
    UPDATE zarvik_internal.jobs j
    SET last_date = v_start, next_date = v_next, failures = 0, broken = false,
        total_time = r.total_time OPERATOR(pg_catalog.+)
                     pg_catalog.date_part('epoch', pg_catalog.clock_timestamp() OPERATOR(pg_catalog.-) v_start)
    WHERE j.job OPERATOR(pg_catalog.=) r.job;
END $$;
COMMENT ON FUNCTION dbms_job.run(int8, bool) IS 'runs a job now in this session, as its owner; a success clears broken and sets the next date';

CREATE VIEW dbms_job.all_jobs AS
SELECT j.job, r.rolname AS log_user, r.rolname AS priv_user, j.schema_user,
       zarvik_internal.job_to_oradate(j.last_date) AS last_date,
       zarvik_internal.job_to_oradate(x.started) AS this_date,
       CASE WHEN j.broken THEN CAST(timestamp '4000-01-01' AS oracle.oradate)
            ELSE zarvik_internal.job_to_oradate(j.next_date) END AS next_date,
       CAST(j.total_time AS numeric) AS total_time,
       CASE WHEN j.broken THEN 'Y' ELSE 'N' END AS broken,
       j.repeat_interval AS "interval", j.failures, j.what
FROM zarvik_internal.jobs j
JOIN pg_catalog.pg_roles r ON r.oid OPERATOR(pg_catalog.=) j.owner
LEFT JOIN zarvik_internal.job_running() x ON x.job OPERATOR(pg_catalog.=) j.job
WHERE j.job_type OPERATOR(pg_catalog.=) 'DBMS_JOB'
  AND (j.owner OPERATOR(pg_catalog.=) zarvik_internal.job_current_role()
       OR (SELECT u.rolsuper FROM pg_catalog.pg_roles u
           WHERE u.oid OPERATOR(pg_catalog.=) zarvik_internal.job_current_role()));
COMMENT ON VIEW dbms_job.all_jobs IS 'the DBMS_JOB jobs the current role can see: its own, every job for a superuser';
GRANT SELECT ON dbms_job.all_jobs TO PUBLIC;
CREATE VIEW dbms_job.user_jobs AS
SELECT a.* FROM dbms_job.all_jobs a
WHERE a.log_user OPERATOR(pg_catalog.=) CURRENT_USER;
COMMENT ON VIEW dbms_job.user_jobs IS 'the DBMS_JOB jobs of the current role';
GRANT SELECT ON dbms_job.user_jobs TO PUBLIC;

-- ---- DBMS_SCHEDULER ----

-- Oracle's names: upper case unless quoted.
CREATE FUNCTION zarvik_internal.job_canonical_name(name text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE SET search_path = pg_catalog, pg_temp AS $$
    SELECT CASE WHEN n OPERATOR(pg_catalog.~) '^".*"$'
                THEN pg_catalog.replace(pg_catalog.substr(n, 2, pg_catalog.length(n) OPERATOR(pg_catalog.-) 2), '""', '"')
                ELSE pg_catalog.upper(n) END
    FROM pg_catalog.btrim(name) n
$$;
COMMENT ON FUNCTION zarvik_internal.job_canonical_name(text) IS 'a scheduler object name as Oracle keeps it';

-- A scheduler job of the current role (any role's for a superuser), locked.
CREATE FUNCTION zarvik_internal.job_lock_named(job_name text) RETURNS zarvik_internal.jobs
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_name text := zarvik_internal.job_canonical_name(job_name);
    r zarvik_internal.jobs;
BEGIN
    IF v_name IS NULL OR v_name OPERATOR(pg_catalog.=) '' THEN
        RAISE EXCEPTION 'job_name must not be NULL or empty' USING ERRCODE = 'null_value_not_allowed';
    END IF;
    SELECT * INTO r FROM zarvik_internal.jobs j
    WHERE j.job_name OPERATOR(pg_catalog.=) v_name
    ORDER BY j.owner OPERATOR(pg_catalog.<>) zarvik_internal.job_current_role()
    LIMIT 1 FOR UPDATE;
    IF NOT FOUND THEN
        IF zarvik_internal.job_owner_of(v_name) IS NOT NULL THEN
            RAISE EXCEPTION 'job "%" belongs to another role', v_name USING ERRCODE = 'insufficient_privilege',
                HINT = 'A role can change only its own jobs.';
        END IF;
        RAISE EXCEPTION 'job "%" does not exist', v_name USING ERRCODE = 'undefined_object';
    END IF;
    RETURN r;
END $$;
COMMENT ON FUNCTION zarvik_internal.job_lock_named(text) IS 'a scheduler job of the current role, locked';

-- The names of a comma-separated list.
CREATE FUNCTION zarvik_internal.job_name_list(names text) RETURNS SETOF text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE SET search_path = pg_catalog, pg_temp AS $$
    SELECT n FROM pg_catalog.regexp_split_to_table(names, ',') n
    WHERE pg_catalog.btrim(n) OPERATOR(pg_catalog.<>) ''
$$;
COMMENT ON FUNCTION zarvik_internal.job_name_list(text) IS 'the names of a comma-separated list';

-- The action of a STORED_PROCEDURE job is a (qualified) procedure name and nothing else.
CREATE FUNCTION zarvik_internal.job_check_action(job_type text, job_action text) RETURNS void
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF job_type OPERATOR(pg_catalog.=) 'STORED_PROCEDURE' AND job_action OPERATOR(pg_catalog.!~)
       '^\s*("([^"]|"")+"|[^\s."();,0-9$][^\s."();,]*)(\s*\.\s*("([^"]|"")+"|[^\s."();,0-9$][^\s."();,]*))*\s*$' THEN
        RAISE EXCEPTION 'job_action "%" is not the name of a procedure', job_action
            USING ERRCODE = 'invalid_parameter_value',
                  HINT = 'Give the arguments of a STORED_PROCEDURE job with dbms_scheduler.set_job_argument_value.';
    END IF;
END $$;
COMMENT ON FUNCTION zarvik_internal.job_check_action(text, text) IS 'refuses a STORED_PROCEDURE action that is not a procedure name';

CREATE FUNCTION zarvik_internal.job_create(job_name text, job_type text, job_action text,
    number_of_arguments int4, start_date timestamptz, repeat_interval text, end_date timestamptz,
    job_class text, enabled bool, auto_drop bool, comments text, settings text[],
    schema_user name, time_zone text) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_owner regrole := CAST(zarvik_internal.job_current_role() AS regrole);
    v_name text := zarvik_internal.job_canonical_name(job_name);
    v_type text := pg_catalog.upper(pg_catalog.btrim(job_type));
BEGIN
    IF v_name IS NULL OR v_name OPERATOR(pg_catalog.=) '' OR job_action IS NULL THEN
        RAISE EXCEPTION 'job_name and job_action must not be NULL' USING ERRCODE = 'null_value_not_allowed';
    END IF;
    IF v_type IS NULL OR v_type OPERATOR(pg_catalog.<>) ALL (ARRAY['PLSQL_BLOCK', 'STORED_PROCEDURE']) THEN
        RAISE EXCEPTION 'job_type "%" is not supported', job_type USING ERRCODE = 'invalid_parameter_value',
            HINT = 'The job types are PLSQL_BLOCK and STORED_PROCEDURE.';
    END IF;
    IF number_of_arguments IS NULL OR number_of_arguments OPERATOR(pg_catalog.<) 0
       OR number_of_arguments OPERATOR(pg_catalog.>) 255
       OR (v_type OPERATOR(pg_catalog.=) 'PLSQL_BLOCK' AND number_of_arguments OPERATOR(pg_catalog.<>) 0) THEN
        RAISE EXCEPTION 'invalid number_of_arguments % for a % job', number_of_arguments, v_type
            USING ERRCODE = 'invalid_parameter_value',
                  HINT = 'A STORED_PROCEDURE job takes 0 to 255 arguments, a PLSQL_BLOCK job none.';
    END IF;
    IF end_date OPERATOR(pg_catalog.<) start_date THEN
        RAISE EXCEPTION 'end_date is before start_date' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    PERFORM zarvik_internal.job_check_action(v_type, job_action);
    PERFORM zarvik_internal.job_check_repeat(repeat_interval, settings, v_owner);
    IF EXISTS (SELECT FROM zarvik_internal.jobs j
               WHERE j.owner OPERATOR(pg_catalog.=) v_owner AND j.job_name OPERATOR(pg_catalog.=) v_name) THEN
        RAISE EXCEPTION 'job "%" already exists', v_name USING ERRCODE = 'duplicate_object';
    END IF;
    INSERT INTO zarvik_internal.jobs (job_name, owner, schema_user, job_type, what,
        number_of_arguments, arguments, repeat_interval, time_zone, start_date, end_date,
        enabled, state, auto_drop, job_class, comments, settings)
    VALUES (v_name, v_owner, coalesce(schema_user, ''), v_type, job_action, number_of_arguments,
            pg_catalog.array_fill(NULL::text, ARRAY[number_of_arguments]), repeat_interval,
            time_zone, start_date, end_date, false, 'DISABLED', coalesce(auto_drop, true),
            job_class, comments, settings);
    IF enabled THEN
        PERFORM dbms_scheduler.enable('"' OPERATOR(pg_catalog.||) pg_catalog.replace(v_name, '"', '""') OPERATOR(pg_catalog.||) '"');
    END IF;
END $$;
COMMENT ON FUNCTION zarvik_internal.job_create(text, text, text, int4, timestamptz, text, timestamptz, text, bool, bool, text, text[], name, text) IS 'stores a new DBMS_SCHEDULER job';

CREATE FUNCTION dbms_scheduler.create_job(job_name text, job_type text, job_action text,
    number_of_arguments int4 DEFAULT 0, start_date timestamptz DEFAULT NULL,
    repeat_interval text DEFAULT NULL, end_date timestamptz DEFAULT NULL,
    job_class text DEFAULT 'DEFAULT_JOB_CLASS', enabled bool DEFAULT false,
    auto_drop bool DEFAULT true, comments text DEFAULT NULL) RETURNS void
LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS $$ SELECT zarvik_internal.job_create(job_name, job_type, job_action, number_of_arguments,
        start_date, repeat_interval, end_date, job_class, enabled, auto_drop, comments,
        zarvik_internal.job_settings(), pg_catalog.current_schema(),
        pg_catalog.current_setting('TimeZone')) $$;
COMMENT ON FUNCTION dbms_scheduler.create_job(text, text, text, int4, timestamptz, text, timestamptz, text, bool, bool, text) IS 'creates a job: a PL/pgSQL block or a procedure, run at start_date and then at each date of repeat_interval';

CREATE FUNCTION dbms_scheduler.enable(name text) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    n text;
    r zarvik_internal.jobs;
    v_next timestamptz;
BEGIN
    FOR n IN SELECT zarvik_internal.job_name_list(name) LOOP
        r := zarvik_internal.job_lock_named(n);
        IF r.enabled THEN
            CONTINUE;
        END IF;
        IF EXISTS (SELECT FROM pg_catalog.unnest(r.arguments) a WHERE a IS NULL) THEN
            RAISE EXCEPTION 'an argument of job "%" has no value', r.job_name
                USING ERRCODE = 'invalid_parameter_value',
                      HINT = 'Set every argument with dbms_scheduler.set_job_argument_value first.';
        END IF;
        v_next := zarvik_internal.job_schedule_first(r);
        UPDATE zarvik_internal.jobs j
        SET enabled = v_next IS NOT NULL AND (r.end_date IS NULL OR v_next OPERATOR(pg_catalog.<=) r.end_date),
            broken = false, next_date = v_next,
            state = CASE WHEN v_next IS NULL OR v_next OPERATOR(pg_catalog.>) r.end_date THEN 'COMPLETED'
                         ELSE 'SCHEDULED' END
        WHERE j.job OPERATOR(pg_catalog.=) r.job;
        PERFORM zarvik_internal.job_notice(r.owner);
    END LOOP;
END $$;
COMMENT ON FUNCTION dbms_scheduler.enable(text) IS 'enables jobs (a comma-separated list): they run at their next date';

CREATE FUNCTION dbms_scheduler.disable(name text, force bool DEFAULT false) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    n text;
    r zarvik_internal.jobs;
BEGIN
    FOR n IN SELECT zarvik_internal.job_name_list(name) LOOP
        r := zarvik_internal.job_lock_named(n);
        IF NOT coalesce(force, false) AND zarvik_internal.job_is_running(r.job) THEN
            RAISE EXCEPTION 'job "%" is running', r.job_name USING ERRCODE = 'object_in_use',
                HINT = 'Stop it first, or disable it with force => true.';
        END IF;
        UPDATE zarvik_internal.jobs j SET enabled = false, state = 'DISABLED'
        WHERE j.job OPERATOR(pg_catalog.=) r.job;
    END LOOP;
END $$;
COMMENT ON FUNCTION dbms_scheduler.disable(text, bool) IS 'disables jobs (a comma-separated list): they do not run until enabled';

CREATE FUNCTION dbms_scheduler.drop_job(job_name text, force bool DEFAULT false) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    n text;
    r zarvik_internal.jobs;
BEGIN
    FOR n IN SELECT zarvik_internal.job_name_list(job_name) LOOP
        r := zarvik_internal.job_lock_named(n);
        IF zarvik_internal.job_is_running(r.job) THEN
            IF NOT coalesce(force, false) THEN
                RAISE EXCEPTION 'job "%" is running', r.job_name USING ERRCODE = 'object_in_use',
                    HINT = 'Stop it first, or drop it with force => true.';
            END IF;
            PERFORM zarvik_internal.job_signal(r.job, true);
        END IF;
        DELETE FROM zarvik_internal.jobs j WHERE j.job OPERATOR(pg_catalog.=) r.job;
    END LOOP;
END $$;
COMMENT ON FUNCTION dbms_scheduler.drop_job(text, bool) IS 'drops jobs (a comma-separated list); force stops a running one first';

CREATE FUNCTION dbms_scheduler.run_job(job_name text, use_current_session bool DEFAULT true)
RETURNS void LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    r zarvik_internal.jobs := zarvik_internal.job_lock_named(job_name);
    v_start timestamptz := pg_catalog.clock_timestamp();
BEGIN
    IF EXISTS (SELECT FROM pg_catalog.unnest(r.arguments) a WHERE a IS NULL) THEN
        RAISE EXCEPTION 'an argument of job "%" has no value', r.job_name
            USING ERRCODE = 'invalid_parameter_value',
                  HINT = 'Set every argument with dbms_scheduler.set_job_argument_value first.';
    END IF;
    IF zarvik_internal.job_is_running(r.job) THEN
        RAISE EXCEPTION 'job "%" is running', r.job_name USING ERRCODE = 'object_in_use';
    END IF;
    IF NOT coalesce(use_current_session, true) THEN
        IF NOT zarvik_internal.job_engine_active() THEN
            RAISE EXCEPTION 'no job worker can run job "%"', r.job_name
                USING ERRCODE = 'object_not_in_prerequisite_state',
                      DETAIL = 'zarvik is not in shared_preload_libraries, or zarvik.job_queue_processes is 0.',
                      HINT = 'Run it with use_current_session => true.';
        END IF;
        UPDATE zarvik_internal.jobs j SET run_now = true WHERE j.job OPERATOR(pg_catalog.=) r.job;
        RETURN;
    END IF;
    PERFORM zarvik_internal.job_execute(r.job, r.what, r.job_type, r.arguments, r.settings, r.owner);
    INSERT INTO zarvik_internal.job_run_details (owner, job, job_name, status, req_start_date,
        actual_start_date, run_duration)
    VALUES (r.owner, r.job, r.job_name, 'SUCCEEDED', v_start, v_start,
            pg_catalog.clock_timestamp() OPERATOR(pg_catalog.-) v_start);
    UPDATE zarvik_internal.jobs j
    SET run_count = r.run_count OPERATOR(pg_catalog.+) 1, last_start_date = v_start,
        last_run_duration = pg_catalog.clock_timestamp() OPERATOR(pg_catalog.-) v_start
    WHERE j.job OPERATOR(pg_catalog.=) r.job;
END $$;
COMMENT ON FUNCTION dbms_scheduler.run_job(text, bool) IS 'runs a job now: in this session (as its owner), or in a worker after commit';

CREATE FUNCTION dbms_scheduler.stop_job(job_name text, force bool DEFAULT false) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    n text;
    r zarvik_internal.jobs;
    v_started timestamptz;
BEGIN
    FOR n IN SELECT zarvik_internal.job_name_list(job_name) LOOP
        -- not locked: the running worker holds the row until its run ends
        SELECT * INTO r FROM zarvik_internal.jobs j
        WHERE j.job_name OPERATOR(pg_catalog.=) zarvik_internal.job_canonical_name(n)
        ORDER BY j.owner OPERATOR(pg_catalog.<>) zarvik_internal.job_current_role() LIMIT 1;
        IF NOT FOUND THEN
            PERFORM zarvik_internal.job_lock_named(n); -- raises the error
        END IF;
        SELECT x.started INTO v_started FROM zarvik_internal.job_running() x
        WHERE x.job OPERATOR(pg_catalog.=) r.job;
        IF NOT FOUND OR zarvik_internal.job_signal(r.job, coalesce(force, false)) IS NULL THEN
            RAISE EXCEPTION 'job "%" is not running', r.job_name
                USING ERRCODE = 'object_not_in_prerequisite_state';
        END IF;
        IF NOT zarvik_internal.job_wait(r.job, 10000) THEN
            RAISE EXCEPTION 'job "%" did not stop within 10 seconds', r.job_name
                USING ERRCODE = 'object_in_use', HINT = 'Stop it with force => true.';
        END IF;
        IF coalesce(force, false) THEN
            -- the terminated worker recorded nothing: the run ends here as stopped
            PERFORM zarvik_internal.job_finish(r.job, false,
                zarvik_internal.job_schedule_next(r, pg_catalog.clock_timestamp()), v_started,
                '57P01', 'stopped by stop_job with force', true);
        END IF;
    END LOOP;
END $$;
COMMENT ON FUNCTION dbms_scheduler.stop_job(text, bool) IS 'stops running jobs (a comma-separated list): cancels the run, or with force terminates its worker';

CREATE FUNCTION dbms_scheduler.set_job_argument_value(job_name text, argument_position int4,
    argument_value text) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    r zarvik_internal.jobs := zarvik_internal.job_lock_named(job_name);
    v_args text[] := r.arguments;
BEGIN
    IF argument_position IS NULL OR argument_position OPERATOR(pg_catalog.<) 1
       OR argument_position OPERATOR(pg_catalog.>) r.number_of_arguments THEN
        RAISE EXCEPTION 'argument_position % is not an argument of job "%"', argument_position, r.job_name
            USING ERRCODE = 'invalid_parameter_value',
                  DETAIL = pg_catalog.format('The job has %s arguments.', r.number_of_arguments);
    END IF;
    v_args[argument_position] := argument_value;
    UPDATE zarvik_internal.jobs j SET arguments = v_args WHERE j.job OPERATOR(pg_catalog.=) r.job;
END $$;
COMMENT ON FUNCTION dbms_scheduler.set_job_argument_value(text, int4, text) IS 'sets the value of an argument of a STORED_PROCEDURE job';

CREATE FUNCTION dbms_scheduler.set_attribute(name text, attribute text, value text) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    r zarvik_internal.jobs := zarvik_internal.job_lock_named(name);
    v_attr text := pg_catalog.lower(pg_catalog.btrim(attribute));
BEGIN
    CASE v_attr
    WHEN 'job_action' THEN
        IF value IS NULL THEN
            RAISE EXCEPTION 'job_action must not be NULL' USING ERRCODE = 'null_value_not_allowed';
        END IF;
        PERFORM zarvik_internal.job_check_action(r.job_type, value);
        r.what := value;
    WHEN 'job_type' THEN
        PERFORM zarvik_internal.job_check_action(pg_catalog.upper(value), r.what);
        IF pg_catalog.upper(value) OPERATOR(pg_catalog.<>) ALL (ARRAY['PLSQL_BLOCK', 'STORED_PROCEDURE'])
           OR value IS NULL THEN
            RAISE EXCEPTION 'job_type "%" is not supported', value USING ERRCODE = 'invalid_parameter_value';
        END IF;
        r.job_type := pg_catalog.upper(value);
    WHEN 'number_of_arguments' THEN
        IF CAST(value AS int4) NOT BETWEEN 0 AND 255 THEN
            RAISE EXCEPTION 'invalid number_of_arguments %', value USING ERRCODE = 'invalid_parameter_value';
        END IF;
        r.arguments := r.arguments[1:CAST(value AS int4)] OPERATOR(pg_catalog.||)
            pg_catalog.array_fill(NULL::text, ARRAY[GREATEST(0, CAST(value AS int4)
                OPERATOR(pg_catalog.-) r.number_of_arguments)]);
        r.number_of_arguments := CAST(value AS int4);
    WHEN 'repeat_interval' THEN
        PERFORM zarvik_internal.job_check_repeat(value, r.settings, r.owner);
        r.repeat_interval := value;
    WHEN 'start_date' THEN
        r.start_date := CAST(value AS timestamptz);
    WHEN 'end_date' THEN
        r.end_date := CAST(value AS timestamptz);
    WHEN 'comments' THEN
        r.comments := value;
    WHEN 'auto_drop' THEN
        r.auto_drop := CAST(value AS bool);
    WHEN 'max_failures' THEN
        r.max_failures := CAST(value AS int4);
    WHEN 'max_runs' THEN
        r.max_runs := CAST(value AS int8);
    WHEN 'job_class' THEN
        r.job_class := value;
    ELSE
        RAISE EXCEPTION 'attribute "%" of a job is not supported', attribute
            USING ERRCODE = 'invalid_parameter_value',
                  HINT = 'The attributes are job_action, job_type, number_of_arguments, repeat_interval, start_date, end_date, comments, auto_drop, max_failures, max_runs and job_class.';
    END CASE;
    IF r.end_date OPERATOR(pg_catalog.<) r.start_date THEN
        RAISE EXCEPTION 'end_date is before start_date' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF r.enabled THEN
        r.next_date := zarvik_internal.job_schedule_first(r);
    END IF;
    UPDATE zarvik_internal.jobs j
    SET what = r.what, job_type = r.job_type, number_of_arguments = r.number_of_arguments,
        arguments = r.arguments, repeat_interval = r.repeat_interval, start_date = r.start_date,
        end_date = r.end_date, comments = r.comments, auto_drop = r.auto_drop,
        max_failures = r.max_failures, max_runs = r.max_runs, job_class = r.job_class,
        next_date = r.next_date
    WHERE j.job OPERATOR(pg_catalog.=) r.job;
END $$;
COMMENT ON FUNCTION dbms_scheduler.set_attribute(text, text, text) IS 'changes an attribute of a job';

CREATE FUNCTION dbms_scheduler.evaluate_calendar_string(calendar_string text,
    start_date timestamptz, return_date_after timestamptz, OUT next_run_date timestamptz)
AS 'MODULE_PATHNAME', 'dbms_scheduler_evaluate_calendar_string' LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_scheduler.evaluate_calendar_string(text, timestamptz, timestamptz) IS 'the first date of a calendaring expression after return_date_after (NULL: now), from start_date (NULL: now), in the session''s time zone';

CREATE VIEW dbms_scheduler.user_scheduler_jobs AS
SELECT j.job_name, j.job_type, j.what AS job_action, j.start_date, j.repeat_interval, j.end_date,
       CASE WHEN j.enabled THEN 'TRUE' ELSE 'FALSE' END AS enabled,
       CASE WHEN x.job IS NOT NULL THEN 'RUNNING' ELSE j.state END AS state,
       j.run_count, j.failure_count, j.last_start_date, j.last_run_duration,
       j.next_date AS next_run_date,
       CASE WHEN j.auto_drop THEN 'TRUE' ELSE 'FALSE' END AS auto_drop, j.comments
FROM zarvik_internal.jobs j
LEFT JOIN zarvik_internal.job_running() x ON x.job OPERATOR(pg_catalog.=) j.job
WHERE j.job_type OPERATOR(pg_catalog.<>) 'DBMS_JOB'
  AND j.owner OPERATOR(pg_catalog.=) zarvik_internal.job_current_role();
COMMENT ON VIEW dbms_scheduler.user_scheduler_jobs IS 'the DBMS_SCHEDULER jobs of the current role';
GRANT SELECT ON dbms_scheduler.user_scheduler_jobs TO PUBLIC;

CREATE VIEW dbms_scheduler.user_scheduler_job_run_details AS
SELECT d.log_id, d.log_date, d.job_name, d.status, d.error_number AS "error#",
       d.req_start_date, d.actual_start_date, d.run_duration, d.additional_info
FROM zarvik_internal.job_run_details d
WHERE d.owner OPERATOR(pg_catalog.=) zarvik_internal.job_current_role();
COMMENT ON VIEW dbms_scheduler.user_scheduler_job_run_details IS 'one row per run of a DBMS_SCHEDULER job of the current role';
GRANT SELECT ON dbms_scheduler.user_scheduler_job_run_details TO PUBLIC;
-- varchar2, nvarchar2: btree deduplication (support function 4, as text has).  Indexes built
-- before the update deduplicate once rebuilt (REINDEX).
DO $$
BEGIN
    IF pg_catalog.current_setting('server_version_num')::int >= 130000 THEN
        EXECUTE 'ALTER OPERATOR FAMILY oracle.varchar2_ops USING btree
            ADD FUNCTION 4 (oracle.varchar2, oracle.varchar2) pg_catalog.btvarstrequalimage(pg_catalog.oid)';
        EXECUTE 'ALTER OPERATOR FAMILY oracle.nvarchar2_ops USING btree
            ADD FUNCTION 4 (oracle.nvarchar2, oracle.nvarchar2) pg_catalog.btvarstrequalimage(pg_catalog.oid)';
    END IF;
END $$;

-- Initial privileges are the extension's own.  A GRANT or REVOKE in an update script records the
-- object's whole ACL of that moment as its initial privileges, the grants users had made
-- included (1.0 -> 1.1 revoked EXECUTE on the UTL_FILE functions from PUBLIC); pg_dump takes
-- initial privileges for the extension's and leaves them out of a dump, so those grants were
-- lost on restore.  The extension grants only to its owner and to PUBLIC: every other entry goes.
-- Every update script ends with this statement, after its own GRANTs and REVOKEs: keep this
-- section last.
UPDATE pg_catalog.pg_init_privs ip
SET initprivs = ARRAY(SELECT item FROM pg_catalog.unnest(ip.initprivs) AS item
                      WHERE (SELECT g.grantee FROM pg_catalog.aclexplode(ARRAY[item]) AS g LIMIT 1)
                            OPERATOR(pg_catalog.=) ANY (ARRAY[0, x.extowner]::pg_catalog.oid[]))
FROM pg_catalog.pg_extension x, pg_catalog.pg_depend d
WHERE x.extname OPERATOR(pg_catalog.=) 'zarvik'
  AND d.refclassid OPERATOR(pg_catalog.=) 'pg_catalog.pg_extension'::pg_catalog.regclass
  AND d.refobjid OPERATOR(pg_catalog.=) x.oid AND d.deptype OPERATOR(pg_catalog.=) 'e'
  AND ip.classoid OPERATOR(pg_catalog.=) d.classid AND ip.objoid OPERATOR(pg_catalog.=) d.objid
  AND ip.privtype OPERATOR(pg_catalog.=) 'e'
  AND EXISTS (SELECT FROM pg_catalog.aclexplode(ip.initprivs) AS g
              WHERE g.grantee OPERATOR(pg_catalog.<>) ALL (ARRAY[0, x.extowner]::pg_catalog.oid[]));
