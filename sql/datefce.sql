
-- Oracle date arithmetic, TO_DATE, session time, and ROUND/TRUNC by format.
CREATE FUNCTION oracle.next_day(value date, weekday text) RETURNS date
AS 'MODULE_PATHNAME', 'next_day' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.next_day(value date, weekday int4) RETURNS date
AS 'MODULE_PATHNAME', 'next_day_by_index' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.last_day(value date) RETURNS date
AS 'MODULE_PATHNAME', 'last_day' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.months_between(date1 date, date2 date) RETURNS numeric
AS 'MODULE_PATHNAME', 'months_between' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.add_months(day date, value int4) RETURNS date
AS 'MODULE_PATHNAME', 'add_months' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- These read zarvik.nls_date_format, zarvik.timezone, TimeZone or the statement start time.
CREATE FUNCTION oracle.to_date(str text) RETURNS timestamp
AS 'MODULE_PATHNAME', 'ora_to_date' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.sysdate() RETURNS timestamp
AS 'MODULE_PATHNAME', 'zarvik_sysdate' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.sessiontimezone() RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_sessiontimezone' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.dbtimezone() RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_dbtimezone' LANGUAGE C STABLE STRICT PARALLEL SAFE;

CREATE FUNCTION oracle.trunc(value date, fmt text) RETURNS date
AS 'MODULE_PATHNAME', 'ora_date_trunc' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.round(value date, fmt text) RETURNS date
AS 'MODULE_PATHNAME', 'ora_date_round' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.trunc(value timestamp, fmt text) RETURNS timestamp
AS 'MODULE_PATHNAME', 'ora_timestamp_trunc' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.round(value timestamp, fmt text) RETURNS timestamp
AS 'MODULE_PATHNAME', 'ora_timestamp_round' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
-- The session's time zone decides where a timestamptz day starts.
CREATE FUNCTION oracle.trunc(value timestamptz, fmt text) RETURNS timestamptz
AS 'MODULE_PATHNAME', 'ora_timestamptz_trunc' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.round(value timestamptz, fmt text) RETURNS timestamptz
AS 'MODULE_PATHNAME', 'ora_timestamptz_round' LANGUAGE C STABLE STRICT PARALLEL SAFE;

-- Without a format, ROUND and TRUNC work on the day.
CREATE FUNCTION oracle.trunc(value date) RETURNS date
AS $$ SELECT oracle.trunc($1, 'DDD') $$ LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.round(value date) RETURNS date
AS $$ SELECT oracle.round($1, 'DDD') $$ LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.trunc(value timestamp) RETURNS timestamp
AS $$ SELECT oracle.trunc($1, 'DDD') $$ LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.round(value timestamp) RETURNS timestamp
AS $$ SELECT oracle.round($1, 'DDD') $$ LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.trunc(value timestamptz) RETURNS timestamptz
AS $$ SELECT oracle.trunc($1, 'DDD') $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.round(value timestamptz) RETURNS timestamptz
AS $$ SELECT oracle.round($1, 'DDD') $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;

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
AS $$ SELECT oracle.add_months($1::date, $2) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.last_day(value text) RETURNS date
AS $$ SELECT oracle.last_day($1::date) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.next_day(value text, weekday text) RETURNS date
AS $$ SELECT oracle.next_day($1::date, $2) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.next_day(value text, weekday int4) RETURNS date
AS $$ SELECT oracle.next_day($1::date, $2) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.months_between(date1 text, date2 text) RETURNS numeric
AS $$ SELECT oracle.months_between($1::date, $2::date) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.add_months(text, int4) IS 'add_months of the text read as a date';
COMMENT ON FUNCTION oracle.last_day(text) IS 'last_day of the text read as a date';
COMMENT ON FUNCTION oracle.next_day(text, text) IS 'next_day of the text read as a date';
COMMENT ON FUNCTION oracle.next_day(text, int4) IS 'next_day of the text read as a date';
COMMENT ON FUNCTION oracle.months_between(text, text) IS 'months_between of the texts read as dates';
