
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
