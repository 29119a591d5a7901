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
