
-- Oracle's interval conversions and NEW_TIME.  Day-to-second values keep whole days in the day
-- field and less than a day in the time; year-to-month values use months only.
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
