
-- Oracle date arithmetic, TO_DATE, session time, and ROUND/TRUNC by format.
CREATE FUNCTION oracle.next_day(value date, weekday text) RETURNS date
AS 'MODULE_PATHNAME', 'next_day' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.next_day(date, text) IS 'the first date after the given one that falls on a weekday, given by name';
CREATE FUNCTION oracle.next_day(value date, weekday int4) RETURNS date
AS 'MODULE_PATHNAME', 'next_day_by_index' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.next_day(date, int4) IS 'the first date after the given one that falls on a weekday, given by number (1 Sunday to 7 Saturday)';
CREATE FUNCTION oracle.last_day(value date) RETURNS date
AS 'MODULE_PATHNAME', 'last_day' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.last_day(date) IS 'the last day of the date''s month';
CREATE FUNCTION oracle.months_between(date1 date, date2 date) RETURNS numeric
AS 'MODULE_PATHNAME', 'months_between' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.months_between(date, date) IS 'the number of months between two dates, fractions counted in 31sts of a month';
CREATE FUNCTION oracle.add_months(day date, value int4) RETURNS date
AS 'MODULE_PATHNAME', 'add_months' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.add_months(date, int4) IS 'the date some months later; a month end stays a month end';

-- These read zarvik.nls_date_format, zarvik.timezone, TimeZone or the statement start time.
CREATE FUNCTION oracle.to_date(str text) RETURNS timestamp
AS 'MODULE_PATHNAME', 'ora_to_date' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_date(text) IS 'converts text to a timestamp, read with zarvik.nls_date_format when it is set';
CREATE FUNCTION oracle.sysdate() RETURNS timestamp
AS 'MODULE_PATHNAME', 'zarvik_sysdate' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.sysdate() IS 'the statement start time in the zone zarvik.timezone';
CREATE FUNCTION oracle.sessiontimezone() RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_sessiontimezone' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.sessiontimezone() IS 'the session''s time zone';
CREATE FUNCTION oracle.dbtimezone() RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_dbtimezone' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.dbtimezone() IS 'the database time zone (zarvik.timezone)';

CREATE FUNCTION oracle.trunc(value date, fmt text) RETURNS date
AS 'MODULE_PATHNAME', 'ora_date_trunc' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.trunc(date, text) IS 'truncates a date to the unit of an Oracle format (Y, Q, MONTH, WW, IW, W, DDD, DAY, CC, ...)';
CREATE FUNCTION oracle.round(value date, fmt text) RETURNS date
AS 'MODULE_PATHNAME', 'ora_date_round' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.round(date, text) IS 'rounds a date to the unit of an Oracle format (Y, Q, MONTH, WW, IW, W, DDD, DAY, CC, ...)';
CREATE FUNCTION oracle.trunc(value timestamp, fmt text) RETURNS timestamp
AS 'MODULE_PATHNAME', 'ora_timestamp_trunc' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.trunc(timestamp, text) IS 'truncates a timestamp to the unit of an Oracle format (Y, Q, MONTH, DDD, HH, MI, ...)';
CREATE FUNCTION oracle.round(value timestamp, fmt text) RETURNS timestamp
AS 'MODULE_PATHNAME', 'ora_timestamp_round' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.round(timestamp, text) IS 'rounds a timestamp to the unit of an Oracle format (Y, Q, MONTH, DDD, HH, MI, ...)';
-- The session's time zone decides where a timestamptz day starts.
CREATE FUNCTION oracle.trunc(value timestamptz, fmt text) RETURNS timestamptz
AS 'MODULE_PATHNAME', 'ora_timestamptz_trunc' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.trunc(timestamptz, text) IS 'truncates a timestamp with time zone to the unit of an Oracle format, in the session''s time zone';
CREATE FUNCTION oracle.round(value timestamptz, fmt text) RETURNS timestamptz
AS 'MODULE_PATHNAME', 'ora_timestamptz_round' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.round(timestamptz, text) IS 'rounds a timestamp with time zone to the unit of an Oracle format, in the session''s time zone';

-- Without a format, ROUND and TRUNC work on the day.
CREATE FUNCTION oracle.trunc(value date) RETURNS date
AS $$ SELECT oracle.trunc($1, 'DDD') $$ LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.trunc(date) IS 'truncates a date to the day (format DDD)';
CREATE FUNCTION oracle.round(value date) RETURNS date
AS $$ SELECT oracle.round($1, 'DDD') $$ LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.round(date) IS 'rounds a date to the day (format DDD)';
CREATE FUNCTION oracle.trunc(value timestamp) RETURNS timestamp
AS $$ SELECT oracle.trunc($1, 'DDD') $$ LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.trunc(timestamp) IS 'truncates a timestamp to the day (format DDD)';
CREATE FUNCTION oracle.round(value timestamp) RETURNS timestamp
AS $$ SELECT oracle.round($1, 'DDD') $$ LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.round(timestamp) IS 'rounds a timestamp to the nearest day (format DDD)';
CREATE FUNCTION oracle.trunc(value timestamptz) RETURNS timestamptz
AS $$ SELECT oracle.trunc($1, 'DDD') $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.trunc(timestamptz) IS 'truncates a timestamp with time zone to the day in the session''s time zone';
CREATE FUNCTION oracle.round(value timestamptz) RETURNS timestamptz
AS $$ SELECT oracle.round($1, 'DDD') $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.round(timestamptz) IS 'rounds a timestamp with time zone to the nearest day in the session''s time zone';

-- The date functions on timestamps keep the time of day and return a timestamp.
CREATE FUNCTION oracle.add_months(day timestamp, value int4) RETURNS timestamp
AS 'MODULE_PATHNAME', 'add_months_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.last_day(value timestamp) RETURNS timestamp
AS 'MODULE_PATHNAME', 'last_day_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.next_day(value timestamp, weekday text) RETURNS timestamp
AS 'MODULE_PATHNAME', 'next_day_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.next_day(value timestamp, weekday int4) RETURNS timestamp
AS 'MODULE_PATHNAME', 'next_day_timestamp_by_index' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.months_between(date1 timestamp, date2 timestamp) RETURNS numeric
AS 'MODULE_PATHNAME', 'months_between_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.add_months(timestamp, int4) IS 'timestamp some months later, same time of day; a month end stays a month end';
COMMENT ON FUNCTION oracle.last_day(timestamp) IS 'last day of the month, same time of day';
COMMENT ON FUNCTION oracle.next_day(timestamp, text) IS 'first later day on the named weekday, same time of day';
COMMENT ON FUNCTION oracle.next_day(timestamp, int4) IS 'first later day on weekday 1 (Sunday) to 7, same time of day';
COMMENT ON FUNCTION oracle.months_between(timestamp, timestamp) IS 'months from date2 to date1, fractions in 31-day months';

-- With the timestamp and oradate forms beside the date ones, an untyped literal such as
-- add_months('2024-01-31', 1) would no longer resolve to the date form; these text forms catch
-- it (and text, varchar and varchar2 values) and behave exactly as the date forms.  Reading
-- the text as a date follows DateStyle.
CREATE FUNCTION oracle.add_months(day text, value int4) RETURNS date
AS $$ SELECT oracle.add_months($1::pg_catalog.date, $2) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.last_day(value text) RETURNS date
AS $$ SELECT oracle.last_day($1::pg_catalog.date) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.next_day(value text, weekday text) RETURNS date
AS $$ SELECT oracle.next_day($1::pg_catalog.date, $2) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.next_day(value text, weekday int4) RETURNS date
AS $$ SELECT oracle.next_day($1::pg_catalog.date, $2) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.months_between(date1 text, date2 text) RETURNS numeric
AS $$ SELECT oracle.months_between($1::pg_catalog.date, $2::pg_catalog.date) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.add_months(text, int4) IS 'add_months of the text read as a date';
COMMENT ON FUNCTION oracle.last_day(text) IS 'last_day of the text read as a date';
COMMENT ON FUNCTION oracle.next_day(text, text) IS 'next_day of the text read as a date';
COMMENT ON FUNCTION oracle.next_day(text, int4) IS 'next_day of the text read as a date';
COMMENT ON FUNCTION oracle.months_between(text, text) IS 'months_between of the texts read as dates';
