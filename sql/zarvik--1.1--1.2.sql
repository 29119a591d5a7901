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
