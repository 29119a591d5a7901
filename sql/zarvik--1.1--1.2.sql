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
